/*
 * Runs the exchange loop in a forked child and learns through a close-on-exec pipe when the first
 * exchange has happened; the destructor kills and reaps that child. The constructor blocks until
 * the child writes its byte or the pipe's write end closes. A child that exits early, or a failed
 * fork, therefore leaves Swapping false.
 */
#include "support/name_swapper.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/die_with_parent.h"
#include "support/other_user.h"

NameSwapper::NameSwapper(const std::string& a, const std::string& b)
{
    int ready[2];
    // Without the pipe no child starts: child_ stays -1, so the destructor does nothing.
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    // Everything the child uses is made before the fork: it runs system calls only.
    const char* first = a.c_str();
    const char* second = b.c_str();
    const pid_t parent = ::getpid();
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        // As root the child drops its extra groups and takes OtherUser's ids first; failing that
        // it exits, and the parent's read sees end of file.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0))
            ::_exit(1);
        DieWithParent(parent);
        bool told = false;
        for (;;) {
            // A failed exchange ends the child; before its first byte this also gives the parent
            // end of file.
            if (::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE) != 0) ::_exit(2);
            if (!told) {
                const char byte = 1;
                // A failed write is tried again on later laps until one byte has gone.
                told = ::write(ready[1], &byte, 1) == 1;
            }
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ssize_t n;
    do n = ::read(ready[0], &byte, 1);
    while (n < 0 && errno == EINTR);
    ::close(ready[0]);
    swapping_ = child_ > 0 && n == 1;
}

NameSwapper::~NameSwapper()
{
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    int status = 0;
    // The wait is repeated on EINTR so the killed child is always reaped.
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
}
