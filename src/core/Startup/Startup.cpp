/*
 * Brings the application up in the constructor: an optional splash process first, then the plug-in
 * container, then the main frame plug-in taken from that container. The static members hold the
 * results, and the static getters hand them out until the destructor deletes the container and
 * clears them. A main frame that fails to load throws nothing: the reason is kept as text for
 * GetMainFrameError, and the splash is closed. The splash decision comes from reading one XML file
 * forwards in two stages, so the second stage depends on where the first left the reader.
 */
#include "Startup.h"

#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "IUIPlugin.h"
#include "Log.h"
#include "PluginContainer.h"
#include "PluginIds.h"
#include "SplashParent.h"
#include "StartupProfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <new>

namespace {
const char kSource[] = "src/core/Startup/Startup";
// The paths under the installation folder begin with a slash because they are appended directly to
// the folder's name.
const char kPluginsFile[] = "/config/pluginslib.xml";
const char kConfigFile[] = "/config/PluginsConfig.xml";
const char kMainFrameConfig[] = "/plugins/CanopyPlugin/Config.xml";
const char kSplashProgram[] = "CanopyLaunch";

// The token type is tested as well as the name, since the reader reports the same name at an
// element's end tag.
bool isStart(const QXmlStreamReader& xml, const char* name)
{
    return xml.isStartElement() && xml.name() == QLatin1String(name);
}

// Why a program cannot be started; empty when it can be tried.
QString whyNotRunnable(const QFileInfo& program)
{
    if (!program.exists())
        return QStringLiteral("does not exist");
    // Tested before the execute permission, because folders on Unix normally carry that bit and
    // would pass as programs.
    if (program.isDir())
        return QStringLiteral("is a folder");
    if (!program.isExecutable())
        return QStringLiteral("is not executable");
    // The texts above are predicates that complete the caller's log line, as in "the splash
    // program /opt/app/CanopyLaunch does not exist".
    return QString();
}
}

PluginContainer* Startup::m_pPluginContainer = nullptr;
IUIPlugin* Startup::m_pUiPlugin = nullptr;
IMainFrameUIService* Startup::m_pUiPluginService = nullptr;
QProcess* Startup::m_pSplashScreen = nullptr;
QElapsedTimer Startup::m_pSplashStartAt;
QString Startup::m_strMainFrameError;
bool Startup::m_bSafeMode = false;
bool Startup::m_bUnattended = false;

Startup::Startup(bool bQuietStart)
{
    CLOG_DEBUG(Log::startup, "%s: %s: entered", kSource, "Startup");
    const QString folder = CommonUtils::GetPluginLibraryPath();
    const QString pluginsFile = folder + QLatin1String(kPluginsFile);
    const QString configFile = folder + QLatin1String(kConfigFile);
    // A quiet start does not even read the splash configuration. The splash is started before the
    // container is built, so that it can be on screen during that work.
    if (!bQuietStart && haveSplashScreen()) {
        CLOG_DEBUG(Log::startup, "%s: %s: showing splash screen...", kSource, "Startup");
        showSplashStartupTime();
    }
    initializePluginContainer(pluginsFile, configFile, bQuietStart);
    // A main frame that came up closes the splash itself; without one,
    // nothing else would.
    if (!loadMainFramePlugin())
        CloseSplashScreen();
}

// The plug-ins are gone with the container, so the access points to the
// main frame are cleared as well.
Startup::~Startup()
{
    CLOG_DEBUG(Log::startup, "%s: %s: entered", kSource, "~Startup");
    // The pointers are cleared only after the delete has returned, so code that runs during the
    // container's destruction still gets the old values from the getters.
    delete m_pPluginContainer;
    m_pPluginContainer = nullptr;
    m_pUiPlugin = nullptr;
    m_pUiPluginService = nullptr;
}

IPluginContainer* Startup::GetPluginContainer()
{
    return m_pPluginContainer;
}

PluginContainer* Startup::GetContainer()
{
    return m_pPluginContainer;
}

IUIPlugin* Startup::GetMainFrame()
{
    return m_pUiPlugin;
}

IMainFrameUIService* Startup::GetMainFrameService()
{
    return m_pUiPluginService;
}

QString Startup::GetMainFrameError()
{
    return m_strMainFrameError;
}

void Startup::SetSafeMode(bool bSafeMode)
{
    m_bSafeMode = bSafeMode;
}

bool Startup::IsSafeMode()
{
    return m_bSafeMode;
}

void Startup::SetUnattended(bool bUnattended)
{
    m_bUnattended = bUnattended;
}

bool Startup::IsUnattended()
{
    return m_bUnattended;
}

void Startup::initializePluginContainer(const QString& strPluginsFile, const QString& strConfigFile, bool bQuietStart)
{
    CLOG_DEBUG(Log::startup, "%s: %s: entered", kSource, "initializePluginContainer");
    const qint64 begin = StartupProfile::Now();
    // The static pointer is assigned when the constructor has returned; until then
    // GetPluginContainer does not give out the container being built.
    m_pPluginContainer = new PluginContainer(strPluginsFile, strConfigFile, bQuietStart);
    StartupProfile::AddSpan(QStringLiteral("container construction"), begin);
}

// Returns true only after ShowWindow has run. Each failure goes through mainFrameFailed, so a
// false result always comes with a text in m_strMainFrameError; that text is cleared at the start
// and stays empty on success.
bool Startup::loadMainFramePlugin()
{
    CLOG_DEBUG(Log::startup, "%s: %s: entered", kSource, "loadMainFramePlugin");
    m_pUiPlugin = nullptr;
    m_pUiPluginService = nullptr;
    m_strMainFrameError.clear();
    // An installation whose registry or rules could not be read is not
    // started, whatever part of it was read.
    const QString configError = m_pPluginContainer->GetConfigError();
    if (!configError.isEmpty()) {
        CLOG_DEBUG(Log::startup, "%s: %s: loadMainFramePlugin failed...", kSource, "loadMainFramePlugin");
        return mainFrameFailed(configError);
    }
    const QString mainPlugin = m_pPluginContainer->GetMainFramePluginName();
    // The cast gives null both when no object was handed out and when the object is not an
    // IUIPlugin; whyNoMainFrame tells the two apart afterwards.
    m_pUiPlugin = qobject_cast<IUIPlugin*>(m_pPluginContainer->GetPlugin(mainPlugin, InterfaceNo::Self));
    if (!m_pUiPlugin) {
        CLOG_DEBUG(Log::startup, "%s: %s: loadMainFramePlugin failed...", kSource, "loadMainFramePlugin");
        return mainFrameFailed(whyNoMainFrame(mainPlugin));
    }
    CLOG_DEBUG(Log::startup, "%s: %s: m_pUiPlugin loaded...", kSource, "loadMainFramePlugin");
    // The service is asked for separately, under its own interface number. When this step fails,
    // m_pUiPlugin keeps its value, so the error text and not GetMainFrame tells whether the start
    // succeeded.
    m_pUiPluginService = qobject_cast<IMainFrameUIService*>(
        m_pPluginContainer->GetPlugin(mainPlugin, InterfaceNo::MainFrameService));
    if (!m_pUiPluginService) {
        CLOG_DEBUG(Log::startup, "%s: %s: m_pUiPluginService load fail!...", kSource, "loadMainFramePlugin");
        const QString name = m_pPluginContainer->GetPluginNameByClsid(mainPlugin);
        return mainFrameFailed(QStringLiteral("the plug-in %1 offers no main frame service (interface number %2)")
                                   .arg(name.isEmpty() ? mainPlugin : name)
                                   .arg(InterfaceNo::MainFrameService));
    }
    // A default QRect is null, with width and height 0, so no geometry is prescribed to the main
    // frame here.
    QRect rect;
    const qint64 begin = StartupProfile::Now();
    m_pUiPlugin->ShowWindow(nullptr, rect);
    StartupProfile::AddSpan(QStringLiteral("ShowWindow of the main frame"), begin);
    return true;
}

// Returns false so that a caller can record the reason and leave in one statement. The log line
// names loadMainFramePlugin, the method on whose behalf it is written.
bool Startup::mainFrameFailed(const QString& reason)
{
    m_strMainFrameError = reason;
    CLOG_WARNING(Log::startup, "%s: %s: the main window plug-in could not be loaded: %s", kSource, "loadMainFramePlugin",
                 CLOG_L8(reason));
    return false;
}

// The registry's view of a main frame plug-in that GetPlugin did not hand out.
QString Startup::whyNoMainFrame(const QString& id)
{
    const QString folder = CommonUtils::GetPluginLibraryPath();
    if (id.isEmpty())
        return folder + QLatin1String(kPluginsFile) + QStringLiteral(": no mainplugin element names the main frame");
    // The identifier may be a class id or a plug-in name. It is tried as a class id first; if that
    // finds no name, it is taken as the name and its class id is looked up, so the checks below
    // work on a class id in both cases.
    QString clsid = id;
    QString name = m_pPluginContainer->GetPluginNameByClsid(id);
    if (name.isEmpty()) {
        clsid = m_pPluginContainer->GetClsidByName(id);
        name = id;
    }
    if (clsid.isEmpty())
        return folder + QLatin1String(kPluginsFile) + QStringLiteral(": no plug-in %1 is listed").arg(id);
    // The order of the checks matters: each message relies on the earlier causes being ruled out.
    // The two-argument form of arg replaces both places in one pass, so a percent sign inside the
    // name is not taken for a placeholder.
    if (!m_pPluginContainer->IsPluginEnabled(clsid))
        return QStringLiteral("the plug-in %1 is not enabled by %2").arg(name, folder + QLatin1String(kConfigFile));
    if (m_pPluginContainer->IsPluginLeftOut(clsid))
        return QStringLiteral("the plug-in %1 was refused: its Init threw an exception").arg(name);
    // A plug-in that is loaded and still was not accepted must have failed the cast to IUIPlugin.
    if (m_pPluginContainer->IsPluginLoaded(clsid))
        return QStringLiteral("the plug-in %1 is not a window plug-in (IUIPlugin)").arg(name);
    const QString why = QStringLiteral("no library of the plug-in %1 could be loaded from %2").arg(name, folder);
    // The loader's own words: a missing symbol, a file that is no library.
    for (const PluginInfo& record : m_pPluginContainer->GetPluginRecords()) {
        // The detail is optional: without a recorded load error the general sentence is returned
        // alone.
        if (record.m_strClsid == clsid && !record.m_strLoadError.isEmpty())
            return why + QStringLiteral(": ") + record.m_strLoadError;
    }
    return why;
}

// The default is the first splash element inside the first function
// element; an operator section of the configured operator may override it.
bool Startup::haveSplashScreen()
{
    bool splash = false;
    QFile file(CommonUtils::GetPluginLibraryPath() + QLatin1String(kMainFrameConfig));
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        // From here a readable file without any splash element means yes, while a missing or
        // unreadable file leaves the answer at no.
        splash = true;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd() && !isStart(xml, "function"))
            xml.readNext();
        while (!xml.atEnd()) {
            xml.readNext();
            // Ends the search at the function element's end tag, so a splash element further down
            // is not mistaken for the default.
            if (xml.isEndElement() && xml.name() == QLatin1String("function"))
                break;
            if (isStart(xml, "splash")) {
                // Only the exact text "true" counts; "True" or a text with blanks around it means
                // no.
                splash = xml.readElementText() == QLatin1String("true");
                // On to the end of the function element: the operator
                // sections are looked for after it.
                xml.skipCurrentElement();
                break;
            }
        }
        // The value "common" stands for no operator of its own and keeps the default. For another
        // operator the same reader goes on from its present position, so sections before that
        // point are not seen.
        const QString op = CommonUtils::GetSettings(QStringLiteral("customize"), QStringLiteral("operator"));
        if (op != QLatin1String("common"))
            splash = operatorHaveSplashScreen(xml, op, splash);
    }
    CLOG_DEBUG(Log::startup, "%s: %s: splash=%d", kSource, "haveSplashScreen", splash ? 1 : 0);
    return splash;
}

// Returns bDefault unless a customize element with the operator's name is found and a splash
// element follows its start tag. The first such splash element decides. With a default of true, a
// section saying "false" turns the splash off.
bool Startup::operatorHaveSplashScreen(QXmlStreamReader& xml, const QString& op, bool bDefault)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (!isStart(xml, "customize") || xml.attributes().value(QLatin1String("name")) != op)
            continue;
        // Taken before reading on, because the reader's attributes belong to the current token. A
        // section that names a device gives no splash, even when its text is "true".
        const bool forDevice = !xml.attributes().value(QLatin1String("device")).isEmpty();
        while (!xml.atEnd()) {
            xml.readNext();
            if (isStart(xml, "splash")) {
                const bool splash = xml.readElementText() == QLatin1String("true");
                return splash && !forDevice;
            }
        }
    }
    return bDefault;
}

void Startup::showSplashStartupTime()
{
    showSplashScreen();
    // Counts from the request to start the program, not from the moment its window appears.
    // CloseSplashScreen leaves the clock running.
    m_pSplashStartAt.start();
}

void Startup::showSplashScreen()
{
    // Cuts the path down to the program's folder: "C:/app/Canopy.exe" becomes "C:/app/Canopy" and
    // then "C:/app"; without the suffix only the last part goes.
    QString folder = QCoreApplication::applicationFilePath();
    const int exe = folder.lastIndexOf(QLatin1String(".exe"));
    if (exe >= 0)
        folder = folder.left(exe);
    folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));

    // The non-throwing form yields null when memory runs out, so the start goes on without a
    // splash.
    m_pSplashScreen = new (std::nothrow) QProcess;
    if (!m_pSplashScreen) {
        CLOG_DEBUG(Log::startup, "%s: %s: create splash screen failed", kSource, "showSplashScreen");
        return;
    }
    const QString program = folder + QLatin1Char('/') + QLatin1String(kSplashProgram);
    const QString why = whyNotRunnable(QFileInfo(program));
    if (!why.isEmpty()) {
        CLOG_WARNING(Log::install, "%s: %s: no splash screen: the splash program %s %s", kSource, "showSplashScreen",
                     CLOG_L8(program), CLOG_L8(why));
        // Back to null, which is how CloseSplashScreen knows that there is nothing to close.
        delete m_pSplashScreen;
        m_pSplashScreen = nullptr;
        return;
    }
    // The process environment replaces the inherited one as a whole, so it begins as a copy of the
    // host's and gains one variable. It must be set before start, as a running process keeps the
    // environment it was given.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(SplashParent::kVariable), QString::number(QCoreApplication::applicationPid()));
    m_pSplashScreen->setProcessEnvironment(environment);
    // Does not wait for the program to come up; the host goes on at once. The two arguments are
    // the splash folder and the plug-ins folder.
    m_pSplashScreen->start(program,
                           {folder + QStringLiteral("/plugins/CanopyPlugin/splash"), folder + QStringLiteral("/plugins")},
                           QIODevice::ReadWrite);
}

int Startup::GetSplashScreen()
{
    return m_pSplashStartAt.isValid() ? static_cast<int>(m_pSplashStartAt.elapsed()) : 0;
}

// May be called repeatedly or without a splash: the pointer is null then and nothing happens.
void Startup::CloseSplashScreen()
{
    if (!m_pSplashScreen)
        return;
    // Closing a QProcess kills the program; it is not asked to end by itself.
    m_pSplashScreen->close();
    CLOG_DEBUG(Log::startup, "%s: %s: closed CanopyLaunch on Win", kSource, "CloseSplashScreen");
    delete m_pSplashScreen;
    m_pSplashScreen = nullptr;
}

// Writes a small dict element with the key LSUIElement, which macOS uses for applications that do
// not appear in the Dock. Opening with Truncate discards whatever the file held before.
bool Startup::hideDockIcon(QString strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("dict"));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("LSUIElement"));
    xml.writeTextElement(QStringLiteral("string"), QStringLiteral("4"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return true;
}
