#include "platform/settings/library_home.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/temp_folder.h"

namespace {

// A folder in which nothing can be made by anyone, root included: Qt's state put there is kept in
// memory for the run and never reaches a disk.
constexpr char Nowhere[] = "/dev/null";

QString Clean(const char* path) { return QDir::cleanPath(QString::fromLocal8Bit(path)); }

// The run's own runtime folder where the system made one (a folder of the run's own, no link), else
// none: Qt then makes its own in the temporary folder.
void KeepRuntimeFolderOwn()
{
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) return;
    const std::string own = "/run/user/" + std::to_string(::geteuid());
    struct stat seen {};
    if (::lstat(own.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode) && seen.st_uid == ::geteuid())
        ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// The temporary folder the environment names, where another user can change the names in it, is
// dropped: the libraries (Qt's runtime folder where none is set, its temporary files) then work in
// /tmp, where no one may rename or replace root's own entries.
void KeepTemporaryFolderOwn()
{
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* path = std::getenv(name);
        if (path != nullptr && ReachPrivateFolder(path).Get() < 0) ::unsetenv(name);
    }
}

}  // namespace

LibraryHome ChooseLibraryHome(bool root, const char* home, const char* ownHome)
{
    LibraryHome choice;
    const bool ownKnown = ownHome != nullptr && ownHome[0] == '/';
    const bool homeIsOwn = ownKnown && home != nullptr && Clean(home) == Clean(ownHome);
    choice.foreign = root || !homeIsOwn;
    if (choice.foreign)
        choice.qtFolder = ownKnown ? QDir::cleanPath(Clean(ownHome) + QStringLiteral("/.config")).toStdString() : Nowhere;
    return choice;
}

void KeepLibraryStateInOwnHome()
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const bool known = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found;
    const LibraryHome choice = ChooseLibraryHome(::geteuid() == 0, std::getenv("HOME"), known ? entry.pw_dir : nullptr);
    if (!choice.foreign) return;
    const QString folder = QString::fromStdString(choice.qtFolder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    FcConfigEnableHome(FcFalse);
    KeepTemporaryFolderOwn();
    KeepRuntimeFolderOwn();
}
