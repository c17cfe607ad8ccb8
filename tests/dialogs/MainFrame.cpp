/*
 * Prepares an application with a device manager and a main frame plug-in, and starts it on
 * request. The constructor writes the registry and its rules; setChrome() and writeLanguage() add
 * settings and texts, and are meant to be called before start() creates the Startup object.
 */
#include "MainFrame.h"

#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "PluginIds.h"
#include "Startup.h"

MainFrame::MainFrame()
{
    m_app.writeRegistry(Clsid::MainFrame,
                        ContainerFiles::plugin("DevMgr", Clsid::DeviceManager, "FixDevMgr")
                            + ContainerFiles::plugin("Main", Clsid::MainFrame, "FixMain"),
                        QStringLiteral("<common><item clsid=\"%1\"/><item clsid=\"%2\"/></common>")
                            .arg(Clsid::DeviceManager, Clsid::MainFrame));
}

MainFrame::~MainFrame()
{
    // Startup goes first, while m_app still exists, since members are destroyed after this body.
    // Without a start() the pointer is null and delete does nothing.
    delete m_pStartup;
}

void MainFrame::setChrome(bool custom, int frameWidth, int titleHeight)
{
    CommonUtils::SetSettings("mainframe", "customtitle", custom ? "true" : "false");
    CommonUtils::SetSettings("mainframe", "framewidth", QString::number(frameWidth));
    CommonUtils::SetSettings("mainframe", "titleheight", QString::number(titleHeight));
}

void MainFrame::writeLanguage(const QString& lang, const QList<QPair<QString, QString>>& items)
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
    for (const auto& item : items)
        doc += "  <item name=\"" + item.first.toUtf8() + "\">" + item.second.toUtf8() + "</item>\n";
    doc += "</language>\n";
    m_app.write(QStringLiteral("plugins/CanopyPlugin/CanopyPlugin_%1.lang").arg(lang), doc);
}

void MainFrame::start()
{
    // A repeated call keeps the running Startup.
    if (!m_pStartup)
        m_pStartup = new Startup(true);
}
