/*
 * Alternates the two given callables until a search succeeds or the limit is reached.
 */
#include "WaitLoop.h"

int WaitLoop::Run(const Search& search, const Pause& pause)
{
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        long portNumber = 0;
        const bool found = search(&portNumber);
        // Runs after a successful search too.
        pause();
        if (found)
            break;
    }
    return 1;
}
