// The framework started with a fixture main frame (and device manager) from
// the folder of the test programs. The fixture's main frame service answers
// the chrome values from settings section "mainframe": `customtitle`,
// `framewidth` and `titleheight`, read whenever a dialog asks.
#ifndef CANOPY_TEST_MAINFRAME_H
#define CANOPY_TEST_MAINFRAME_H

#include "AppFolder.h"

#include <QByteArray>
#include <QString>

class Startup;

class MainFrame {
public:
    // Extra files (e.g. language files) are written before the start.
    MainFrame();
    ~MainFrame();
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Custom chrome on or off, with the frame width and title height the
    // service reports.
    static void setChrome(bool custom, int frameWidth = 3, int titleHeight = 29);

    // A language file of the main frame: items as name -> text.
    void writeLanguage(const QString& lang, const QList<QPair<QString, QString>>& items);
    void start();

private:
    AppFolder m_app;
    Startup* m_pStartup = nullptr;
};

#endif
