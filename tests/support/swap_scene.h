#pragma once
// A user's folder beside a folder of root's, as a run under sudo that keeps the user's home meets
// them: the user's dotfiles folder holds the user's file, root's folder root's file of the same
// name, and the user keeps a link to root's folder ("elsewhere") that they may swap with their
// dotfiles folder at any time (support/name_swapper.h, or a test's own rename). The user is the
// ordinary user of support/other_user.h; the scene is meant for tests that run as root.
#include <string>

struct SwapScene {
    SwapScene(const std::string& fileName, const std::string& usersContent);
    ~SwapScene();
    SwapScene(const SwapScene&) = delete;
    SwapScene& operator=(const SwapScene&) = delete;

    // The file within the dotfiles folder itself.
    std::string Direct() const;
    // The same file through the user's link in the user's settings place ("config"), made on the
    // first call.
    std::string Linked();
    // The user's file wherever the user's folder now stands, under either name.
    std::string UsersFile() const;
    std::string RootsFile() const;

    std::string top;
    std::string user;
    std::string dotfiles;
    std::string elsewhere;
    std::string roots;
    std::string name;
};

// What root's file in every scene holds.
inline constexpr const char* RootsContent = "root's own\n";
