// Opens web addresses in the user's default browser.
#ifndef CANOPY_LAUNCHURL_H
#define CANOPY_LAUNCHURL_H

#include "CoreExport.h"

#include <QString>
#include <QUrl>

class CORE_EXPORT LaunchURL {
public:
    // The default browser's executable, lower-cased, without quotes or
    // arguments; empty when the desktop names no http handler.
    QString GetBrowser();
    // Starts the default browser (withBrowser) or the desktop's handler of
    // the address's scheme with the fully encoded address; true when the
    // program was started. An address beginning with "-" (the program would
    // read it as an option) or longer than 64 KiB is refused.
    bool Open(QUrl url, bool withBrowser);
};

#endif
