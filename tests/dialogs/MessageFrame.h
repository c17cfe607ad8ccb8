// What a message-box test runs in: a fresh test environment and the fixture
// main frame, started with the English texts of MessageCall's buttons and
// any further languages, with English as the current language.
#ifndef CANOPY_TEST_MESSAGEFRAME_H
#define CANOPY_TEST_MESSAGEFRAME_H

#include "MainFrame.h"
#include "TestEnv.h"

#include <QList>
#include <QPair>
#include <QString>

class MessageFrame {
public:
    using Texts = QList<QPair<QString, QString>>;

    // further: language name -> its texts, e.g. {"de-de", {...}}.
    explicit MessageFrame(const QList<QPair<QString, Texts>>& further = {});

private:
    TestEnv m_env;  // first in, last out: the frame runs inside it
    MainFrame m_frame;
};

#endif
