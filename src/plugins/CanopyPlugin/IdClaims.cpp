#include "IdClaims.h"

#include "MainFrameLog.h"

namespace {
const char kSource[] = "src/plugins/CanopyPlugin/IdClaims";
}

QString IdClaims::fileOf(const QString& folder, const QString& file)
{
    return QStringLiteral("plugins/%1/%2").arg(folder, file);
}

bool IdClaims::claim(const QString& id, const QString& file)
{
    if (id.isEmpty())
        return true;
    const auto it = m_files.constFind(id);
    if (it == m_files.constEnd()) {
        m_files.insert(id, file);
        return true;
    }
    // A file may show its entry in several menus.
    if (it.value() == file)
        return true;
    CLOG_WARNING(mainFrameLog, "%s: %s: %s of %s is taken by %s: left out", kSource, "claim", CLOG_L8(id), CLOG_L8(file),
                 CLOG_L8(it.value()));
    return false;
}
