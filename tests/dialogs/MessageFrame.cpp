/*
 * Writes all language files before the frame starts, and selects the current language only once it
 * is running.
 */
#include "MessageFrame.h"

#include "Change.h"
#include "MessageCall.h"

MessageFrame::MessageFrame(const QList<QPair<QString, Texts>>& further)
{
    m_frame.writeLanguage(QStringLiteral("en-us"), MessageCall::english());
    for (const auto& language : further)
        m_frame.writeLanguage(language.first, language.second);
    m_frame.start();
    Change::SetLangName(QStringLiteral("en-us"));
}
