#pragma once
// Where the libraries under the program keep state of their own, in a run whose home is not its
// own: a run as root with a user's HOME (sudo -E, an su that keeps HOME), or any run whose HOME is
// not the home the password database gives its user.
//
// - Qt keeps its file dialogs' history and last folder in the user scope's settings
//   (QtProject.conf in the config folder of HOME or XDG_CONFIG_HOME), written through a file that
//   follows a link in its place and that, new, is its writer's. A run as root would so overwrite
//   whatever root file the user's link names, and take the user's own QtProject.conf from them,
//   which then keeps every Qt program of theirs from saving its dialogs' state. Such a run has Qt
//   keep that state (both formats of the user scope) in the config folder of the run's own home,
//   or nowhere where the password database names no home.
// - Fontconfig reads the user's own configuration from the home, and that may name any folder as
//   its cache: a run as root then makes that folder and its cache files, root's, wherever the
//   user said. Such a run has fontconfig leave the home alone (no configuration, fonts or cache of
//   the user's).
// - The runtime folder (XDG_RUNTIME_DIR) is the user's too, and Qt makes it where it is missing:
//   through a link of the user's on its way, a folder of root's anywhere. Such a run takes its own
//   runtime folder (/run/user/<its uid>) where the system made one, and none otherwise (Qt then
//   makes one of its own in the temporary folder).
// - The temporary folder (TMPDIR and its kin) may be the user's too: a folder of root's that Qt
//   makes there is left in the user's folder, and a name the user swaps in steers it. Such a run
//   drops a temporary folder in which another user can change a name (files/temp_folder.h), so
//   the libraries work in /tmp.
//
// Other runs are left as they are. The program's own settings file and documents folder still
// follow HOME: they are walked under the link rule (src/files).
#include <string>

struct LibraryHome {
    bool foreign = false;  // the run's home is not its own: the libraries are kept out of it
    std::string qtFolder;  // where Qt's user-scope settings go when foreign
};

// root: the run is root's; home: HOME, null when unset; ownHome: the running user's home in the
// password database, null when it names none. The home counts as the run's own when HOME is, as
// text, the own home (not where it leads: a link of someone else's may lead there).
LibraryHome ChooseLibraryHome(bool root, const char* home, const char* ownHome);

// Applies ChooseLibraryHome for this process, with the effective user's own entry. Called before
// QApplication, before Qt or fontconfig read or write any of their state, while the process has
// one thread (it may change the environment).
void KeepLibraryStateInOwnHome();
