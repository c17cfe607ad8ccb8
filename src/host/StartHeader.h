// The first line a start writes to the log: what ran, when and where.
//
//   canopy 0.1: started, process 4242, on 2027-01-03; Qt 5.15.8; Debian GNU/Linux 12 (bookworm),
//   x86_64; locale de_DE; installed in /opt/canopy/lib/canopy
#ifndef CANOPY_STARTHEADER_H
#define CANOPY_STARTHEADER_H

#include <QString>
#include <QtGlobal>

namespace StartHeader {
QString text(qint64 pid);
// The folder of the running executable, symbolic links resolved.
QString installationFolder();
}

#endif
