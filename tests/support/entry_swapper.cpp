/*
 * Starts a child process that stages MostSwaps replacement entries in the stage folder, then
 * watches the folder and, for each created entry, renames it to AwayName(n) and renames ready-n
 * into its place. When run as root the child first becomes OtherUser. Parent and child share a
 * pipe: the child writes one byte when staging is done and one after each create event it handles.
 * The constructor waits for the first byte to set Watching, each NextSwap waits for one more, and
 * the destructor kills and reaps the child.
 */
#include "support/entry_swapper.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "support/die_with_parent.h"
#include "support/other_user.h"

namespace {

// The cap on staged entries and on handled events; after this many the child exits and NextSwap
// returns false.
constexpr int MostSwaps = 256;

// One byte is one report; false when the parent's end is closed or the write fails.
bool Tell(int to) {
    const char byte = 1;
    return ::write(to, &byte, 1) == 1;
}

}  // namespace

// n counts handled create events, including those whose renames failed.
std::string EntrySwapper::AwayName(int n) { return ".swapped-away-" + std::to_string(n); }

EntrySwapper::EntrySwapper(const std::string& folder, const std::string& stage, Kind kind, const std::string& target,
                           const std::vector<std::string>& linkNames)
{
    // Everything the child uses is made before the fork: it runs system calls only.
    std::vector<std::string> ready, away;
    // All names are built before the fork, so the child needs no allocation; n = 0 gives "ready-0"
    // and ".swapped-away-0".
    for (int n = 0; n < MostSwaps; ++n) {
        ready.push_back("ready-" + std::to_string(n));
        away.push_back(AwayName(n));
    }
    int pipe[2];
    // Without a pipe no child is started: child_ stays -1 and Watching is false.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    const pid_t parent = ::getpid();
    child_ = ::fork();
    if (child_ == 0) {
        ::close(pipe[0]);
        // Supplementary groups, then group, then user are dropped; the user goes last because
        // afterwards the group could no longer be changed.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0))
            ::_exit(1);
        // Comes after the change of user, which would otherwise forget the death-signal request.
        DieWithParent(parent);
        const int watched = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int staged = ::open(stage.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int events = ::inotify_init1(IN_CLOEXEC);
        // Only IN_CREATE is watched, and the child's own renames into the folder raise IN_MOVED_TO
        // instead, so they never trigger further swaps.
        if (watched < 0 || staged < 0 || events < 0 || ::inotify_add_watch(events, folder.c_str(), IN_CREATE) < 0) ::_exit(2);
        for (const std::string& name : ready) {
            if (kind == Kind::LinkToFolder) {
                if (::symlinkat(target.c_str(), staged, name.c_str()) != 0) ::_exit(3);
                continue;
            }
            if (::mkdirat(staged, name.c_str(), 0755) != 0) ::_exit(3);
            const int made = ::openat(staged, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (const std::string& link : linkNames)
                if (made < 0 || ::symlinkat(target.c_str(), made, link.c_str()) != 0) ::_exit(3);
            ::close(made);
        }
        // The parent is told only once every entry is staged.
        if (!Tell(pipe[1])) ::_exit(4);
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (int n = 0; n < MostSwaps;) {
            const ssize_t got = ::read(events, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) ::_exit(5);
            // Events are walked by their own length (header plus len name bytes); events that are
            // not creates or that have no name are skipped without using up an index.
            for (ssize_t at = 0; at < got && n < MostSwaps;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if ((event->mask & IN_CREATE) == 0 || event->len == 0) continue;
                // Swapped only where what was made is still there; the two renames may fail when
                // its maker has moved on, and the next entry is then taken all the same.
                if (::renameat(watched, event->name, watched, away[n].c_str()) == 0)
                    ::renameat(staged, ready[n].c_str(), watched, event->name);
                // n advances even when a rename failed, so each ready-n is used at most once.
                ++n;
                if (!Tell(pipe[1])) ::_exit(6);
            }
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    reports_ = pipe[0];
    // This first NextSwap consumes the staging byte, so every later call corresponds to one swap.
    watching_ = child_ > 0 && NextSwap();
}

EntrySwapper::~EntrySwapper()
{
    if (reports_ >= 0) ::close(reports_);
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool EntrySwapper::NextSwap()
{
    char byte = 0;
    ssize_t n;
    do n = ::read(reports_, &byte, 1);
    while (n < 0 && errno == EINTR);
    // Returns false when the child exited (the read sees end of file) or on any error other than
    // an interruption.
    return n == 1;
}
