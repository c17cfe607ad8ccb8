// Waiting in a benchmark's event loop, asleep while there is nothing to do.
#ifndef CANOPY_BENCH_EVENTWAIT_H
#define CANOPY_BENCH_EVENTWAIT_H

#include <functional>

namespace EventWait {
// Runs the events until done() holds; false after waitMs.
bool runUntil(const std::function<bool()>& done, int waitMs);
// Runs the event loop for the time.
void runFor(int ms);
}

#endif
