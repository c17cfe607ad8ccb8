#include "SoundServer.h"

namespace {
// Set by with_sound_server.sh to the server it started.
const char kServerVariable[] = "CANOPY_TEST_SOUND_SERVER";
// The test hook of the sound device: the stand-in output.
const char kSinkVariable[] = "CANOPY_SOUND_OUTPUT";
}

QString SoundServer::address()
{
    return qEnvironmentVariable(kServerVariable);
}

void SoundServer::applyTo(QProcessEnvironment& environment)
{
    if (address().isEmpty())
        environment.insert(QLatin1String(kSinkVariable), QStringLiteral("standin"));
    else
        environment.remove(QLatin1String(kSinkVariable));
}
