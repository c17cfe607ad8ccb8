#include "ParentDeath.h"

#include "SplashParent.h"

#include <csignal>
#include <cstdlib>
#include <limits>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// The host named in the environment; 0 when none is, or when the text is
// no process id.
pid_t namedParent()
{
    const char* text = std::getenv(SplashParent::kVariable);
    if (!text || !*text)
        return 0;
    long long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        value = value * 10 + (*c - '0');
        if (value > std::numeric_limits<pid_t>::max())
            return 0;
    }
    return static_cast<pid_t>(value);
}
}

bool ParentDeath::EndWithParent()
{
    // The parent of now is the host only while the host lives: once it has
    // ended, the orphan's parent is the process that took it in. So the
    // host named in the environment counts; started by hand, the parent of
    // now.
    const pid_t named = namedParent();
    const pid_t parent = named > 0 ? named : getppid();
    // A failed request leaves only the host's own close to end the splash.
    (void)prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Asked after the request: a host that ends from now on ends it too.
    return getppid() == parent;
}
