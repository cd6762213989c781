// Journeys e, f, g and k: the preset side as a user drives it. A single and a complete file saved,
// values changed, each file read back; memory 2 stored, memory 5 recalled, then edited; the data
// lock across a reconnection, then a locked complete file read with the device connected and
// unlocked with the file's password after a reconnect; the factory reset's default data. The
// oracle runs after every step.
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <string>
#include <vector>

#include "controls/ch_en_edit.h"
#include "input/mix_in_put_com.h"
#include "link/connection.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_tile_strip.h"
#include "presets/folder_kinds.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/preset_driving.h"
#include "presets/ui/save_dlg.h"
#include "protocol/device_frame.h"
#include "shell/gain_dlg.h"
#include "support/device_oracle.h"
#include "support/ui/journey.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t LockXor = 0x83;
// The bytes of each input row that a preset file carries.
constexpr int FileInputBytes = 112;


std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " and " + std::to_string(b[i]);
    return "";
}

// The parts of live data that a preset file carries.
Bytes FileRows(const Bytes& image)
{
    Bytes rows;
    for (int r = 0; r < InputRowCount; ++r)
        rows.insert(rows.end(), image.begin() + InputRowStart(r), image.begin() + InputRowStart(r) + FileInputBytes);
    rows.insert(rows.end(), image.begin() + OutputRowOffset, image.end());
    return rows;
}

class PresetJourney : public Journey {
protected:
    // After the program has read or written the six presets whole.
    static OracleScope WholePresets()
    {
        OracleScope scope;
        scope.presets = OracleScope::Presets::Whole;
        return scope;
    }
    // After a save or a store has put the model into the live image: an input row's name is then
    // the model's own, while the device keeps its own until a row send carries the name.
    static OracleScope InputNamesOwn(bool whole = false)
    {
        OracleScope scope = whole ? WholePresets() : OracleScope{};
        scope.skip = [](int slot, int offset) {
            if (slot != 0 || offset < InputRowOffset || offset >= OutputRowOffset) return false;
            return (offset - InputRowOffset) % InputRowSize >= ItemInputName * ItemSize;
        };
        return scope;
    }
    void Configure(AppRig::Options& options) override
    {
        options.documentsFolder = dir_.filePath(QStringLiteral("Documents")).toStdString();
    }
    void Prepare(devsim::SimDevice& device) override
    {
        // The high-level source: the mixer's first rows take edits.
        std::array<std::uint8_t, 8> input = device.Row(SysInputRow);
        input[0] = 1;
        device.SetRow(SysInputRow, input);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Journey::SetUp();
        if (HasFatalFailure()) return;
        for (int kind : {FolderSingleFiles, FolderCompleteFiles}) rig->Settings().WriteFolder(kind, dir_.path().toStdString());
    }

    QString File(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // A preset-file menu entry whose file dialog is answered with `name`.
    void FileCommand(unsigned command, const char* name)
    {
        WhenFileDialogOpens(QString::fromLatin1(name));
        MenuCommand(*rig, 8801, command);
    }

    // Values a user changes: the input level a step down, and on channel 3 mixer row 1 stepped
    // `steps` times.
    void ChangeValues(int steps)
    {
        Click(rig->GainPanel()->StepDownButton());
        auto* mix = dynamic_cast<CMixInPutCom*>(&View().Mix());
        ASSERT_NE(mix, nullptr);
        if (!mix->isVisible()) Click(View().Button(2823));
        Click(static_cast<OutputTileStrip&>(View().Tiles()).Tile(2)->ChannelButton());
        ASSERT_EQ(SelectedOutputChannel, 2);
        CKTV_OutData& out = *View().Model().GetOutput(2);
        const int before = out.GetMixLevel(1);
        for (int i = 0; i < steps; ++i) Click(before > 50 ? mix->Minus(1) : mix->Plus(1));
        ASSERT_NE(out.GetMixLevel(1), before) << "the mixer row moved";
    }

    Bytes DeviceRows() { return FileRows(rig->device.Image(0)); }

    // The LINK button twice: the link closes, then opens and reads everything again.
    void Reconnect()
    {
        Click(View().Button(1413));
        // The link closes when the pause after the press is over.
        rig->timers->Advance(ConnectionManager::DisconnectPauseMs);
        ASSERT_TRUE(rig->PumpUntil([] { return DeviceConnected == 0 && LinkType == LinkNone; }));
        Click(View().Button(1413));
        ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
    }

    // While locked the device keeps the live output rows XORed, all but the marker and the link
    // byte: the oracle compares them unscrambled here.
    static OracleScope LockedScope()
    {
        OracleScope scope;
        scope.skip = [](int slot, int offset) { return slot == 0 && offset >= OutputRowOffset; };
        return scope;
    }
    std::string LockedRowsDifference()
    {
        const Bytes device = rig->device.Image(0);
        for (int at = OutputRowOffset; at < ImageSize; ++at) {
            const bool plain = at == LockMarkerOffset || at == LrLinkFlagOffset;
            const std::uint8_t held = plain ? device[std::size_t(at)] : std::uint8_t(device[std::size_t(at)] ^ LockXor);
            if (held != LiveParameterImage[at])
                return "live image byte " + std::to_string(at) + ": program " + std::to_string(LiveParameterImage[at]) +
                       ", device " + std::to_string(held);
        }
        return "";
    }
    ::testing::AssertionResult SettledLocked(const std::string& step)
    {
        ::testing::AssertionResult settled = Settled(step, LockedScope());
        if (!settled) return settled;
        const std::string rows = LockedRowsDifference();
        if (rows.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after \"" << step << "\": " << rows;
    }

    QTemporaryDir dir_;
};

// e) a single file and a complete file saved, values changed, each file read back.
TEST_P(PresetJourney, FilesSavedAndReadBack)
{
    FileCommand(725, "Evening");
    ASSERT_TRUE(Settled("single file saved", InputNamesOwn()));
    ASSERT_TRUE(QFile::exists(File("Evening.qpjs")));
    FileCommand(726, "Evening all");
    ASSERT_TRUE(rig->PumpUntil([&] { return QFile::exists(File("Evening all.qpja")); }));
    ASSERT_TRUE(Settled("complete file saved", InputNamesOwn(true)));
    const Bytes saved = DeviceRows();

    ChangeValues(3);
    ASSERT_TRUE(Settled("values changed", InputNamesOwn(true)));
    EXPECT_NE(FirstDifference(DeviceRows(), saved), "");
    FileCommand(723, "Evening.qpjs");
    ASSERT_TRUE(Settled("single file read"));
    EXPECT_EQ(FirstDifference(DeviceRows(), saved), "");

    ChangeValues(5);
    ASSERT_TRUE(Settled("values changed again"));
    FileCommand(724, "Evening all.qpja");
    ASSERT_TRUE(Settled("complete file read", WholePresets()));
    EXPECT_EQ(FirstDifference(DeviceRows(), saved), "");
}

// f) the live data stored into memory 2, memory 5 recalled, then edited.
TEST_P(PresetJourney, MemoriesStoredRecalledAndEdited)
{
    WhenModalOpens([](QWidget* w) {
        auto* memory = dynamic_cast<CLoadSaveDlg*>(w);
        if (!memory) return static_cast<QDialog*>(w)->reject();
        WhenModalOpens([](QWidget* n) {
            auto* names = dynamic_cast<CSaveDlg*>(n);
            if (!names) return static_cast<QDialog*>(n)->reject();
            names->Edit()->selectAll();
            QTest::keyClicks(names->Edit(), QStringLiteral("Stage two"));
            QTest::mouseClick(names->OkButton(), Qt::LeftButton);
        });
        ::Click(memory->MemoryButton(2));
        ::Click(memory->CloseButton());
    });
    Click(View().Button(4704));
    ASSERT_TRUE(Settled("stored into memory 2", InputNamesOwn()));
    EXPECT_EQ(rig->device.CurrentPreset(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig->device.Image(2).data())), "Stage two");
    EXPECT_EQ(FirstDifference(FileRows(rig->device.Image(2)), DeviceRows()), "");

    const Bytes five = rig->device.Image(5);
    WhenModalOpens([](QWidget* w) {
        auto* memory = dynamic_cast<CLoadSaveDlg*>(w);
        if (!memory) return static_cast<QDialog*>(w)->reject();
        ::Click(memory->MemoryButton(5));
        ::Click(memory->CloseButton());
    });
    Click(View().Button(4703));
    ASSERT_TRUE(Settled("memory 5 recalled"));
    EXPECT_EQ(rig->device.CurrentPreset(), 5);
    EXPECT_EQ(FirstDifference(DeviceRows(), FileRows(five)), "");

    ChangeValues(2);
    ASSERT_TRUE(Settled("edited after the recall"));
}

// g) the lock across a reconnection; then a locked complete file read with the device connected,
// a reconnection, and the file's password unlocks.
TEST_P(PresetJourney, LockReconnectUnlockAndALockedFile)
{
    ASSERT_TRUE(LockButton(*rig, "Gg1234"));
    ASSERT_TRUE(SettledLocked("locked"));
    Reconnect();
    ASSERT_TRUE(SettledLocked("reconnected while locked"));
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(LockPassword.Get(), "Gg1234");
    ASSERT_TRUE(LockButton(*rig, "Gg1234"));
    ASSERT_TRUE(Settled("unlocked"));
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);

    ASSERT_TRUE(LockButton(*rig, "Hh5678"));
    ASSERT_TRUE(SettledLocked("locked again"));
    FileCommand(726, "Locked");
    ASSERT_TRUE(rig->PumpUntil([&] { return QFile::exists(File("Locked.qpja")); }));
    ASSERT_TRUE(Settled("locked complete file saved", LockedScope()));
    ASSERT_TRUE(LockButton(*rig, "Hh5678"));
    ASSERT_TRUE(Settled("unlocked again"));
    // Another password comes and goes before the file is taken back.
    ASSERT_TRUE(LockButton(*rig, "Jj9012"));
    ASSERT_TRUE(LockButton(*rig, "Jj9012"));
    ASSERT_TRUE(Settled("another password come and gone"));

    FileCommand(724, "Locked.qpja");
    ASSERT_TRUE(SettledLocked("locked file read"));
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    Reconnect();
    ASSERT_TRUE(SettledLocked("reconnected after the file"));
    EXPECT_EQ(LockPassword.Get(), "Hh5678");
    const std::size_t boxes = rig->boxes.size();
    ASSERT_TRUE(LockButton(*rig, "Hh5678"));
    ASSERT_TRUE(Settled("unlocked with the file's password"));
    EXPECT_EQ(rig->boxes.size(), boxes) << rig->boxes.back().text;
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(rig->device.Image(0)[LockMarkerOffset], 0x20);
}

// k) the factory reset: the default data written into the documents folder, read and sent.
TEST_P(PresetJourney, FactoryResetLoadsTheDefaultData)
{
    ChangeValues(4);
    ASSERT_TRUE(Settled("values changed"));
    MenuCommand(*rig, 8802, 32775);
    rig->timers->Advance(1000);
    ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Documents/VOXT216K_Default_Data_202303.qpra"))));
    ASSERT_TRUE(Settled("default data loaded", WholePresets()));
}

INSTANTIATE_JOURNEY(PresetJourney);

}  // namespace
