// The sound a test plays goes into the stand-in output, never the
// machine's output, unless the test runs with a sound server of its own
// (support/with_sound_server.sh, the *_soundserver entries of ctest): then
// it goes to that server's null sink for real.
#ifndef CANOPY_TEST_SOUNDSERVER_H
#define CANOPY_TEST_SOUNDSERVER_H

#include <QProcessEnvironment>
#include <QString>

namespace SoundServer {

// The address of the test's own sound server; empty when it runs without.
QString address();
// Sets the environment of a program the test starts the same way: the fake
// sink without a server, the server's output with one.
void applyTo(QProcessEnvironment& environment);

}

#endif
