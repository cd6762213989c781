#include "platform/settings/library_home.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// A folder in which nothing can be made by anyone, root included: Qt's state put there is kept in
// memory for the run and never reaches a disk.
constexpr char Nowhere[] = "/dev/null";

QString Clean(const char* path) { return QDir::cleanPath(QString::fromLocal8Bit(path)); }

}  // namespace

LibraryHome ChooseLibraryHome(bool root, const char* home, const char* ownHome)
{
    LibraryHome choice;
    const bool ownKnown = ownHome != nullptr && ownHome[0] == '/';
    const bool homeIsOwn = ownKnown && home != nullptr && Clean(home) == Clean(ownHome);
    choice.foreign = root || !homeIsOwn;
    if (choice.foreign) choice.qtFolder = ownKnown ? (Clean(ownHome) + QStringLiteral("/.config")).toStdString() : Nowhere;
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
}
