// How the host names itself to the splash program it starts: its process
// id, in decimal, in this environment variable. The splash program asks to
// end with its parent and then checks that its parent is still this host:
// a host that ended before that (a crash right after the start) would
// otherwise leave it running, as the process that takes in an orphan
// never ends.
#ifndef CANOPY_SPLASHPARENT_H
#define CANOPY_SPLASHPARENT_H

namespace SplashParent {
constexpr char kVariable[] = "CANOPY_SPLASH_PARENT";
}

#endif
