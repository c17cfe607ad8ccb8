#include "ParentDeath.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

bool ParentDeath::EndWithParent()
{
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return true;
    // The parent may have ended before the request was made.
    return getppid() == parent;
}
