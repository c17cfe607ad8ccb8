// The tool's wait: up to 80 port searches, each followed by a pause.
#ifndef CANOPY_PORTPROBE_WAITLOOP_H
#define CANOPY_PORTPROBE_WAITLOOP_H

#include <functional>

class WaitLoop {
public:
    static constexpr int kMaxAttempts = 80;

    using Search = std::function<bool(long* portNumber)>;
    using Pause = std::function<void()>;

    // Runs `search`, then `pause`, until a search succeeds or kMaxAttempts
    // searches have failed. The result is 1 either way.
    static int Run(const Search& search, const Pause& pause);
};

#endif
