// Which runs keep the libraries out of their home, and where Qt's own state goes then: a run as
// root always (its HOME may be a user's, and XDG_CONFIG_HOME may name a user's folder while HOME is
// root's own), any run whose HOME is not its own home as text; Qt's state then goes to the own
// home's config folder, or nowhere when the password database names no home.
#include <gtest/gtest.h>

#include "platform/settings/library_home.h"

namespace {

TEST(LibraryHome, ARunAsRootOrInAnotherHomeKeepsTheLibrariesInItsOwn) {
    const struct {
        bool root;
        const char* home;
        const char* own;
        bool foreign;
        const char* qtFolder;
    } cases[] = {
        {true, "/home/u", "/root", true, "/root/.config"},
        {true, "/root", "/root", true, "/root/.config"},
        {true, "/home/u", nullptr, true, "/dev/null"},
        {true, "/home/u", "", true, "/dev/null"},
        {true, "/home/u", "/", true, "/.config"},
        {false, "/home/u", "/home/u", false, ""},
        {false, "/home/u/", "/home/u", false, ""},
        {false, "/tmp/profile", "/home/u", true, "/home/u/.config"},
        {false, "/home/u-link", "/home/u", true, "/home/u/.config"},
        {false, nullptr, "/home/u", true, "/home/u/.config"},
        {false, "/home/u", "relative", true, "/dev/null"},
    };
    for (const auto& c : cases) {
        const LibraryHome got = ChooseLibraryHome(c.root, c.home, c.own);
        SCOPED_TRACE(std::string(c.root ? "root" : "user") + " HOME " + (c.home ? c.home : "(unset)") + " own " +
                     (c.own ? c.own : "(none)"));
        EXPECT_EQ(got.foreign, c.foreign);
        EXPECT_EQ(got.qtFolder, c.qtFolder);
    }
}

}  // namespace
