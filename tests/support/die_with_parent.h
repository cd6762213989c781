#pragma once
// A process a test starts ends with the test's own process, however that ends: a time-out's kill,
// a crash or an assertion's abort. Without this a swapper that loops without pause, a holder that
// waits for ever or a simulator that serves until it is stopped runs on as an orphan, taking a
// core, a lock or a port from every test that comes after it.
#include <sys/types.h>

// Called in the child itself, after any change of user (which forgets the request): the system
// kills the child with SIGKILL when parent, the test's process as it was before the fork, ends; a
// child whose parent has already gone ends at once.
void DieWithParent(pid_t parent);
