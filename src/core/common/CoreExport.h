// Export macro of the core library: everything is hidden unless marked.
#ifndef CANOPY_COREEXPORT_H
#define CANOPY_COREEXPORT_H

#if defined(CANOPY_CORE_BUILD)
#define CORE_EXPORT __attribute__((visibility("default")))
#else
#define CORE_EXPORT
#endif

#endif
