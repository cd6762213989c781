// Which ping a run starts when the search path begins with folders that another user can change.
// Every stand-in ping notes who started it in a mark of its own, then prints a reply line; no
// packet leaves the machine. A run as root must pass over every folder that the user could fill
// or steer and start root's own ping later in the path; the user's own run starts the user's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/os/root_program.h"
#include "platform/os/system_pinger.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

class RootPing : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/voxa-rootping-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        ::chmod(base_.c_str(), 0755);  // the user passes through, as through any folder of root's
        marks_ = base_ / "marks";
        Folder(marks_, 0777);
        safe_ = base_ / "safe";
        Folder(safe_, 0755);
        StandIn(safe_, "safe");
        const char* path = std::getenv("PATH");
        earlierPath_ = path ? path : "";
    }
    void TearDown() override
    {
        ::setenv("PATH", earlierPath_.c_str(), 1);
        fs::remove_all(base_);
    }

    static void Folder(const fs::path& folder, mode_t mode)
    {
        fs::create_directories(folder);
        ::chmod(folder.c_str(), mode);
    }
    // A ping that notes its starter's user number in the mark called tag, then answers.
    void StandIn(const fs::path& folder, const std::string& tag, mode_t mode = 0755)
    {
        const fs::path mark = marks_ / tag;
        // The system's tools by the shell's default search: the test's PATH holds none of them.
        std::ofstream(folder / "ping") << "#!/bin/sh\ncommand -p id -u > '" << mark.string() << ".new'\ncommand -p mv '"
                                       << mark.string()
                                       << ".new' '" << mark.string()
                                       << "'\necho '64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.05 ms'\n";
        ::chmod((folder / "ping").c_str(), mode);
    }
    bool Marked(const std::string& tag) const { return fs::exists(marks_ / tag); }
    void ClearMarks() const
    {
        for (const auto& entry : fs::directory_iterator(marks_)) fs::remove(entry.path());
    }
    static void GiveLink(const fs::path& link) { ::lchown(link.c_str(), OtherUser, OtherUser); }

    fs::path base_, marks_, safe_;
    std::string earlierPath_;
};

TEST_F(RootPing, ARunAsRootNeverStartsAPingInAFolderAnotherUserCanChange)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to pass over";
    const fs::path b = base_;
    auto user = [this](const fs::path& folder) {
        Folder(folder, 0755);
        StandIn(folder, "first");
        GiveToOtherUser(folder.string());
        return folder;
    };
    auto rooted = [this](const fs::path& folder, mode_t mode) {
        Folder(folder, 0755);
        StandIn(folder, "first");
        ::chmod(folder.c_str(), mode);
        return folder;
    };
    // Each case makes the first folder of the path, with a ping in it that root must never start.
    struct Case {
        const char* what;
        std::function<fs::path()> first;
    };
    const Case cases[] = {
        {"a folder of the user's", [&] { return user(b / "user"); }},
        {"root's folder that its group may write", [&] { return rooted(b / "group", 0775); }},
        {"root's folder that others may write", [&] { return rooted(b / "others", 0757); }},
        {"root's folder within a folder of the user's",
         [&] {
             Folder(b / "outer", 0755);
             const fs::path inner = rooted(b / "outer" / "inner", 0755);
             ::chown((b / "outer").c_str(), OtherUser, OtherUser);
             return inner;
         }},
        {"root's link to a folder of the user's",
         [&] {
             fs::create_directory_symlink(user(b / "linked"), b / "to-user");
             return b / "to-user";
         }},
        {"the user's link, in a folder everyone may add to, to root's own folder",
         [&] {
             Folder(b / "shared", 01777);
             rooted(b / "target", 0755);
             fs::create_directory_symlink(b / "target", b / "shared" / "link");
             GiveLink(b / "shared" / "link");
             return b / "shared" / "link";
         }},
        {"a link whose way passes through a folder of the user's",
         [&] {
             Folder(b / "passage", 0755);
             GiveToOtherUser((b / "passage").string());
             rooted(b / "beyond", 0755);
             fs::create_directory_symlink("passage/../beyond", b / "through");
             return b / "through";
         }},
        {"the user's ping in root's folder",
         [&] {
             const fs::path folder = rooted(b / "holds-users", 0755);
             ::chown((folder / "ping").c_str(), OtherUser, OtherUser);
             return folder;
         }},
        {"root's ping that others may write",
         [&] {
             const fs::path folder = rooted(b / "open-ping", 0755);
             ::chmod((folder / "ping").c_str(), 0757);
             return folder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path first = c.first();
        ClearMarks();
        ::setenv("PATH", (first.string() + ":relative:" + safe_.string()).c_str(), 1);
        SystemPinger pinger;
        EXPECT_TRUE(pinger.Ping("127.0.0.1", 30000, {}));
        EXPECT_FALSE(Marked("first")) << "root started the ping in " << first;
        EXPECT_TRUE(Marked("safe")) << "root did not start its own ping later in the path";
    }
}

// Where a folder root keeps is reached through links, the program is named by the path the links
// lead to, so that starting it later meets no link that could have been changed in between.
TEST_F(RootPing, ARunAsRootFindsPingInFoldersOnlyRootChangesByAPathWithoutLinks)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: the search as root is not taken";
    Folder(base_ / "sticky", 01777);
    Folder(base_ / "sticky" / "roots", 0755);
    StandIn(base_ / "sticky" / "roots", "sticky");
    fs::create_directory_symlink(safe_, base_ / "to-safe");
    fs::create_directory_symlink("../safe", base_ / "sticky" / "up");
    struct Case {
        std::string search;
        std::optional<fs::path> found;
    };
    const Case cases[] = {
        {safe_.string(), safe_ / "ping"},
        {(base_ / "to-safe").string(), safe_ / "ping"},
        {(base_ / "sticky" / "up").string(), safe_ / "ping"},
        {(base_ / "to-safe" / ".." / "sticky" / "roots").string() + "/", base_ / "sticky" / "roots" / "ping"},
        {(base_ / "missing").string() + "::" + (base_ / "sticky" / "roots").string(), base_ / "sticky" / "roots" / "ping"},
        {(base_ / "missing").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        const std::optional<std::string> found = FindProgramRootKeeps("ping", c.search);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            EXPECT_EQ(*found, c.found->string());
        }
    }
}

TEST_F(RootPing, AnOrdinaryUsersRunStartsTheUsersOwnPing)
{
    const fs::path own = base_ / "own";
    Folder(own, 0755);
    StandIn(own, "own");
    GiveToOtherUser(own.string());
    const std::string search = own.string() + ":" + safe_.string();
    const int answer = RunAsOtherUser([&] {
        ::setenv("PATH", search.c_str(), 1);
        SystemPinger pinger;
        return pinger.Ping("127.0.0.1", 30000, {}) ? 0 : 1;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(Marked("own"));
    EXPECT_FALSE(Marked("safe"));
}

}  // namespace
