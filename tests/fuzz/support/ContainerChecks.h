// What the host, the main frame and the device manager ask of a container
// once it has read its registry and rules, with the words of the fuzzed file
// as CLSIDs, names and device keys; nothing that loads a plug-in.
#ifndef CANOPY_FUZZ_CONTAINERCHECKS_H
#define CANOPY_FUZZ_CONTAINERCHECKS_H

#include <QStringList>

class PluginContainer;

namespace fuzz {

void checkContainer(PluginContainer& container, const QStringList& words);

}

#endif
