// The preset-file roads of the running program against the simulated device, driven through the
// real buttons, menu and dialogs: a locked file read with the device connected puts the file's
// password on the device, a save never replaces a file without asking about the very file it
// writes, and the dialogs open in a folder that exists with no name typed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/link_state.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "presets/folder_kinds.h"
#include "presets/ui/preset_driving.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reply the rig's message-box stub gives to the replace question when a test sets
// `rig.Dialogs().answer` to it.
constexpr int IdYes = 6;
constexpr int IdNo = 7;

// Gives back an empty vector when the file cannot be opened, so a missing file compares equal to
// an empty one.
Bytes ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

// A failed open or short write records a fatal failure and returns from this helper only. The
// caller carries on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Each test gets its own temporary folder, which is removed with the fixture, so files from one
// test never meet another.
class PresetFileRoads : public ::testing::Test, protected WithControlsApp {
protected:
    static PresetViewCommands& Presets(AppRig& rig) { return PresetsOf(rig); }
    // Pumps events until the rig reports the link connected. It returns false when PumpUntil gives
    // up, so callers wrap it in ASSERT_TRUE.
    static bool Settled(AppRig& rig) { return rig.PumpUntil([&] { return rig.Connected(); }); }
    // Six bytes from PasswordOffset of a device image. The image must hold at least PasswordOffset
    // + 6 bytes. Six matches the six-character password the lock test types.
    static Bytes Password(const Bytes& image)
    {
        return Bytes(image.begin() + PasswordOffset, image.begin() + PasswordOffset + 6);
    }

    QTemporaryDir dir_;
};

// ---- a locked file read with the device connected

struct LockedFileCase {
    // Used both by PrintTo and by the instantiation's name lambda, so it must be a valid test-name
    // suffix.
    const char* name;
    // The preset-file menu command that saves the file, sent through MenuCommand with button 8801.
    unsigned save;
    // The menu command that reads the same file back in the later session.
    unsigned read;
    const char* file;
};
// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const LockedFileCase& c, std::ostream* os) { *os << c.name; }

class LockedFileRead : public PresetFileRoads, public ::testing::WithParamInterface<LockedFileCase> {};

TEST_P(LockedFileRead, PutsTheFilesPasswordOnTheDevice)
{
    ASSERT_TRUE(dir_.isValid());
    // Kept as std::string because the fileChooser hook hands the path back in that form.
    const std::string path = dir_.filePath(QString::fromLatin1(GetParam().file)).toStdString();
    const std::string password = "Pw4x7Q";
    {
        // One session locks the device, saves the locked file and unlocks again.
        AppRig rig;
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        // Replaces the file dialog: the hook ignores its arguments, picks the temporary file and
        // reports a choice.
        Presets(rig).fileChooser = [&](int, bool, const std::string&, const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        ASSERT_TRUE(LockButton(rig, password));
        ASSERT_TRUE(Settled(rig));
        ASSERT_EQ(StateFlags[StateDataLockOn], 1);
        MenuCommand(rig, 8801, GetParam().save);
        // Waits for both the written file and the link coming back, so the unlock below does not
        // start mid-transfer.
        ASSERT_TRUE(rig.PumpUntil([&] { return QFile::exists(QString::fromStdString(path)) && rig.Connected(); }));
        ASSERT_TRUE(LockButton(rig, password));
        ASSERT_TRUE(Settled(rig));
        // After unlocking, the marker is back to the value the test checks again at the very end.
        ASSERT_EQ(rig.device.Image(0)[LockMarkerOffset], 0x20);
    }
    // A later session, its password not yet known, reads that file with the device connected.
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.Connect());
    // The new session starts with no stored password, so any password found later can only have
    // come from the file or the device.
    ASSERT_EQ(LockPassword.Get(), "");
    Presets(rig).fileChooser = [&](int, bool, const std::string&, const std::string&, std::string& chosen) {
        chosen = path;
        return true;
    };
    MenuCommand(rig, 8801, GetParam().read);
    ASSERT_TRUE(Settled(rig));
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    Bytes scrambled;
    // Each character XORed with 0x83. For example, 'P' (0x50) becomes 0xD3. The device is expected
    // to hold these six bytes.
    for (char c : password) scrambled.push_back(static_cast<std::uint8_t>(c ^ 0x83));
    const Bytes onDevice = rig.device.Image(0);
    EXPECT_EQ(onDevice[LockMarkerOffset], 0x21);
    EXPECT_EQ(Password(onDevice), scrambled) << "the device holds the file's password";

    // The next connection reads the password back and the file's password unlocks.
    Click(rig.View().Button(1413));
    // The link closes when the pause after the press is over.
    rig.timers->Advance(ConnectionManager::DisconnectPauseMs);
    // Pressing 1413 starts the disconnect. The link only closes once the advanced timer pause has
    // run out, so this waits for both flags.
    ASSERT_TRUE(rig.PumpUntil([] { return DeviceConnected == 0 && LinkType == LinkNone; }));
    // Clearing the stored password means the check after reconnecting proves it was read back from
    // the device, not left over.
    LockPassword.Set("");
    Click(rig.View().Button(1413));
    ASSERT_TRUE(Settled(rig));
    EXPECT_EQ(LockPassword.Get(), password);
    // The box count before the unlock. An equal count afterwards shows the file's password was
    // accepted without any message.
    const std::size_t boxes = rig.boxes.size();
    ASSERT_TRUE(LockButton(rig, password));
    ASSERT_TRUE(Settled(rig));
    EXPECT_EQ(rig.boxes.size(), boxes) << rig.boxes.back().text;
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(rig.device.Image(0)[LockMarkerOffset], 0x20);
}

// Produces test names ending in /Single and /Complete, one for each file kind.
INSTANTIATE_TEST_SUITE_P(Files, LockedFileRead,
                         ::testing::Values(LockedFileCase{"Single", 725, 723, "Locked.qpjs"},
                                           LockedFileCase{"Complete", 726, 724, "Locked.qpja"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the save dialogs

struct SaveRoad {
    const char* name;
    // Appended to whatever name is typed, even one that already holds a dot.
    const char* extension;
    // The folder setting written to the temporary folder, so the dialog opens there.
    int kind;
    // Returns 1 when a file was chosen and 0 when the dialog was cancelled. The boolean road is
    // mapped to the same numbers.
    std::function<int(PresetViewCommands&)> run;
};
void PrintTo(const SaveRoad& r, std::ostream* os) { *os << r.name; }

class SaveDialogs : public PresetFileRoads, public ::testing::WithParamInterface<SaveRoad> {};

TEST_P(SaveDialogs, AskBeforeReplacingTheFileTheyWrite)
{
    ASSERT_TRUE(dir_.isValid());
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    const SaveRoad& road = GetParam();
    rig.Settings().WriteFolder(road.kind, dir_.path().toStdString());
    const QString existing = dir_.filePath(QStringLiteral("Club.") + QString::fromLatin1(road.extension));
    const QByteArray before("kept until the user says so");
    WriteFile(existing, before);

    // "Club.v2" checks that a typed dot does not stop the extension being added: the target
    // becomes "Club.v2.<extension>".
    for (const char* typed : {"Club", "Club.v2"}) {
        SCOPED_TRACE(typed);
        // The name the road writes: the typed one with the road's extension.
        const QString target = dir_.filePath(QString::fromLatin1(typed) + QStringLiteral(".") + QString::fromLatin1(road.extension));
        // Makes sure each typed name faces an existing file, so the replace question must come up.
        if (!QFile::exists(target)) WriteFile(target, before);
        const std::string targetName = QFileInfo(target).fileName().toStdString();
        // No: the dialog stays open and the file stays; the user then cancels.
        rig.boxes.clear();
        rig.Dialogs().answer = IdNo;
        bool stayed = false;
        WhenModalOpens([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return static_cast<QDialog*>(w)->reject();
            TypeNameAndSave(d, QString::fromLatin1(typed));
            // Read right after pressing Save. After a No the dialog must still be showing; the
            // reject then cancels, so the road returns 0.
            stayed = d->isVisible();
            d->reject();
        });
        EXPECT_EQ(road.run(Presets(rig)), 0);
        EXPECT_TRUE(stayed);
        ASSERT_EQ(rig.boxes.size(), 1u);
        EXPECT_EQ(rig.boxes[0].text, targetName + " already exists.\nDo you want to replace it?");
        // Only the low four bits of the style are compared, so any other flags the question
        // carries do not matter.
        EXPECT_EQ(rig.boxes[0].style & 0xF, 4u) << "Yes and No";
        EXPECT_EQ(ReadFile(target), Bytes(before.begin(), before.end()));

        // Yes: the file is replaced.
        rig.boxes.clear();
        rig.Dialogs().answer = IdYes;
        WhenModalOpens([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return static_cast<QDialog*>(w)->reject();
            TypeNameAndSave(d, QString::fromLatin1(typed));
        });
        // For the complete road the test checks the recorded path, not the file's bytes. The other
        // roads must have rewritten the file.
        if (road.kind == FolderCompleteFiles) {
            EXPECT_EQ(road.run(Presets(rig)), 1);
            EXPECT_EQ(PresetFilePathA.Get(), target.toStdString());
        } else {
            EXPECT_EQ(road.run(Presets(rig)), 1);
            EXPECT_NE(ReadFile(target), Bytes(before.begin(), before.end()));
        }
        // Exactly one question for each save, even when the answer is Yes.
        EXPECT_EQ(rig.boxes.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SaveDialogs,
    ::testing::Values(SaveRoad{"Single", "qpjs", FolderSingleFiles, [](PresetViewCommands& p) { return p.OnSavePresetFile(); }},
                      SaveRoad{"AllPresets", "qpja", FolderCompleteFiles,
                               [](PresetViewCommands& p) { return p.ChooseAllPresetsFile() ? 1 : 0; }},
                      SaveRoad{"OutputMap", "jssh", FolderOutputMaps,
                               [](PresetViewCommands& p) { return p.Commands().SaveOutputMapFile(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetFileRoads, ANewFileNeedsNoQuestion)
{
    ASSERT_TRUE(dir_.isValid());
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.Settings().WriteFolder(FolderSingleFiles, dir_.path().toStdString());
    WhenModalOpens([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return static_cast<QDialog*>(w)->reject();
        TypeNameAndSave(d, QStringLiteral("Club"));
    });
    EXPECT_EQ(Presets(rig).OnSavePresetFile(), 1);
    EXPECT_TRUE(rig.boxes.empty());
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Club.qpjs"))));
}

// ---- a profile whose documents folder is missing

TEST_F(PresetFileRoads, DialogsOpenInAnExistingFolderWithNoName)
{
    ASSERT_TRUE(dir_.isValid());
    // Only "home" is created. The documents folder below it never exists.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("home")));
    const QString home = dir_.filePath(QStringLiteral("home"));
    AppRig::Options options;
    options.documentsFolder = (home + QStringLiteral("/Documents")).toStdString();
    AppRig rig(options);
    ASSERT_TRUE(rig.Start());
    const struct {
        const char* name;
        std::function<int(PresetViewCommands&)> run;
    } roads[] = {{"single save", [](PresetViewCommands& p) { return p.OnSavePresetFile(); }},
                 {"single read", [](PresetViewCommands& p) { return p.OnReadPresetFile(); }},
                 {"complete save", [](PresetViewCommands& p) { return p.ChooseAllPresetsFile() ? 1 : 0; }},
                 {"complete read", [](PresetViewCommands& p) { return p.OnReadAllPresetsFile(); }}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        std::string folder, name;
        bool stayed = false;
        WhenModalOpens([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return static_cast<QDialog*>(w)->reject();
            folder = d->directory().absolutePath().toStdString();
            // "?" when the name field cannot be found, so the empty-name check fails visibly.
            name = NameEdit(d) ? NameEdit(d)->text().toStdString() : "?";
            // Accepting at once takes no file.
            TypeNameAndSave(d, QString());
            stayed = d->isVisible();
            d->reject();
        });
        EXPECT_EQ(road.run(Presets(rig)), 0);
        EXPECT_EQ(folder, home.toStdString());
        EXPECT_EQ(name, "");
        EXPECT_TRUE(stayed);
    }
    // No file named after the missing documents folder may appear in its parent.
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Documents.qpjs")));
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Documents.qpja")));
}

}  // namespace
