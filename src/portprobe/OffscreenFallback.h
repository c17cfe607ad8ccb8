// The tool never shows its window, so it can run without a display: when no
// display and no platform are named, Qt's offscreen platform is chosen
// before the application object is created (which would abort otherwise).
#ifndef CANOPY_PORTPROBE_OFFSCREENFALLBACK_H
#define CANOPY_PORTPROBE_OFFSCREENFALLBACK_H

#include <QProcessEnvironment>
#include <QStringList>

class OffscreenFallback {
public:
    // True when neither QT_QPA_PLATFORM nor a -platform option picks a
    // platform and neither DISPLAY, WAYLAND_DISPLAY nor a -display option
    // names a display. `arguments` are the program's, argv[0] first.
    static bool IsNeeded(const QStringList& arguments, const QProcessEnvironment& environment);
    // Sets QT_QPA_PLATFORM to "offscreen" for this process when needed.
    static void Apply(int argc, char* argv[]);
};

#endif
