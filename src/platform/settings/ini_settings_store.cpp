#include "platform/settings/ini_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "files/file_bytes.h"
#include "files/file_place.h"
#include "files/path_parts.h"
#include "link/settings_text.h"
#include "platform/settings/copy_lock.h"

namespace {

// The value name that marks an existing key (a key may hold no value at all).
const std::string KeyMark = ".";

// The path of a key in the file: below the program's own key the path itself, anything else whole.
std::string GroupOf(const std::string& key)
{
    const std::string app = SettingsAppKey;
    if (key == app) return std::string();
    if (key.size() > app.size() && key.compare(0, app.size(), app) == 0 && key[app.size()] == '/')
        return key.substr(app.size() + 1);
    return key;
}

std::string Join(const std::string& group, const std::string& name) { return group.empty() ? name : group + '/' + name; }

bool KeyIn(const SettingsText& s, const std::string& group)
{
    if (group.empty()) return !s.Empty();
    return s.Find(Join(group, KeyMark)) != nullptr || s.HasBelow(group);
}

enum class FileRead { Missing, Read, Refused };

// The whole file, read only when it is a plain file of at most limit bytes (a pipe or a device
// is refused at once, never waited on). A file that is not there reads as empty.
FileRead ReadSettingsFile(const FilePlace& place, std::int64_t limit, std::string& bytes)
{
    bytes.clear();
    if (!place.exists) return FileRead::Missing;
    std::vector<std::uint8_t> read;
    FileReadError error = FileReadError::None;
    if (!ReadWholeFile(place, read, static_cast<std::size_t>(limit), error)) return FileRead::Refused;
    bytes.assign(read.begin(), read.end());
    return FileRead::Read;
}

const std::uint8_t* BytesOf(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {}

std::string IniSettingsStore::DefaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return (base + QStringLiteral("/voxa218k/voxa218k.ini")).toStdString();
}

std::string IniSettingsStore::EncodeName(const std::string& name)
{
    if (name == ".") return "%2E";
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
        case '%': out += "%25"; break;
        case '/': out += "%2F"; break;
        case '\\': out += "%5C"; break;
        default: out += c;
        }
    }
    return out;
}

std::string IniSettingsStore::DecodeName(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '%' && i + 2 < stored.size()) {
            const std::string hex = stored.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

void IniSettingsStore::SetSeams(Seams seams)
{
    std::lock_guard guard(mutex_);
    seams_ = std::move(seams);
}

bool IniSettingsStore::Fail(FileProblem problem)
{
    SetSaveFailure(std::move(problem));
    return false;
}

CopyLockWait IniSettingsStore::LockWait() const
{
    CopyLockWait wait;
    // Once a copy has kept the lock past the limit, the changes after it only try it: a copy
    // that holds it for good would otherwise cost every change the whole limit.
    wait.limitMs = lockOverdue_ ? 0 : LockLimitMs;
    wait.nowMs = seams_.nowMs ? seams_.nowMs : [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    wait.busy = seams_.lockBusy;
    return wait;
}

template <class Op>
bool IniSettingsStore::Run(bool write, Op op)
{
    // A look takes no lock, neither this store's nor the copies': the file is replaced whole in one
    // rename, so it never reads a change half done, and it never waits for another thread's
    // change (and its sync) to end.
    std::unique_lock<std::mutex> guard;
    if (write) {
        guard = std::unique_lock(mutex_);
        SetSaveFailure({});
    }
    // The folder and the file in it are reached once: the lock, the read, the copy and the write
    // are all taken in the folder that walk led to, whatever is swapped on the path meanwhile.
    // Nothing stored yet: a mere look makes no file, no lock file and no folder.
    Descriptor folder;
    FileProblem problem;
    if (!ReachFolder(ParentFolder(path_), folder, problem, write)) return write ? Fail(std::move(problem)) : false;
    const std::string name = BaseName(path_);
    std::optional<CopyLock> lock;
    if (write) {
        if (seams_.folderReached) seams_.folderReached();
        // A change that cannot take the lock fails as a full disk would, before anything is written.
        // It is taken in the folder reached, never by the path's name again.
        lock.emplace(folder.Get(), name + ".lck", LockWait());
        lockOverdue_ = lock->TimedOut();
        if (lock->TimedOut()) return Fail({FileProblemKind::LockKeptBusy, path_, 0});
        if (!lock->Held()) return Fail({FileProblemKind::CannotLock, path_, lock->Error()});
    }
    // Where the file really lives: a link to it (a settings folder kept elsewhere) stays a link,
    // followed only as the link rule allows; its copy goes beside the file, not the link. A link
    // that leads nowhere is refused, as the file would be.
    FilePlace file;
    if (!ReachFile(folder.Get(), name, path_, file, problem)) {
        if (!write) return false;
        const bool told = problem.kind == FileProblemKind::LinkNotFollowed || problem.kind == FileProblemKind::LinkLeadsNowhere;
        return Fail(told ? std::move(problem) : FileProblem{FileProblemKind::CannotRead, path_});
    }
    // Read afresh (under the lock for a change): what the other copies wrote, whatever this
    // process saw before.
    std::string bytes;
    const FileRead read = ReadSettingsFile(file, MaxFileBytes, bytes);
    if (read == FileRead::Refused) return write ? Fail({FileProblemKind::CannotRead, path_}) : false;
    if (write && seams_.changeRead) seams_.changeRead();
    SettingsText text = SettingsText::Parse(bytes);
    if (!write) return op(text);
    // Compared as printed, under the lock, with what the file holds now: a change that leaves the
    // settings as they are (a value written again, a key made that is there, the in-use marks
    // emptied where there are none) costs no new file, no sync and no rename.
    const std::string before = text.Print();
    const bool result = op(text);
    const std::string after = text.Print();
    if (after == before) return result;
    // What did not read cleanly is kept before anything replaces it, no more open to others than
    // the file itself; a new copy is owned as the file is, an earlier one keeps its own owner. A
    // link refused in the copy's place is told as such: the copy was never tried.
    if (read == FileRead::Read && !text.Clean()) {
        FilePlace copy;
        if (!ReachBeside(file, file.name + ".bak", copy, problem) || !WriteCopyReplacing(copy, BytesOf(bytes), bytes.size(), problem, file))
            return Fail(problem.kind == FileProblemKind::LinkNotFollowed
                            ? problem
                            : FileProblem{FileProblemKind::CannotKeepCopy, problem.path, problem.error});
    }
    // Told by the name the program keeps it under, wherever a link leads.
    if (!WriteFileReplacing(file, BytesOf(after), after.size(), problem)) return Fail(std::move(problem));
    return result;
}

bool IniSettingsStore::Stored() const
{
    Descriptor folder;
    FileProblem problem;
    // A folder that cannot be walked for another reason than its absence is the change's to tell.
    if (!ReachFolder(ParentFolder(path_), folder, problem)) return problem.kind != FileProblemKind::CannotReach || problem.error != ENOENT;
    struct stat st {};
    return ::fstatat(folder.Get(), BaseName(path_).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IniSettingsStore::KeyExists(const std::string& key)
{
    return Run(false, [&](SettingsText& s) { return KeyIn(s, GroupOf(key)); });
}

bool IniSettingsStore::CreateKey(const std::string& key)
{
    if (key.empty()) return false;
    return Run(true, [&](SettingsText& s) {
        const std::string mark = Join(GroupOf(key), KeyMark);
        if (!s.Find(mark)) s.Set(mark, std::string());
        return true;
    });
}

bool IniSettingsStore::DeleteKey(const std::string& key)
{
    const std::string group = GroupOf(key);
    if (!Stored()) return true;
    return Run(true, [&](SettingsText& s) {
        if (group.empty()) s.Clear();
        else s.RemoveTree(group);
        return true;
    });
}

bool IniSettingsStore::ReadValue(const std::string& key, const std::string& name, std::string& data)
{
    return Run(false, [&](SettingsText& s) {
        const std::string group = GroupOf(key);
        const std::string* value = s.Find(Join(group, EncodeName(name)));
        if (!KeyIn(s, group) || !value) return false;
        data = *value;
        return true;
    });
}

bool IniSettingsStore::WriteValue(const std::string& key, const std::string& name, const std::string& data)
{
    return Run(true, [&](SettingsText& s) {
        const std::string group = GroupOf(key);
        if (!KeyIn(s, group)) return false;
        s.Set(Join(group, EncodeName(name)), data);
        return true;
    });
}

bool IniSettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    return Run(true, [&](SettingsText& s) {
        const std::string group = GroupOf(key);
        return KeyIn(s, group) && s.Remove(Join(group, EncodeName(name)));
    });
}

bool IniSettingsStore::ReadValueNames(const std::string& key, std::vector<std::string>& names)
{
    names.clear();
    return Run(false, [&](SettingsText& s) {
        const std::string group = GroupOf(key);
        if (!KeyIn(s, group)) return false;
        // The values of the key itself: a name holds no '/' as stored, and the key's own mark is
        // no value.
        const std::string prefix = group.empty() ? std::string() : group + '/';
        for (const SettingsEntry& entry : s.Entries()) {
            if (entry.path.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string stored = entry.path.substr(prefix.size());
            if (stored != KeyMark && stored.find('/') == std::string::npos) names.push_back(DecodeName(stored));
        }
        return true;
    });
}

bool IniSettingsStore::RemoveValues(const std::string& key, const std::set<std::string>& names)
{
    if (key.empty()) return false;
    const std::string group = GroupOf(key);
    return Run(true, [&](SettingsText& s) {
        for (const std::string& name : names) s.Remove(Join(group, EncodeName(name)));
        const std::string mark = Join(group, KeyMark);
        if (!KeyIn(s, group)) s.Set(mark, std::string());
        return true;
    });
}
