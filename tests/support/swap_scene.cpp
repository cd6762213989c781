/*
 * Builds a folder tree for tests run as root: a user folder whose dotfiles folder holds the user's
 * file, a root folder holding a same-named root file, and a user-owned link "elsewhere" pointing
 * at root's folder. Every path derives from one fresh top folder, which the destructor removes.
 */
#include "support/swap_scene.h"

#include <sys/stat.h>

#include <filesystem>

#include "support/file_cases.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

SwapScene::SwapScene(const std::string& fileName, const std::string& usersContent)
    : top(FreshFolder("swap")),
      user(top + "/user"),
      dotfiles(user + "/dotfiles"),
      elsewhere(user + "/elsewhere"),
      roots(top + "/root"),
      name(fileName)
{
    ::chmod(top.c_str(), 0755);  // the user walks to their own folder
    fs::create_directories(dotfiles);
    fs::create_directories(roots);
    PutFile(Direct(), usersContent);
    ::chmod(Direct().c_str(), 0640);
    GiveToOtherUser(user);
    PutFile(RootsFile(), RootsContent);
    ::chmod(RootsFile().c_str(), 0600);
    PlantLink(roots, elsewhere, OtherUser);
}

SwapScene::~SwapScene()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(top, error);
}

std::string SwapScene::Direct() const { return dotfiles + "/" + name; }

std::string SwapScene::Linked()
{
    const std::string config = user + "/config";
    if (!fs::exists(config)) {
        fs::create_directories(config);
        GiveToOtherUser(config);
        // The relative target resolves from config, so it follows whatever stands at dotfiles when
        // opened.
        PlantLink("../dotfiles/" + name, config + "/" + name, OtherUser);
    }
    return config + "/" + name;
}

// Once dotfiles is a symlink, the user's real folder has been swapped to the name elsewhere.
std::string SwapScene::UsersFile() const { return (fs::is_symlink(dotfiles) ? elsewhere : dotfiles) + "/" + name; }

std::string SwapScene::RootsFile() const { return roots + "/" + name; }
