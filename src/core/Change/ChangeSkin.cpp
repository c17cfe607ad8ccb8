// The skin functions of Change: style sheets and widget styles.
#include "Change.h"

#include "CommonUtils.h"
#include "Log.h"

#include <QApplication>
#include <QFile>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>

// The skin's scroll bars are painted by the skinned style.
#include "WinClassic.h"

namespace {
const char kSource[] = "src/core/Change/Change";

// Text of the last style sheet read; empty until one was read.
QString s_strCachedSheet;
QString s_strSkinAddition;
// The last style value given other than STYLE_STORED.
int s_nStoredStyleState = STYLE_STORED;

QStyle* newSkinStyle()
{
    return new WinClassic;
}

// The QStyleFactory key of a style value; empty for "no style".
QString styleKey(int state)
{
    switch (state) {
    case STYLE_STORED: // only reached when nothing else was stored
    case STYLE_WINDOWS:
        return QStringLiteral("Windows");
    case STYLE_CDE:
        return QStringLiteral("CDE");
    case STYLE_MOTIF:
        return QStringLiteral("Motif");
    case STYLE_PLASTIQUE:
        return QStringLiteral("Plastique");
    case STYLE_CLEANLOOKS:
        return QStringLiteral("Cleanlooks");
    case STYLE_WINDOWSXP:
    case STYLE_WINDOWSXP_ALT:
        return QStringLiteral("WindowsXP");
    case STYLE_WINDOWSVISTA:
        return QStringLiteral("WindowsVista");
    default:
        return QString();
    }
}

// The Windows XP and Vista styles exist only on Windows: elsewhere the
// nearest one, the plain Windows style, stands in.
QString availableKey(const QString& key)
{
    if ((key == QLatin1String("WindowsXP") || key == QLatin1String("WindowsVista"))
        && !QStyleFactory::keys().contains(key, Qt::CaseInsensitive)) {
        CLOG_DEBUG(Log::skin, "%s: %s: %s is not available, using Windows", kSource, "setStyleSheetStyle", CLOG_L8(key));
        return QStringLiteral("Windows");
    }
    return key;
}

// Every line of the file, joined with nothing in between; false when the
// file is missing or does not open.
bool readSheet(const QString& path, QString& sheet)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // The sheet is set only after every line was read.
    QTextStream stream(&file);
    while (!stream.atEnd())
        sheet += stream.readLine();
    file.close();
    return true;
}
}

bool Change::ChangSkin(QApplication* application, const QString& path, _enStyleState state, bool force)
{
    Q_UNUSED(state);
    if (!application)
        application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) {
        CLOG_DEBUG(Log::skin, "%s: %s: No application to apply %s to", kSource, "ChangSkin", CLOG_L8(path));
        return false;
    }
    if (!s_strCachedSheet.isEmpty() && !force) {
        application->setStyleSheet(s_strCachedSheet + s_strSkinAddition);
        return true;
    }
    s_strCachedSheet.clear();
    QString sheet;
    if (!readSheet(path, sheet)) {
        CLOG_DEBUG(Log::skin, "%s: %s: File does not exist or failed to open %s", kSource, "ChangSkin", CLOG_L8(path));
        return false;
    }
    QApplication::setStyle(newSkinStyle());
    s_strCachedSheet = sheet;
    application->setStyleSheet(s_strCachedSheet + s_strSkinAddition);
    return true;
}

void Change::SetSkinAddition(const QString& sheet) { s_strSkinAddition = sheet; }

void Change::LoadQss(_enStyleState state, bool force)
{
    if (!CommonUtils::IsMiniMode())
        return;
    const QString name = CommonUtils::GetSettings(QStringLiteral("MiniSkin"), QStringLiteral("Name"));
    const QString folder = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/skin/") + name;
    const QString path = QApplication::layoutDirection() == Qt::RightToLeft
                             ? folder + QLatin1Char('/') + name + QStringLiteral("_Arabic.qss")
                             : folder + QStringLiteral(".qss");
    ChangSkin(qobject_cast<QApplication*>(QCoreApplication::instance()), path, state, force);
}

void Change::setStyleSheetStyle(QApplication* application, _enStyleState state)
{
    Q_UNUSED(application);
    if (state != STYLE_STORED)
        s_nStoredStyleState = state;
    const QString key = styleKey(s_nStoredStyleState);
    if (key.isEmpty())
        return;
    const QString available = availableKey(key);
    QStyle* style = QStyleFactory::create(available);
    if (!style) {
        CLOG_DEBUG(Log::skin, "%s: %s: The style %s cannot be created", kSource, "setStyleSheetStyle", CLOG_L8(available));
        return;
    }
    QApplication::setStyle(style);
}

QString Change::GetSettingDefaultSkin() { return QString(); }

void Change::SetSettingDefaultSkin(QString skin) { Q_UNUSED(skin); }
