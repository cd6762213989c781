/*
 * Forks a child that runs the body and turns its exit status into the answer; as root the child
 * first takes the given groups and OtherUser's ids. GiveToOtherUser uses lchown, so links change
 * owner themselves and are not followed.
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/die_with_parent.h"

namespace {
// RunAsOtherUser turns this code into -1, so a body that returns 100 also reads as a failed
// switch.
constexpr int CannotSwitch = 100;
}  // namespace

int RunAsOtherUser(const std::function<int()>& body, const std::vector<gid_t>& groups)
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0))
            ::_exit(CannotSwitch);
        DieWithParent(parent);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    // A child ended by a signal also gives -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == CannotSwitch) return -1;
    return WEXITSTATUS(status);
}

void GiveToOtherUser(const std::string& path)
{
    if (::geteuid() != 0) return;
    ::lchown(path.c_str(), OtherUser, OtherUser);
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not walked into.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
        ::lchown(entry.path().c_str(), OtherUser, OtherUser);
}
