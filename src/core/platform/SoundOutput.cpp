#include "SoundOutput.h"

#include "PacedOutput.h"
#include "PulseOutput.h"

namespace {
const char kOutputVariable[] = "CANOPY_SOUND_OUTPUT";

bool standInAsked()
{
    return qgetenv(kOutputVariable).trimmed() == "standin";
}
}

std::unique_ptr<SoundOutput> SoundOutput::Create(SoundSource source, Events events)
{
    if (standInAsked())
        return std::make_unique<PacedOutput>(std::move(source), std::move(events));
    return std::make_unique<PulseOutput>(std::move(source), std::move(events));
}
