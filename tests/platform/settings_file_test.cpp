// The settings file on disk: files of earlier versions (written by Qt's INI writer, which those
// versions used) read the same and read ours the same; a damaged file loses no more than its
// damaged lines and is kept as .bak before it is replaced; a pipe, a device or a folder in its
// place is refused at once; a write that cannot complete fails and leaves the file whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "link/hid_devices.h"
#include "platform/settings/ini_settings_store.h"
#include "support/file_cases.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* DspMcu = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";
constexpr const char* PcFile = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/PC_File";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A clock that stands still: a change waits for the lock as long as it is held, never on time.
std::int64_t StandingClock() { return 0; }

// In a child forked while this process holds a lock: closes the copies of its open files but
// those named, which would otherwise hold the lock on for the child.
void CloseInheritedBut(std::initializer_list<int> keep)
{
    for (int fd = 3; fd < 1024; ++fd)
        if (std::find(keep.begin(), keep.end(), fd) == keep.end()) ::close(fd);
}

// Values as the program stores them: folders and file names with blanks, commas and Chinese,
// languages, numbers, a device path, and the odd characters a hand or a device may bring.
struct Stored {
    const char* name;
    std::string value;
};
const Stored Values[] = {
    {"Path", "/home/user/My Documents/\xE5\x9B\xBA\xE4\xBB\xB6"},
    {"Name", "/home/user/fw/update, v2.bin"},
    {"File_Path", " /leading and trailing blank "},
    {"Language", "TradChinese"},
    {"Line_Set", "-7"},
    {"Quote", "say \"hi\"; a=b \\ back"},
    {"At", "@Variant(\\0\\0\\0\\x7f)"},
    {"Control", "tab\there\nline\x01\x7f"},
    {"Empty", ""},
    {"/dev/hid\traw\n1\\x", "0"},
    {"\xE5\x90\x8D\xE5\xAD\x97 a", "\xC3\xA9t\xC3\xA9"},
};

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/voxa-settings-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/voxa218k.ini";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The name the store keeps a value under, in Qt's key path.
    static QString QtKey(const char* name)
    {
        return QStringLiteral("DspMcu/") + QString::fromStdString(IniSettingsStore::EncodeName(name));
    }
    // A file as an earlier version of the program left it.
    void WriteWithQt()
    {
        QSettings s(QString::fromStdString(path), QSettings::IniFormat);
        s.setValue(QStringLiteral("DspMcu/."), QString());
        for (const Stored& v : Values) s.setValue(QtKey(v.name), QString::fromStdString(v.value));
        s.setValue(QStringLiteral("USB/."), QString());
        s.setValue(QStringLiteral("USB/%2Fdev%2Fhidraw0"), QStringLiteral("0"));
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    // Runs op in a child process whose files may grow to at most limit bytes, as on a full disk;
    // answers what op returned.
    static bool WithFileLimit(rlim_t limit, const std::function<bool()>& op)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ::_exit(op() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Nothing but the settings file, its lock and its .bak may be left in the folder.
    void ExpectNoLeftovers()
    {
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "voxa218k.ini" || name == "voxa218k.ini.lck" || name == "voxa218k.ini.bak") << name;
        }
    }

    std::string dir;
    std::string path;
};

TEST_F(SettingsFileTest, AFileOfAnEarlierVersionReadsTheSame)
{
    WriteWithQt();
    IniSettingsStore store(path);
    for (const Stored& v : Values) {
        std::string data = "<missing>";
        EXPECT_TRUE(store.ReadValue(DspMcu, v.name, data)) << v.name;
        EXPECT_EQ(data, v.value) << v.name;
    }
    std::string mark;
    EXPECT_TRUE(store.ReadValue(UsbMarkKey, "/dev/hidraw0", mark));
    EXPECT_EQ(mark, "0");
}

TEST_F(SettingsFileTest, AnEarlierVersionReadsOurFileTheSame)
{
    {
        IniSettingsStore store(path);
        ASSERT_TRUE(store.CreateKey(DspMcu));
        for (const Stored& v : Values) ASSERT_TRUE(store.WriteValue(DspMcu, v.name, v.value)) << v.name;
    }
    QSettings s(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(s.status(), QSettings::NoError);
    for (const Stored& v : Values) {
        const QVariant value = s.value(QtKey(v.name));
        EXPECT_EQ(value.typeId(), QMetaType::QString) << v.name;
        EXPECT_EQ(value.toString().toStdString(), v.value) << v.name;
    }
    EXPECT_TRUE(s.contains(QStringLiteral("DspMcu/.")));
}

// A stray quote, random bytes, a typed value: the damaged line goes, every other value stays, the
// file as it was is kept beside it and the next write leaves a clean file.
TEST_F(SettingsFileTest, ADamagedFileLosesOnlyItsDamagedLinesAndIsKept)
{
    WriteWithQt();
    const std::string good = Slurp(path);
    std::mt19937 random(2026);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    const auto replaced = [&](const std::string& line, const std::string& by) {
        std::string text = good;
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        return text.replace(at, line.size(), by);
    };
    const struct {
        const char* what;
        std::string text;
        const char* lost;  // the value on the damaged line
    } cases[] = {
        {"a stray quote", replaced("Language=TradChinese\n", "Language=TradChinese\nStray=\"English\n"), nullptr},
        {"random bytes", noise + good, nullptr},
        {"a typed value",
         replaced("Language=TradChinese\n", "Language=@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)\n"), "Language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(path, c.text);
        fs::remove(path + ".bak");
        IniSettingsStore store(path);
        std::string data;
        for (const Stored& v : Values) {
            if (c.lost && std::string(v.name) == c.lost) {
                EXPECT_FALSE(store.ReadValue(DspMcu, v.name, data));
                continue;
            }
            EXPECT_TRUE(store.ReadValue(DspMcu, v.name, data)) << v.name;
            EXPECT_EQ(data, v.value) << v.name;
        }
        EXPECT_FALSE(fs::exists(path + ".bak"));  // reading writes nothing

        ASSERT_TRUE(store.WriteValue(UsbMarkKey, "/dev/hidraw3", "0"));
        EXPECT_EQ(Slurp(path + ".bak"), c.text);
        for (const Stored& v : Values) {
            if (!(c.lost && std::string(v.name) == c.lost)) {
                EXPECT_TRUE(store.ReadValue(DspMcu, v.name, data)) << v.name;
            }
        }
        EXPECT_TRUE(store.ReadValue(UsbMarkKey, "/dev/hidraw0", data));
        // The file is clean now: the next write keeps no second copy over the first.
        fs::remove(path + ".bak");
        ASSERT_TRUE(store.WriteValue(UsbMarkKey, "/dev/hidraw4", "0"));
        EXPECT_FALSE(fs::exists(path + ".bak"));
        ExpectNoLeftovers();
    }
}

// Anything but a plain file where the settings file belongs is neither read nor replaced, and
// nothing waits on it.
TEST_F(SettingsFileTest, APipeADeviceOrAFolderIsRefusedAtOnce)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        bool (*still)(const fs::path&);
    } cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::is_character_file(p); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make(path);
        IniSettingsStore store(path);
        std::string data;
        EXPECT_FALSE(store.KeyExists(DspMcu));
        EXPECT_FALSE(store.ReadValue(DspMcu, "Language", data));
        EXPECT_FALSE(store.CreateKey(DspMcu));
        EXPECT_FALSE(store.WriteValue(DspMcu, "Language", "English"));
        EXPECT_TRUE(c.still(path));
    }
}

// The copy of a damaged file is no more open to others than the file, also where an earlier
// copy was.
TEST_F(SettingsFileTest, TheCopyOfADamagedFileIsNoMoreOpenThanTheFile)
{
    const std::string damaged = "[DspMcu]\n.=\nLanguage=English\nStray=\"x\n";
    const struct {
        const char* what;
        mode_t file;
        int earlierCopy;  // the access of a copy already there, or -1
    } cases[] = {
        {"a private file", 0600, -1},
        {"a private file with an open copy of earlier", 0600, 0644},
        {"a file for the group", 0640, -1},
        {"an open file", 0644, 0600},
    };
    const mode_t mask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(path, damaged);
        ::chmod(path.c_str(), c.file);
        fs::remove(path + ".bak");
        if (c.earlierCopy >= 0) {
            Spill(path + ".bak", "an earlier copy");
            ::chmod((path + ".bak").c_str(), static_cast<mode_t>(c.earlierCopy));
        }
        // A real change: one that changes nothing writes nothing, and keeps no copy either.
        ASSERT_TRUE(IniSettingsStore(path).WriteValue(DspMcu, "Language", "Chinese"));
        EXPECT_EQ(Slurp(path + ".bak"), damaged);
        struct stat st {};
        ASSERT_EQ(::stat((path + ".bak").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077 & ~c.file, 0u) << std::oct << (st.st_mode & 07777);
        ExpectNoLeftovers();
    }
    ::umask(mask);
}

// A disk that fills up under the write: the write says it failed and the file is as it was, with
// a damaged file's copy too (no .bak, no write over the file).
TEST_F(SettingsFileTest, AFullDiskFailsTheWriteAndLeavesTheFileWhole)
{
    WriteWithQt();
    const std::string good = Slurp(path);
    const struct {
        const char* what;
        std::string before;
        rlim_t room;
        std::string value;
    } cases[] = {
        {"no room at all", good, 0, "English"},
        {"room for 4 KB, a 20,000-character value", good, 4096, std::string(20000, 'v')},
        {"room for the copy of a damaged file, not for the file", "x\x01\"\n" + good, good.size() + 8,
         std::string(200, 'v')},
        {"no room for the copy of a damaged file", "x\x01\"\n" + good, 64, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(path, c.before);
        fs::remove(path + ".bak");
        const bool written = WithFileLimit(c.room, [&] { return IniSettingsStore(path).WriteValue(DspMcu, "Language", c.value); });
        EXPECT_FALSE(written);
        EXPECT_EQ(Slurp(path), c.before);
        ExpectNoLeftovers();
    }
    // With room enough the same writes succeed.
    Spill(path, good);
    EXPECT_TRUE(WithFileLimit(RLIM_INFINITY, [&] { return IniSettingsStore(path).WriteValue(DspMcu, "Language", "English"); }));
}

// The cases every writer and reader of the program survives, through the store: faults of the
// one file writer (a full disk, a failing write or sync), a read-only file, a link planted under
// the companion's name; a pipe, a device, a folder, an unreadable file refused at once.
TEST_F(SettingsFileTest, TheStoreSurvivesEveryFileCase)
{
    ExpectWriterKeepsEarlierFile(
        "voxa218k.ini",
        // One write of more than 4 KB.
        [](const std::string& at) { return IniSettingsStore(at).CreateKey(std::string(DspMcu) + "/" + std::string(20000, 'k')); },
        MissingFolder::IsMade);
    ExpectReaderRefusesOddFiles([](const std::string& at) {
        std::string data;
        IniSettingsStore store(at);
        return store.KeyExists(DspMcu) || store.ReadValue(DspMcu, "Language", data);
    });
}

// A run under sudo that keeps the user's home changes the user's settings: the file, and the copy
// of a damaged file, stay the user's, so that the user's own copy saves them after.
TEST_F(SettingsFileTest, AChangeByRootLeavesTheSettingsTheUsers)
{
    ExpectWriterKeepsOwner("voxa218k.ini", [](const std::string& at) {
        IniSettingsStore store(at);
        return store.CreateKey(DspMcu) && store.WriteValue(DspMcu, "Language", "English");
    });
    if (::geteuid() != 0) return;

    const std::string damaged = "[DspMcu]\n.=\nLanguage=English\nStray=\"x\n";
    Spill(path, damaged);
    ::chmod(path.c_str(), 0600);
    GiveToOtherUser(dir);
    ASSERT_TRUE(IniSettingsStore(path).WriteValue(DspMcu, "Language", "Chinese"));
    EXPECT_EQ(Slurp(path + ".bak"), damaged);
    for (const std::string& name : {path, path + ".bak"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, OtherUser);
        EXPECT_EQ(st.st_gid, OtherUser);
        EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << (st.st_mode & 07777);
    }
    // Damaged again: the user's change replaces the copy that root's change kept.
    const std::string again = damaged + "Another=\"y\n";
    Spill(path, again);
    const int code = RunAsOtherUser([&] { return IniSettingsStore(path).WriteValue(DspMcu, "Language", "TradChinese") ? 0 : 1; });
    if (code < 0) {
        std::cout << "[   NOTE   ] running as root without the right to become another user: the user's change is skipped\n";
        return;
    }
    EXPECT_EQ(code, 0) << "the user's change failed";
    EXPECT_EQ(Slurp(path + ".bak"), again);
    std::string language;
    EXPECT_TRUE(IniSettingsStore(path).ReadValue(DspMcu, "Language", language));
    EXPECT_EQ(language, "TradChinese");
}

// A run under sudo that keeps the user's home writes through no link the folder's owner planted
// in the settings file's place to a file of root's, and through the user's own links as ever; a
// refused change fails as a full disk would, naming the link. A look through the planted link
// reads nothing of root's file either.
TEST_F(SettingsFileTest, ARunAsRootWritesThroughNoLinkTheFoldersOwnerPlanted)
{
    ExpectWriterKeepsToTheLinkRule("voxa218k.ini", [](const std::string& at) {
        IniSettingsStore store(at);
        return store.CreateKey(DspMcu) && store.WriteValue(DspMcu, "Language", "English") ? FileProblem{} : store.SaveFailure();
    });
    if (::geteuid() != 0) return;

    const std::string config = dir + "/config";
    const std::string roots = dir + "/root.ini";
    fs::create_directories(config);
    GiveToOtherUser(config);
    Spill(roots, "[DspMcu]\n.=\nLanguage=Root\n");
    PlantLink(roots, config + "/voxa218k.ini", OtherUser);
    IniSettingsStore store(config + "/voxa218k.ini");
    std::string language;
    EXPECT_FALSE(store.KeyExists(DspMcu));
    EXPECT_FALSE(store.ReadValue(DspMcu, "Language", language)) << language;
}

// The copy that a run under sudo keeps of a damaged file goes through no link that the folder's
// owner planted in the copy's place to a file of root's: the change fails as a full disk would,
// naming the link, and writes nothing, neither the copy nor the settings. The user's link to the
// user's own file takes the copy, which stays the user's.
TEST_F(SettingsFileTest, ARunAsRootKeepsNoCopyThroughALinkTheFoldersOwnerPlanted)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's link to meet";
    const std::string damaged = "[DspMcu]\n.=\nLanguage=English\nStray=\"x\n";
    const std::string config = dir + "/config";
    const std::string file = config + "/voxa218k.ini";
    const std::string roots = dir + "/root.conf";
    const std::string users = config + "/dotfiles/kept.bak";
    const struct {
        const char* what;
        bool toRoots;  // the link leads to root's file, else to the user's own
    } cases[] = {
        {"the user's link to root's file", true},
        {"the user's link to the user's own file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        fs::create_directories(config + "/dotfiles");
        Spill(file, damaged);
        Spill(users, "the user's earlier copy");
        ::chmod(file.c_str(), 0600);
        ::chmod(users.c_str(), 0600);
        GiveToOtherUser(config);
        Spill(roots, "root's own\n");
        ::chmod(roots.c_str(), 0600);
        PlantLink(c.toRoots ? roots : "dotfiles/kept.bak", file + ".bak", OtherUser);
        const FileState rootsBefore = StateOf(roots);

        IniSettingsStore store(file);
        const bool saved = store.WriteValue(DspMcu, "Language", "Chinese");
        EXPECT_EQ(StateOf(roots), rootsBefore) << "root's file was written";
        EXPECT_TRUE(fs::is_symlink(file + ".bak"));
        if (c.toRoots) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(store.SaveFailure().kind, FileProblemKind::LinkNotFollowed);
            EXPECT_EQ(store.SaveFailure().path, file + ".bak");
            EXPECT_EQ(Slurp(file), damaged);
        } else {
            EXPECT_TRUE(saved) << store.SaveFailure().path;
            const FileState copy = StateOf(users);
            EXPECT_EQ(std::string(copy.bytes.begin(), copy.bytes.end()), damaged);
            EXPECT_EQ(copy.user, OtherUser);
            EXPECT_EQ(copy.group, OtherUser);
            std::string language;
            EXPECT_TRUE(store.ReadValue(DspMcu, "Language", language) && language == "Chinese") << Slurp(file);
        }
        for (const std::string& folder : {config, config + "/dotfiles", dir}) EXPECT_TRUE(Companions(folder).empty()) << folder;
    }
}

// An earlier copy of a damaged file that is not the settings file's owner's keeps its own owner
// when a run as root replaces it: a file replaced is never given another file's owner.
TEST_F(SettingsFileTest, AnEarlierCopyOfAnotherOwnerKeepsItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no copy of another owner to replace";
    const std::string damaged = "[DspMcu]\n.=\nLanguage=English\nStray=\"x\n";
    const struct {
        const char* what;
        uid_t owner;
    } cases[] = {
        {"root's earlier copy", 0},
        {"a third user's earlier copy", 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(path, damaged);
        Spill(path + ".bak", "an earlier copy");
        ::chmod(path.c_str(), 0600);
        ::chmod((path + ".bak").c_str(), 0600);
        GiveToOtherUser(dir);
        ASSERT_EQ(::chown((path + ".bak").c_str(), c.owner, c.owner), 0);

        ASSERT_TRUE(IniSettingsStore(path).WriteValue(DspMcu, "Language", "Chinese"));
        const FileState copy = StateOf(path + ".bak");
        EXPECT_EQ(std::string(copy.bytes.begin(), copy.bytes.end()), damaged);
        EXPECT_EQ(copy.user, c.owner);
        EXPECT_EQ(copy.group, c.owner);
        EXPECT_EQ(StateOf(path).user, OtherUser);
        ExpectNoLeftovers();
    }
}

// What an ordinary user's copy of the program makes of a settings folder: the language and a
// folder it reads, and whether a change of the language was written.
struct Seen {
    bool language = false;
    bool folder = false;
    bool wrote = false;
};
// Runs the store as an ordinary user (support/other_user.h); false when the child could not
// become that user.
bool SeenByUser(const std::string& path, Seen& seen)
{
    const int code = RunAsOtherUser([&] {
        IniSettingsStore store(path);
        std::string language;
        std::string folder;
        const bool readLanguage = store.ReadValue(DspMcu, "Language", language) && language == "English";
        const bool readFolder = store.ReadValue(PcFile, "File_Path", folder) && folder == "/home/user/presets";
        const bool wrote = store.WriteValue(DspMcu, "Language", "TradChinese");
        return (readLanguage ? 1 : 0) | (readFolder ? 2 : 0) | (wrote ? 4 : 0);
    });
    if (code < 0) return false;
    seen = {(code & 1) != 0, (code & 2) != 0, (code & 4) != 0};
    return true;
}

// Whatever keeps the lock file from being opened, the settings are read; a change is either
// written or fails with the file as it was; a link in the lock's place is never followed.
TEST_F(SettingsFileTest, SettingsAreReadWhereverTheLockCannotBeTaken)
{
    const std::string config = dir + "/config";
    const std::string outside = dir + "/outside";
    const std::string file = config + "/voxa218k.ini";
    const std::string lock = file + ".lck";
    const std::string before = "[DspMcu]\n.=\nLanguage=English\n\n[PC_File]\n.=\nFile_Path=/home/user/presets\n";
    const std::string elsewhere = "someone else's file\n";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a read-only folder", [&] { ::chmod(config.c_str(), 0555); }},
        // Left by a run as another user (root, under sudo): not the user's to open.
        {"a lock file of another user",
         [&] {
             PutFile(lock, "");
             if (root) ::lchown(lock.c_str(), 0, 0);
             ::chmod(lock.c_str(), root ? 0600 : 0000);
         }},
        {"a lock name that links to a file elsewhere", [&] { fs::create_symlink(outside + "/victim", lock); }},
        {"a lock name that links to a missing file elsewhere", [&] { fs::create_symlink(outside + "/missing", lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(config);
        fs::create_directories(outside);
        Spill(file, before);
        Spill(outside + "/victim", elsewhere);
        GiveToOtherUser(dir);
        c.make();

        Seen seen;
        if (!SeenByUser(file, seen)) {
            std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
            ::chmod(config.c_str(), 0755);
            fs::remove_all(config);
            fs::remove_all(outside);
            continue;
        }
        EXPECT_TRUE(seen.language);
        EXPECT_TRUE(seen.folder);
        std::string after = before;
        if (seen.wrote) after.replace(after.find("English"), 7, "TradChinese");
        EXPECT_EQ(Slurp(file), after) << (seen.wrote ? "written" : "not written");
        EXPECT_EQ(Slurp(outside + "/victim"), elsewhere);
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/missing")));
        ::chmod(config.c_str(), 0755);
        fs::remove_all(config);
        fs::remove_all(outside);
    }
}

// A settings file kept elsewhere behind a link: the link stays and the file it names changes.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenWhereItLies)
{
    const std::string real = dir + "/kept.ini";
    Spill(real, "[DspMcu]\n.=\nLanguage=Chinese\n");
    fs::create_symlink(real, path);
    IniSettingsStore store(path);
    ASSERT_TRUE(store.WriteValue(DspMcu, "Language", "English"));
    EXPECT_TRUE(fs::is_symlink(path));
    std::string data;
    EXPECT_TRUE(store.ReadValue(DspMcu, "Language", data));
    EXPECT_EQ(data, "English");
    EXPECT_NE(Slurp(real).find("Language=English"), std::string::npos);
}

// What the lock's name may hold when copies meet: nothing yet, a lock file of another user (root,
// after a run under sudo) open to read or private, a link to a file elsewhere.
struct LockNameCase {
    const char* what;
    std::function<void()> make;
};
std::vector<LockNameCase> LockNameCases(const std::string& lock, const std::string& elsewhere)
{
    const auto foreign = [lock](mode_t mode) {
        const bool root = ::geteuid() == 0;
        PutFile(lock, "");
        if (root) ::lchown(lock.c_str(), 0, 0);
        ::chmod(lock.c_str(), root ? mode : mode & 0444);
    };
    return {
        {"no lock file yet", [] {}},
        {"a lock file of another user open to read", [foreign] { foreign(0644); }},
        {"a private lock file of another user", [foreign] { foreign(0600); }},
        {"a lock name that links to a file elsewhere", [lock, elsewhere] { fs::create_symlink(elsewhere, lock); }},
    };
}

// A fresh settings folder (dir/config) with one value stored, handed to the ordinary user, and the
// lock's name as the case makes it.
void MeetingPlace(const std::string& dir, const LockNameCase& c)
{
    fs::remove_all(dir + "/config");
    fs::create_directories(dir + "/config");
    Spill(dir + "/config/voxa218k.ini", "[DspMcu]\n.=\nLanguage=English\n");
    Spill(dir + "/elsewhere", "");
    GiveToOtherUser(dir);
    c.make();
}

// A signal between threads, given once by whichever giver comes first.
class Signal {
public:
    void Give()
    {
        if (!given_.exchange(true)) promise_.set_value();
    }
    void Wait() { done_.wait(); }

private:
    std::atomic<bool> given_{false};
    std::promise<void> promise_;
    std::shared_future<void> done_ = promise_.get_future().share();
};

// Two copies change different values at the same moment, whatever the lock's name holds: the
// second waits for the first to write its change back, and both changes are in the file. The
// first is held between its read and its write until the second has either met the lock or gone
// past it; nothing here waits on time.
TEST_F(SettingsFileTest, TwoCopiesChangingAtOnceLoseNothing)
{
    const std::string config = dir + "/config";
    const std::string file = config + "/voxa218k.ini";
    const std::string lock = file + ".lck";
    const std::vector<LockNameCase> cases = LockNameCases(lock, dir + "/elsewhere");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeetingPlace(dir, c);

        const int code = RunAsOtherUser([&] {
            IniSettingsStore first(file);
            IniSettingsStore second(file);
            Signal firstRead, released, secondTried;
            std::atomic<bool> waited{false};
            first.SetSeams({nullptr, [&] {
                                firstRead.Give();
                                released.Wait();
                            }});
            // The second waits on a clock that stands still: only the lock decides.
            second.SetSeams({[&] {
                                 waited = true;
                                 secondTried.Give();
                             },
                             [&] { secondTried.Give(); }, StandingClock});
            // A change that ends before its seam gives its signal too, so that nothing hangs.
            bool firstSaved = false, secondSaved = false;
            std::thread a([&] {
                firstSaved = first.WriteValue(DspMcu, "First", "1");
                firstRead.Give();
            });
            firstRead.Wait();
            std::thread b([&] {
                secondSaved = second.WriteValue(DspMcu, "Second", "2");
                secondTried.Give();
            });
            secondTried.Wait();
            released.Give();
            a.join();
            b.join();
            return (firstSaved ? 0 : 1) | (secondSaved ? 0 : 2) | (waited ? 0 : 4);
        });
        if (code < 0) {
            std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
            continue;
        }
        EXPECT_EQ(code & 3, 0) << "a change failed";
        EXPECT_EQ(code & 4, 0) << "the second copy did not wait for the lock";
        IniSettingsStore store(file);
        std::string first, second;
        EXPECT_TRUE(store.ReadValue(DspMcu, "First", first) && first == "1") << Slurp(file);
        EXPECT_TRUE(store.ReadValue(DspMcu, "Second", second) && second == "2") << Slurp(file);
        EXPECT_EQ(Slurp(dir + "/elsewhere"), "");
    }
}

}  // namespace

namespace {

// One copy's change of the value name to "1" in the meeting below. The first copy is held between
// its read and its write until the second has met the lock or gone past it (the second tells by
// the go pipe); the second waits for the lock on a clock that stands still, so only the lock
// decides. The answer: 1 when the change failed, 2 when the second copy never met the lock.
int MeetingChange(const std::string& file, const char* name, bool first, const int held[2], const int go[2])
{
    IniSettingsStore store(file);
    bool waited = false;
    char x = 0;
    IniSettingsStore::Seams seams;
    seams.nowMs = StandingClock;
    if (first)
        seams.changeRead = [&] {
            if (::write(held[1], "h", 1) != 1 || ::read(go[0], &x, 1) != 1) ::_exit(3);
        };
    else
        seams.lockBusy = [&] {
            waited = true;
            if (::write(go[1], "g", 1) != 1) ::_exit(3);
        };
    store.SetSeams(seams);
    const bool saved = store.WriteValue(DspMcu, name, "1");
    // A change that ended before its seam tells all the same, so that nothing hangs.
    if (::write(first ? held[1] : go[1], "e", 1) != 1) return 3;
    return (saved ? 0 : 1) | (first || waited ? 0 : 2);
}

// A copy of the program as root (a run under sudo) and one as an ordinary user change one settings
// file at once, either of them first: the second waits for the first's lock, whatever the lock's
// name holds beforehand, and both changes are kept; the file stays the user's.
TEST_F(SettingsFileTest, RootAndAnOrdinaryCopyTakeTheSameLock)
{
    if (::geteuid() != 0) {
        std::cout << "[   NOTE   ] not running as root: there is no other user's copy to meet\n";
        return;
    }
    const std::string config = dir + "/config";
    const std::string file = config + "/voxa218k.ini";
    const std::string lock = file + ".lck";
    const std::vector<LockNameCase> cases = LockNameCases(lock, dir + "/elsewhere");
    for (const bool rootFirst : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (rootFirst ? ", root first" : ", the user first"));
            MeetingPlace(dir, c);

            int held[2], go[2];
            ASSERT_EQ(::pipe(held), 0);
            ASSERT_EQ(::pipe(go), 0);
            const auto run = [&](bool root, bool first) {
                const char* name = root ? "Root" : "User";
                if (root) return MeetingChange(file, name, first, held, go);
                return RunAsOtherUser([&] {
                    CloseInheritedBut({held[0], held[1], go[0], go[1]});
                    return MeetingChange(file, name, first, held, go);
                });
            };
            int firstCode = -1;
            std::thread first([&] {
                firstCode = run(rootFirst, true);
                // A child that never became the user told nothing: the second goes on.
                EXPECT_EQ(::write(held[1], "e", 1), 1);
            });
            char x = 0;
            EXPECT_EQ(::read(held[0], &x, 1), 1);
            const int secondCode = run(!rootFirst, false);
            EXPECT_EQ(::write(go[1], "e", 1), 1);
            first.join();
            for (int fd : {held[0], held[1], go[0], go[1]}) ::close(fd);
            const int rootCode = rootFirst ? firstCode : secondCode;
            const int userCode = rootFirst ? secondCode : firstCode;
            if (userCode < 0) {
                std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
                continue;
            }
            EXPECT_EQ(secondCode & 2, 0) << "the second copy did not wait for the first's lock";
            IniSettingsStore after(file);
            std::string value;
            EXPECT_EQ(rootCode & 1, 0) << "root's change failed";
            EXPECT_TRUE(after.ReadValue(DspMcu, "Root", value) && value == "1") << Slurp(file);
            EXPECT_EQ(userCode & 1, 0) << "the user's change failed";
            EXPECT_TRUE(after.ReadValue(DspMcu, "User", value) && value == "1") << Slurp(file);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, OtherUser);
            EXPECT_EQ(st.st_gid, OtherUser);
            EXPECT_EQ(Slurp(dir + "/elsewhere"), "");
        }
    }
}

}  // namespace

namespace {

// Another copy holds the lock through its own open of the name, as a separate process would.
class HeldLock {
public:
    explicit HeldLock(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << name;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << name;
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

// What another copy holds of the settings' lock: the folder, the lock file (as a copy of an
// earlier version does) or both.
struct OtherCopysHold {
    const char* what;
    bool folder;
    bool file;
};
const OtherCopysHold OtherCopysHolds[] = {
    {"the folder held", true, false},
    {"the lock file held (a copy of an earlier version)", false, true},
    {"both held", true, true},
};

// Holds what the case names of the lock of the settings file at path, for as long as it lives.
class Holding {
public:
    Holding(const OtherCopysHold& hold, const std::string& path)
    {
        if (hold.folder) folder_.emplace(fs::path(path).parent_path().string());
        if (hold.file) {
            Spill(path + ".lck", "");
            file_.emplace(path + ".lck");
        }
    }

private:
    std::optional<HeldLock> folder_, file_;
};

// Another copy that keeps the lock past the limit fails the change like a full disk: a reason,
// the file as it was. The changes after it do not wait the whole limit again while the lock
// stays held; once it is free, changes are written and wait as before. The limit runs on a clock
// that moves only when the test moves it.
TEST_F(SettingsFileTest, AChangeGivesUpOnALockKeptPastTheLimit)
{
    const std::string before = "[DspMcu]\n.=\nLanguage=English\n";
    for (const OtherCopysHold& c : OtherCopysHolds) {
        SCOPED_TRACE(c.what);
        Spill(path, before);
        std::atomic<std::int64_t> now{0};
        int busy = 0;
        int looks = 0;  // how often the clock was read
        // Each time the change finds the lock held, the clock passes the whole limit.
        IniSettingsStore store(path);
        store.SetSeams({[&] {
                            ++busy;
                            now += IniSettingsStore::LockLimitMs;
                        },
                        nullptr, [&] {
                            ++looks;
                            return now.load();
                        }});
        {
            const Holding held(c, path);
            EXPECT_FALSE(store.WriteValue(DspMcu, "Language", "Chinese"));
            EXPECT_EQ(busy, 1);
            EXPECT_EQ(store.SaveFailure().kind, FileProblemKind::LockKeptBusy);
            EXPECT_EQ(store.SaveFailure().path, path);
            EXPECT_EQ(Slurp(path), before);

            // Still held: the next change looks once and gives up, the clock standing still.
            store.SetSeams({[&] { ++busy; }, nullptr, [&] {
                                ++looks;
                                return now.load();
                            }});
            looks = 0;
            EXPECT_FALSE(store.WriteValue(DspMcu, "Language", "Chinese"));
            EXPECT_LE(looks, 2);
            EXPECT_TRUE(store.SaveFailure().Failed());
            EXPECT_EQ(Slurp(path), before);
        }
        // Free again: written, and the one after waits for a held lock as before.
        EXPECT_TRUE(store.WriteValue(DspMcu, "Language", "Chinese"));
        EXPECT_FALSE(store.SaveFailure().Failed());
        std::string value;
        EXPECT_TRUE(store.ReadValue(DspMcu, "Language", value) && value == "Chinese");
        const HeldLock held(dir);
        looks = 0;
        store.SetSeams({nullptr, nullptr, [&] { return ++looks >= 4 ? now.load() + IniSettingsStore::LockLimitMs : now.load(); }});
        EXPECT_FALSE(store.WriteValue(DspMcu, "Language", "English"));
        EXPECT_GE(looks, 4) << "the change gave up before its limit";
        ExpectNoLeftovers();
    }
}

// A change waits for another copy's lock the whole limit and no longer: on a clock that reads just
// short of the limit it waits on, and it gives up at the first look that reads the whole limit.
TEST_F(SettingsFileTest, AChangeWaitsForALockTheWholeLimitAndNoLonger)
{
    const std::string before = "[DspMcu]\n.=\nLanguage=English\n";
    const std::int64_t start = 50000;
    const std::int64_t limit = IniSettingsStore::LockLimitMs;
    // What the clock reads at each look: the start, three looks short of the limit by a
    // millisecond, two at the limit, and past it after.
    const std::vector<std::int64_t> readings = {start, start + limit - 1, start + limit - 1, start + limit - 1,
                                                start + limit, start + limit};
    for (const OtherCopysHold& c : OtherCopysHolds) {
        SCOPED_TRACE(c.what);
        Spill(path, before);
        std::size_t looks = 0;
        std::int64_t last = -1;
        IniSettingsStore store(path);
        store.SetSeams({nullptr, nullptr, [&] {
                            last = looks < readings.size() ? readings[looks] : start + limit + 1;
                            ++looks;
                            return last;
                        }});
        const Holding held(c, path);
        EXPECT_FALSE(store.WriteValue(DspMcu, "Language", "Chinese"));
        EXPECT_EQ(store.SaveFailure().kind, FileProblemKind::LockKeptBusy);
        EXPECT_EQ(last - start, limit) << "gave up with the clock at " << (last - start) << " ms of " << limit;
        EXPECT_EQ(Slurp(path), before);
    }
}

// A copy of an earlier version run as root holds only the lock file it made (root's, open to read):
// an ordinary user's change waits for it, writes nothing while it is held and writes once it is
// let go.
TEST_F(SettingsFileTest, AUsersChangeWaitsForTheLockFileOfRoot)
{
    if (::geteuid() != 0) {
        std::cout << "[   NOTE   ] not running as root: there is no lock file of another user to meet\n";
        return;
    }
    const std::string file = dir + "/config/voxa218k.ini";
    MeetingPlace(dir, {"root's lock file, open to read", [&] {
                           Spill(file + ".lck", "");
                           ::chmod((file + ".lck").c_str(), 0644);
                       }});
    const std::string before = Slurp(file);
    std::optional<HeldLock> held;
    held.emplace(file + ".lck");

    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    int code = -1;
    std::thread user([&] {
        code = RunAsOtherUser([&] {
            CloseInheritedBut({told[1]});
            IniSettingsStore store(file);
            // The clock stands still: only the lock decides.
            store.SetSeams({[&] {
                                if (::write(told[1], "b", 1) != 1) ::_exit(3);
                            },
                            nullptr, StandingClock});
            return store.WriteValue(DspMcu, "Language", "Chinese") ? 0 : 1;
        });
        // A change that never met the lock told nothing: the test goes on all the same.
        EXPECT_EQ(::write(told[1], "e", 1), 1);
    });
    char x = 0;
    EXPECT_EQ(::read(told[0], &x, 1), 1);
    EXPECT_EQ(x, 'b') << "the change did not wait for the lock";
    EXPECT_EQ(Slurp(file), before) << "written while the lock was held";
    held.reset();
    user.join();
    ::close(told[0]);
    ::close(told[1]);
    if (code < 0) {
        std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
        return;
    }
    EXPECT_EQ(code, 0) << "the change failed";
    std::string language;
    EXPECT_TRUE(IniSettingsStore(file).ReadValue(DspMcu, "Language", language));
    EXPECT_EQ(language, "Chinese");
}

}  // namespace
