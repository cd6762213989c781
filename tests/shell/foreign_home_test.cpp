// A run as root whose HOME is an ordinary user's (sudo -E, an su that keeps HOME): the program
// started as main() starts it, against the simulated device, with the home and the runtime folder
// of uid 65534. The user has run the program before, so its settings folder and file are theirs.
// Real input events open the preset file dialog and the firmware file dialog and close each with
// Escape. Qt would keep those dialogs' state in the home's .config/QtProject.conf, fontconfig its
// cache where the user's own font configuration says, and Qt its runtime folder, where none is
// named, in the temporary folder (TMPDIR, here the user's); the user's link must lead root nowhere,
// Qt's state must go to root's own home, and afterwards everything in the home and the runtime
// folder is still the user's.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/other_user.h"
#include "support/ui/controls_support.h"
#include "support/ui/started_process.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Every entry at and below folder that is not the user's, as "path (uid N)" lines.
std::string NotTheUsers(const fs::path& folder)
{
    std::string found;
    auto check = [&found](const fs::path& p) {
        struct stat s {};
        if (::lstat(p.c_str(), &s) != 0) found += p.string() + " (gone)\n";
        else if (s.st_uid != OtherUser || s.st_gid != OtherUser)
            found += p.string() + " (uid " + std::to_string(s.st_uid) + ")\n";
    };
    check(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) check(entry.path());
    return found;
}

// A font file of the system's, for a font folder of the user's.
fs::path SomeFont()
{
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/fonts"))
        if (entry.path().extension() == ".ttf") return entry.path();
    return {};
}

// A folder of the temporary folder: mode applied, and given to the user when theirs.
fs::path MakeFolder(const char* tag, mode_t mode, bool users)
{
    std::string pattern = std::string("/tmp/voxa-") + tag + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    ::chmod(pattern.c_str(), mode);
    if (users) GiveToOtherUser(pattern);
    return pattern;
}

TEST(ForeignHome, FileDialogsOfARunAsRootLeaveTheUsersHomeTheUsersAndRootsFilesAlone)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: the home is the run's own";
    ControlsApp();
    Started devsim(QStringLiteral(VOXA_DEVSIM), {QStringLiteral("--port"), QStringLiteral("0")});
    const int port = ListeningPort(devsim);
    ASSERT_GT(port, 0) << devsim.Lines().join('\n').toStdString();

    const std::string rootsOwn = "root's own settings\n";
    // Each case plants what the user leaves in .config/QtProject.conf and says what became of root's.
    struct Case {
        const char* what;
        std::function<void(const fs::path& config, const fs::path& roots)> plant;
        std::function<void(const fs::path& roots)> check;
        // XDG_RUNTIME_DIR as the user left it, where it is not their runtime folder
        std::function<fs::path(const fs::path& home)> runtime = {};
        // the temporary folder (TMPDIR) as the user left it, with no runtime folder named at all
        std::function<fs::path(const fs::path& home)> temporary = {};
    };
    const Case cases[] = {
        {"the user's link to a file of root's",
         [&](const fs::path& config, const fs::path& roots) {
             Put(roots / "root.conf", rootsOwn);
             fs::create_symlink(roots / "root.conf", config / "QtProject.conf");
         },
         [&](const fs::path& roots) { EXPECT_EQ(Content(roots / "root.conf"), rootsOwn) << "root's file was written"; }},
        {"the user's link to a file root has not made",
         [](const fs::path& config, const fs::path& roots) {
             fs::create_symlink(roots / "made.conf", config / "QtProject.conf");
         },
         [](const fs::path& roots) { EXPECT_FALSE(fs::exists(roots / "made.conf")) << "a file of root's was made"; }},
        {"no QtProject.conf", [](const fs::path&, const fs::path&) {}, [](const fs::path&) {}},
        {"the user's font configuration naming a cache folder in the home",
         [](const fs::path& config, const fs::path&) {
             fs::create_directories(config / "fontconfig");
             Put(config / "fontconfig" / "fonts.conf",
                 "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>~/.fontcache</cachedir><dir>~/fonts</dir></fontconfig>\n");
             fs::create_directories(config.parent_path() / "fonts");
             fs::copy_file(SomeFont(), config.parent_path() / "fonts" / "mine.ttf");
         },
         [](const fs::path&) {}},
        {"the user's runtime folder still to be made through a link of theirs to a folder of root's",
         [](const fs::path& config, const fs::path& roots) {
             fs::create_directory_symlink(roots, config.parent_path() / "link");
         },
         [](const fs::path& roots) { EXPECT_FALSE(fs::exists(roots / "run")) << "a folder of root's was made"; },
         [](const fs::path& home) { return home / "link" / "run"; }},
        {"the user's temporary folder in the home, with no runtime folder named",
         [](const fs::path& config, const fs::path&) { fs::create_directory(config.parent_path() / "tmp"); },
         [](const fs::path&) {}, {}, [](const fs::path& home) { return home / "tmp"; }},
    };
    const passwd* own = ::getpwuid(::geteuid());
    ASSERT_NE(own, nullptr);
    const QString ownConfig = QString::fromLocal8Bit(own->pw_dir) + QStringLiteral("/.config/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = MakeFolder("foreign-home", 0755, false);
        const fs::path runtime = MakeFolder("foreign-run", 0700, false);
        const fs::path roots = MakeFolder("roots", 0755, false);
        ASSERT_FALSE(home.empty() || runtime.empty() || roots.empty());
        const fs::path config = home / ".config";
        fs::create_directories(config / "voxa218k");
        Put(config / "voxa218k" / "voxa218k.ini", "[DspMcu]\nLanguage=English\n");
        Put(config / "voxa218k" / "voxa218k.ini.lck", "");
        c.plant(config, roots);
        GiveToOtherUser(home.string());
        GiveToOtherUser(runtime.string());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
        for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) env.remove(QString::fromLatin1(name));
        if (c.temporary) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(c.temporary(home).string()));
        } else {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       QString::fromStdString((c.runtime ? c.runtime(home) : runtime).string()));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VOXA_DRIVE"), QStringLiteral("load-dialog;firmware-dialog;qt-state"));
        Started program(QStringLiteral(VOXA_DRIVEN), {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(port)},
                        env, QString::fromStdString(roots.string()));
        ASSERT_TRUE(program.Process().waitForFinished(std::chrono::milliseconds(StartedPatience).count()));
        const QString out = QString::fromUtf8(program.Process().readAllStandardOutput());
        const QString errors = QString::fromUtf8(program.Process().readAllStandardError());
        EXPECT_EQ(program.Process().exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("done load-dialog")) && out.contains(QStringLiteral("done firmware-dialog")))
            << out.toStdString() << errors.toStdString();

        for (const char* format : {"native", "ini"}) {
            const QString line = QStringLiteral("qt-state %1 %2").arg(QString::fromLatin1(format), ownConfig);
            EXPECT_TRUE(out.contains(line)) << format << " settings not in root's own config folder:\n" << out.toStdString();
        }
        c.check(roots);
        EXPECT_EQ(NotTheUsers(home), "");
        EXPECT_EQ(NotTheUsers(runtime), "");
        fs::remove_all(home);
        fs::remove_all(runtime);
        fs::remove_all(roots);
    }
    devsim.Stop();
}

}  // namespace
