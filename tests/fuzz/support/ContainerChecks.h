// What the host, the main frame and the device manager ask of a container
// once it has read its registry and rules, with the words of the fuzzed file
// as CLSIDs, names and device keys. The application folder of a fuzz target
// holds no plug-in library, so nothing may ever be loaded.
#ifndef CANOPY_FUZZ_CONTAINERCHECKS_H
#define CANOPY_FUZZ_CONTAINERCHECKS_H

#include <QStringList>

class PluginContainer;

namespace fuzz {

void checkContainer(PluginContainer& container, const QStringList& words);

}

#endif
