#include "LibraryName.h"

// On Linux a library's name has "so" among its dotted suffixes; with no dot
// in the url, "<url>.so" is the only library whose name without its last
// suffix is the url.
QString LibraryName::Exact(const QString& url)
{
    if (url.isEmpty() || url.contains(QLatin1Char('.')) || url.contains(QLatin1Char('/')))
        return QString();
    return url + QLatin1String(".so");
}
