#include "support/die_with_parent.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

void DieWithParent(pid_t parent)
{
    // Only system calls: the child may come from a fork of a process with threads.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(125);
}
