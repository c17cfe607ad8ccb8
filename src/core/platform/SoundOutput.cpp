#include "SoundOutput.h"

#include "PacedOutput.h"
#include "PulseOutput.h"

namespace {
const char kOutputVariable[] = "QT_GSTREAMER_PLAYBIN_AUDIOSINK";

bool standInAsked()
{
    const QByteArray named = qgetenv(kOutputVariable).trimmed();
    return named == "fakesink" || named.startsWith("fakesink ");
}
}

std::unique_ptr<SoundOutput> SoundOutput::Create(SoundSource source, Events events)
{
    if (standInAsked())
        return std::make_unique<PacedOutput>(std::move(source), std::move(events));
    return std::make_unique<PulseOutput>(std::move(source), std::move(events));
}
