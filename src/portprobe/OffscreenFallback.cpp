/*
 * Decides from the command line and the environment whether Qt needs the offscreen platform, and
 * if so names it in the environment, where Qt looks when the application object is created.
 */
#include "OffscreenFallback.h"

namespace {

// True when `option` (Qt also accepts it with two dashes) is followed by a value.
bool hasOptionWithValue(const QStringList& arguments, const QString& option)
{
    // Skips the program name and stops before the last argument, which has no value after it: a
    // lone trailing "-platform" does not count.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        // "--platform" loses one dash and then compares equal to "-platform".
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        if (argument == option)
            return true;
    }
    return false;
}

bool isSet(const QProcessEnvironment& environment, const QString& name)
{
    // A variable that is set but empty counts as unset.
    return !environment.value(name).isEmpty();
}

}

bool OffscreenFallback::IsNeeded(const QStringList& arguments, const QProcessEnvironment& environment)
{
    if (isSet(environment, QStringLiteral("QT_QPA_PLATFORM"))
        || hasOptionWithValue(arguments, QStringLiteral("-platform")))
        return false;
    return !isSet(environment, QStringLiteral("DISPLAY"))
        && !isSet(environment, QStringLiteral("WAYLAND_DISPLAY"))
        && !hasOptionWithValue(arguments, QStringLiteral("-display"));
}

void OffscreenFallback::Apply(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (IsNeeded(arguments, QProcessEnvironment::systemEnvironment()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
