#include "CommonUtils.h"

#include "Log.h"
#include "SdkText.h"
#include "sdk.h"

#include <QCoreApplication>
#include <QDir>

namespace {
const char kSource[] = "src/core/common/CommonUtils";

bool s_bShuttingDown = false;
bool s_bMiniMode = false;
int s_nFrameStyle = 1;
// Set only by a checking tool, before its readers run.
QString s_strLibraryPath;

QStringList splitWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
}

// Stands outside the unnamed namespace, so it has external linkage, unlike the flags above.
bool gSeparator = true;

QString CommonUtils::GetSettings(QString section, QString key)
{
    QString result;
    char16_t* text = nullptr;
    const long status = DVKT_GetSettings(sdkText(section), sdkText(key), &text);
    CLOG_DEBUG(Log::settings, "%s: %s: %s: DVKT_GetSettings (%s, %s) returned %li", CLOG_TIME, kSource, "GetSettings",
               CLOG_L8(section), CLOG_L8(key), status);
    if (status == 0 && text) {
        result = fromSdkText(text);
        delete[] text;
        return result;
    }
    delete[] text;
    CLOG_WARNING(Log::settings, "%s: %s: %s: DVKT_GetSettings returned %li", CLOG_TIME, kSource, "GetSettings", status);
    return result;
}

// True exactly when the SDK reports success (0).
bool CommonUtils::SetSettings(QString section, QString key, QString value)
{
    const long status = DVKT_SetSettings(sdkText(section), sdkText(key), sdkText(value));
    CLOG_DEBUG(Log::settings, "%s: %s: %s: DVKT_SetSettings (%s, %s) returned %li", CLOG_TIME, kSource, "SetSettings",
               CLOG_L8(section), CLOG_L8(key), status);
    return status == 0;
}

bool CommonUtils::IsShuttingDown() { return s_bShuttingDown; }
void CommonUtils::SetShutDownFlag() { s_bShuttingDown = true; }
void CommonUtils::ResetShutDownFlag() { s_bShuttingDown = false; }
bool CommonUtils::IsMiniMode() { return s_bMiniMode; }
void CommonUtils::SetMiniModeFlag() { s_bMiniMode = true; }
void CommonUtils::ResetMiniModeFlag() { s_bMiniMode = false; }
int CommonUtils::GetFrameStyle() { return s_nFrameStyle; }
void CommonUtils::SetFrameStyle(int style) { s_nFrameStyle = style; }
bool CommonUtils::GetSMSSeperatorConfigValue() { return gSeparator; }
void CommonUtils::SetSMSSeperatorConfigValue(bool value) { gSeparator = value; }

QString CommonUtils::GetPluginLibraryPath()
{
    const QString folder = s_strLibraryPath.isEmpty() ? QCoreApplication::applicationDirPath() : s_strLibraryPath;
    CLOG_DEBUG(Log::container, "%s: %s: %s: other os plugin folder is %s", CLOG_TIME, kSource, "GetPluginLibraryPath",
               CLOG_L8(folder));
    return folder;
}

void CommonUtils::SetPluginLibraryPath(const QString& folder)
{
    // Stored as an absolute path, so a later change of the working directory does not move it. An
    // empty folder brings back the application's own directory.
    s_strLibraryPath = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

// Splits at spaces but keeps quoted parts whole: a "b c" d gives a, b c and d. An odd number of
// quotes gives an empty list.
QStringList CommonUtils::GetParamList(QString parameters)
{
    if (parameters.isEmpty())
        return QStringList();
    const int quotes = parameters.count(QLatin1Char('"'));
    if (quotes == 0)
        return splitWords(parameters);
    if (quotes % 2 != 0)
        return QStringList();

    QStringList out;
    QString rest = parameters;
    while (!rest.isEmpty()) {
        const int open = rest.indexOf(QLatin1Char('"'));
        if (open < 0) {
            out += splitWords(rest);
            break;
        }
        out += splitWords(rest.left(open));
        // Always found, because the number of quotes is even and each turn uses up two.
        const int close = rest.indexOf(QLatin1Char('"'), open + 1);
        // For the example, open is 2 and close is 6, so 3 characters are taken from position 3. An
        // empty pair of quotes adds an empty entry, while empty pieces between spaces are dropped.
        out += rest.mid(open + 1, close - open - 1);
        rest = rest.mid(close + 1);
    }
    return out;
}
