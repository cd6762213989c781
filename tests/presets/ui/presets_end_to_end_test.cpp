// The data lock and the machine-preset memories end to end: the preset side's roads and dialogs
// over the program's own link to the simulated device, on the fake HID bus and on loopback TCP.
// The device keeps what it gets, so a locked image comes back as it was sent.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/ch_en_edit.h"
#include "link/link_state.h"
#include "model/default_image.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "presets/ui/link_preset_port.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/preset_view_commands.h"
#include "presets/ui/save_dlg.h"
#include "presets/ui/unencryption_dlg.h"
#include "protocol/device_frame.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"
#include "support/link_rig.h"
#include "support/ui/controls_support.h"
#include "presets/ui/preset_ui_fakes.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Builds the one-line key a frame is compared by: the command as two hex digits, then slot, data
// class, target and item. For example, Header(0xA1, 4, ClassOutput, 2) gives "A1 s4 c…t2 i0".
// Because the command comes first, the recall test can pick out reads by the prefix "A2".
std::string Header(int cmd, int slot, int dataClass, int target, int item = 0)
{
    char t[48];
    std::snprintf(t, sizeof t, "%02X s%d c%d t%d i%d", cmd, slot, dataClass, target, item);
    return t;
}

// Drops every read of the SysPoll system item, so what is left is only the frames the test's own
// action caused, whatever polling went on meanwhile.
std::vector<std::string> WithoutPolls(const std::vector<std::string>& h)
{
    std::vector<std::string> out;
    for (const auto& s : h)
        if (s != Header(0xA2, 0, ClassSystem, SysPoll)) out.push_back(s);
    return out;
}

// Joins the headers one per line, so a failing EXPECT_EQ prints both sequences in a readable form.
std::string Lines(const std::vector<std::string>& h)
{
    std::string out;
    for (const auto& s : h) out += s + "\n";
    return out;
}

// The output rows as a locked device keeps them: XORed but the marker and the link byte, the
// password from LockPassword.
Bytes LockedRows(const std::uint8_t* live, const std::string& password)
{
    // Works on a copy of the output part only, so offsets 288 to 295 below count from
    // OutputRowOffset and not from the image start.
    Bytes rows(live + OutputRowOffset, live + ImageSize);
    // Every byte is XORed first; the marker and the link byte are then overwritten with plain
    // values.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] ^= 0x83;
    rows[288] = 0x21;
    rows[289] = live[LrLinkFlagOffset];
    // The password takes six bytes. A shorter one is padded with zero before the XOR, so each
    // missing character becomes 0x83. Any characters past the sixth are not stored.
    for (int i = 0; i < 6; ++i) rows[290 + i] = static_cast<std::uint8_t>((i < int(password.size()) ? password[i] : 0) ^ 0x83);
    return rows;
}

// One overload takes a held image and the other the ImageSize bytes at a pointer, such as
// LiveParameterImage. Both return everything from OutputRowOffset to the end.
Bytes OutputRows(const Bytes& image) { return Bytes(image.begin() + OutputRowOffset, image.end()); }
Bytes OutputRows(const std::uint8_t* image) { return Bytes(image + OutputRowOffset, image + ImageSize); }

// Parameterised on the wire, so each test runs once over HID and once over TCP.
class PresetsEndToEnd : public ::testing::TestWithParam<Wire>, protected WithControlsApp {
protected:
    void TearDown() override
    {
        // The message streamed after the assertion is only evaluated on failure, so front() is
        // never called on an empty list.
        EXPECT_TRUE(rig.device.Violations().empty()) << rig.device.Violations().front();
        EXPECT_EQ(rig.device.Counters().badFrames, 0);
        EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
    }
    // Connecting counts only when the rig also settles afterwards.
    bool Connect() { return rig.Connect(GetParam()) && rig.Settle(); }
    // Waits up to ten seconds for TransferBusy to drop to zero, which ends the batch, and then
    // lets the rig settle.
    bool FinishBatch() { return rig.PumpUntil([] { return TransferBusy == 0; }, 10s) && rig.Settle(); }
    bool Reconnect()
    {
        // A full disconnect before connecting again stands for another start of the program that
        // reads the device afresh.
        return rig.Disconnect() && Connect();
    }
    // Answers the password dialog with `typed` (OK) or presses its second button.
    void AnswerPassword(const std::string& typed, bool secondButton = false)
    {
        // The previous runner is destroyed first, so only the new one answers the next modal
        // password dialog.
        runner_.reset();
        // The lambda captures by value because it runs later, while OnDataLockCommand holds the
        // dialog modal.
        runner_ = std::make_unique<ScopedModalRunner>([typed, secondButton](QDialog& d) {
            auto& dialog = static_cast<CUnEncryption&>(d);
            if (secondButton) {
                QTest::mouseClick(dialog.ResetOrCancelButton(), Qt::LeftButton);
            } else {
                dialog.Edit()->setText(QString::fromStdString(typed));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            }
            return dialog.result();
        });
    }

    // Declaration order matters: link is built from rig's queues and presets from view and link,
    // so rig must come first. runner_ is destroyed first.
    LinkRig rig;
    FakeViewOps view;
    LinkPresetPort link{rig.command, rig.transfers};
    PresetViewCommands presets{view, link};
    std::unique_ptr<ScopedModalRunner> runner_;
};

TEST_P(PresetsEndToEnd, ALockedImageTravelsScrambledAndComesBackWhole)
{
    ASSERT_TRUE(Connect());
    LrLinkOn = 1;
    AnswerPassword("Ab3#x9");
    rig.Ui([&] { presets.OnDataLockCommand(); });
    ASSERT_TRUE(FinishBatch());
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    // This snapshot is taken after the batch, so it is the image as sent, with its lock marker
    // set.
    const Bytes sent(LiveParameterImage, LiveParameterImage + ImageSize);
    EXPECT_EQ(sent[LockMarkerOffset], 0x21);
    // The device's output rows must match what LockedRows derives from the live image and the
    // typed password.
    EXPECT_EQ(OutputRows(rig.device.Image(0)), LockedRows(LiveParameterImage, "Ab3#x9"));
    // Input rows go plain.
    const Bytes onDevice = rig.device.Image(0);
    EXPECT_TRUE(std::equal(onDevice.begin() + InputRowOffset, onDevice.begin() + OutputRowOffset, sent.begin() + InputRowOffset));

    // A single item written while locked is XORed too.
    rig.Ui([&] { rig.model.GetOutput(3)->GetBand(5)->SetGainSteps(260); });
    ASSERT_TRUE(rig.Settle());
    // Band 5 of output 3 sits five items past that row's start.
    const int item = OutputRowStart(3) + 5 * ItemSize;
    const Bytes afterEdit = rig.device.Image(0);
    for (int i = 0; i < ItemSize; ++i) EXPECT_EQ(afterEdit[item + i], LiveParameterImage[item + i] ^ 0x83) << i;
    // Taken after the edit, so the reconnect below must bring the edited image back.
    const Bytes locked(LiveParameterImage, LiveParameterImage + ImageSize);

    // Another start of the program reads the locked device: the same image, the names of every
    // output row included, and the password that was typed.
    std::memset(LiveParameterImage + OutputRowOffset, 0x55, OutputRowCount * OutputRowSize);
    StateFlags[StateDataLockOn] = 0;
    LockPassword.Set("");
    ASSERT_TRUE(Reconnect());
    EXPECT_EQ(OutputRows(LiveParameterImage), OutputRows(locked));
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(LockPassword.Get(), "Ab3#x9");

    // A wrong password changes nothing and sends nothing.
    view.lockShown = true;
    // The log length marks where this step's frames begin; Headers(from) returns only the later
    // ones.
    const std::size_t from = rig.device.Log().size();
    AnswerPassword("Ab3#x8");
    rig.Ui([&] { presets.OnDataLockCommand(); });
    ASSERT_TRUE(rig.Settle());
    EXPECT_TRUE(WithoutPolls(rig.Headers(from)).empty());
    EXPECT_EQ(view.boxes.back().text, "Password and enter the password to encrypt the file does not match!");
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);

    // The typed password unlocks: the rows go plain, marked open.
    AnswerPassword("Ab3#x9");
    rig.Ui([&] { presets.OnDataLockCommand(); });
    ASSERT_TRUE(FinishBatch());
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(StateFlags[StateLockOpened], 1);
    // 0x20 here, where a locked image carries 0x21.
    EXPECT_EQ(rig.device.Image(0)[LockMarkerOffset], 0x20);
    EXPECT_EQ(OutputRows(rig.device.Image(0)), OutputRows(LiveParameterImage));
    // After unlocking, the device and the model must agree again.
    EXPECT_TRUE(rig.DeviceDiffersFromModel(true).empty());
}

TEST_P(PresetsEndToEnd, AResetPutsTheDefaultRowsOnTheDevice)
{
    ASSERT_TRUE(Connect());
    // Locks with a password first, so the reset below has a lock to clear.
    AnswerPassword("Zz9!Zz");
    rig.Ui([&] { presets.OnDataLockCommand(); });
    ASSERT_TRUE(FinishBatch());
    view.lockShown = true;
    const std::size_t from = rig.device.Log().size();
    // Presses the dialog's second button instead of typing a password.
    AnswerPassword("", true);
    rig.Ui([&] { presets.OnDataLockCommand(); });
    ASSERT_TRUE(FinishBatch());
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    // The reset leaves the stored password as it was.
    EXPECT_EQ(LockPassword.Get(), "Zz9!Zz");
    const Bytes device = rig.device.Image(0);
    for (int j = 0; j < OutputRowCount; ++j)
        EXPECT_TRUE(std::equal(DefaultOutputRows[j].begin(), DefaultOutputRows[j].end(), device.begin() + OutputRowStart(j))) << j;
    // The live image was sent as loaded: the master output muted around it.
    const std::vector<std::string> sent = WithoutPolls(rig.Headers(from));
    ASSERT_FALSE(sent.empty());
    // The first and the last frame both write the SysLevelRow system item, so the live image goes
    // out between the mute and the unmute.
    EXPECT_EQ(sent.front(), Header(0xA1, 0, ClassSystem, SysLevelRow));
    EXPECT_EQ(sent.back(), Header(0xA1, 0, ClassSystem, SysLevelRow));
}

// ---- machine presets through the memory dialog

class MemoryDialogDriver {
public:
    // Clicks memory button k when the memory dialog runs, and types `name` into the name dialog.
    MemoryDialogDriver(int k, std::string name, bool right = false)
        : runner_([k, name, right](QDialog& d) {
              // One runner serves both dialogs in turn. The memory dialog is recognised by
              // dynamic_cast, and any other dialog is treated as the name dialog.
              if (auto* memory = dynamic_cast<CLoadSaveDlg*>(&d)) {
                  memory->show();
                  // A right click is pressed and released separately, then events are processed so
                  // its handling has run before the caption is read.
                  if (right) {
                      QTest::mousePress(memory->MemoryButton(k), Qt::RightButton);
                      QTest::mouseRelease(memory->MemoryButton(k), Qt::RightButton);
                      ProcessEvents();
                  } else {
                      QTest::mouseClick(memory->MemoryButton(k), Qt::LeftButton);
                  }
                  // After the click it records button k's caption and the check state of buttons 1
                  // to 6 into checks[0] to checks[5].
                  captions.assign(1, memory->MemoryButton(k)->text().toStdString());
                  for (int i = 1; i <= 6; ++i) checks[i - 1] = memory->MemoryButton(i)->GetCheck();
                  memory->OnOK();
                  return IDOK;
              }
              auto& names = static_cast<CSaveDlg&>(d);
              // offered keeps the name the dialog proposes before it is overwritten.
              offered = names.Edit()->text().toStdString();
              names.Edit()->setText(QString::fromStdString(name));
              QTest::mouseClick(names.OkButton(), Qt::LeftButton);
              return names.result();
          })
    {
    }
    // The results are static because the lambda captures nothing of the driver. They outlive the
    // driver's block, and each use overwrites them.
    static inline std::vector<std::string> captions;
    static inline std::array<bool, 6> checks{};
    static inline std::string offered;

private:
    // The runner lives only as long as the driver, so the tests scope each driver in a block that
    // ends before the batch is awaited.
    ScopedModalRunner runner_;
};

TEST_P(PresetsEndToEnd, StoringToASlotWritesTheLiveImageAndNamesIt)
{
    ASSERT_TRUE(Connect());
    // The delay change makes the stored slot checkable: it must read 77 at output 2's Delay
    // offset.
    rig.Ui([&] { rig.model.GetOutput(2)->SetDelay(77); });
    ASSERT_TRUE(rig.Settle());
    const std::size_t from = rig.device.Log().size();
    {
        MemoryDialogDriver driver(4, "Stage night");
        rig.Ui([&] { presets.OnStoreMemory(); });
    }
    ASSERT_TRUE(FinishBatch());
    // Expected order: preset select, the name into slot 4, the speaker types, the name and current
    // preset at slot 0. Then come four music rows and twelve output rows into slot 4, and a
    // closing preset select.
    std::vector<std::string> expected = {Header(0xA1, 0, 9, SysPresetSelect), Header(0xA1, 4, 9, SysPresetName),
                                         Header(0xA1, 0, 9, SysSpeakerTypes1), Header(0xA1, 0, 9, SysSpeakerTypes2),
                                         Header(0xA1, 0, 9, SysPresetName), Header(0xA1, 0, 9, SysCurrentPreset)};
    for (int r = 0; r < 4; ++r) expected.push_back(Header(0xA1, 4, ClassMusic, r));
    for (int c = 0; c < 12; ++c) expected.push_back(Header(0xA1, 4, ClassOutput, c));
    expected.push_back(Header(0xA1, 0, 9, SysPresetSelect));
    const std::vector<std::string> sent = WithoutPolls(rig.Headers(from));
    // Only the first expected.size() frames are compared; more may follow.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(Lines(std::vector<std::string>(sent.begin(), sent.begin() + expected.size())), Lines(expected));

    const Bytes slot = rig.device.Image(4);
    // The slot's name is the NUL-terminated text at the start of its image.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data())), "Stage night");
    EXPECT_TRUE(std::equal(slot.begin() + InputRowOffset, slot.end(), LiveParameterImage + InputRowOffset));
    EXPECT_EQ(ReadI16(slot.data() + OutputRowStart(2) + OutRow::Delay), 77);
    EXPECT_EQ(rig.device.CurrentPreset(), 4);
    // Slot 4's copy sits at index 3 of PresetImages, so the copies count from slot 1.
    EXPECT_EQ(FieldToString(PresetImages + 3 * ImageSize, 16), "Stage night");
    EXPECT_EQ(MemoryDialogDriver::captions, std::vector<std::string>{"Stage night"});
    // checks[3] is memory button 4.
    EXPECT_TRUE(MemoryDialogDriver::checks[3]);
    EXPECT_EQ(view.display, "Stage night");
}

TEST_P(PresetsEndToEnd, RecallingASlotReadsItsSixteenRowsIntoTheLiveData)
{
    // Slot 2 is built from slot 0 with every 97th byte from InputRowOffset flipped by 0x11, an
    // open lock marker and the name "Club". After the recall the live data must equal it.
    Bytes preset = rig.device.Image(0);
    for (int i = InputRowOffset; i < ImageSize; i += 97) preset[static_cast<std::size_t>(i)] ^= 0x11;
    preset[OutputRowStart(0) + OutRow::LockMarker] = 0x20;
    // The copied NUL ends the name field.
    std::memcpy(preset.data(), "Club\0", 5);
    rig.device.SetImage(2, preset);
    ASSERT_TRUE(Connect());
    const std::size_t from = rig.device.Log().size();
    // The counter is sampled before the recall, so the wait below sees it rise.
    const int loaded = rig.shown.rowsLoaded.load();
    {
        MemoryDialogDriver driver(2, "");
        rig.Ui([&] { presets.OnRecallMemory(); });
        // The mark moves at once, before any answer.
        EXPECT_TRUE(MemoryDialogDriver::checks[1]);
    }
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.shown.rowsLoaded.load() > loaded; }, 10s));
    ASSERT_TRUE(FinishBatch());
    std::vector<std::string> reads;
    for (const std::string& h : WithoutPolls(rig.Headers(from)))
        if (h.rfind("A2", 0) == 0) reads.push_back(h);
    std::vector<std::string> expected;
    for (int r = 0; r < 4; ++r) expected.push_back(Header(0xA2, 2, ClassMusic, r));
    for (int c = 0; c < 12; ++c) expected.push_back(Header(0xA2, 2, ClassOutput, c));
    EXPECT_EQ(Lines(reads), Lines(expected));
    EXPECT_TRUE(std::equal(preset.begin() + InputRowOffset, preset.end(), LiveParameterImage + InputRowOffset));
    EXPECT_EQ(FieldToString(LiveParameterImage, 16), "Club");
    EXPECT_EQ(rig.device.CurrentPreset(), 2);
}

TEST_P(PresetsEndToEnd, DeletingTheCurrentPresetEmptiesItsNameAndEndsIt)
{
    ASSERT_TRUE(Connect());
    {
        MemoryDialogDriver driver(5, "Temp");
        rig.Ui([&] { presets.OnStoreMemory(); });
    }
    ASSERT_TRUE(FinishBatch());
    ASSERT_EQ(rig.device.CurrentPreset(), 5);
    // The delete confirmation will be answered yes.
    view.answerYes = true;
    {
        // A right click on button 5 asks to delete that slot.
        MemoryDialogDriver driver(5, "", true);
        rig.Ui([&] { presets.OnRecallMemory(); });
    }
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(view.boxes.back(), (Shown{"Are you delete No.5 preset?", -3}));
    // Once emptied, the button shows its default caption and loses its mark.
    EXPECT_EQ(MemoryDialogDriver::captions, std::vector<std::string>{"Memory5"});
    EXPECT_FALSE(MemoryDialogDriver::checks[4]);
    const Bytes slot = rig.device.Image(5);
    // All sixteen bytes of the name field are zero.
    EXPECT_EQ(std::count(slot.begin(), slot.begin() + 16, 0), 16);
    EXPECT_EQ(rig.device.CurrentPreset(), 0);
    // The live data then carry the name "Custom".
    EXPECT_EQ(FieldToString(rig.device.Image(0).data(), 16), "Custom");
}

TEST_P(PresetsEndToEnd, RefusedNamesSendNothing)
{
    ASSERT_TRUE(Connect());
    // A 14-letter name in the third copy; typing its first 13 letters is refused as the same name.
    std::memcpy(PresetImages + 2 * ImageSize, "ABCDEFGHIJKLMN\0", 15);
    const struct {
        const char* typed;
        Shown box;
    } cases[] = {{"", {"请输入场景名!", 2000}},
                 {"   ", {"The machine preset name can not be all spaces!", -3}},
                 {"ABCDEFGHIJKLM", {"Have been the same machine preset name!", -3}}};
    for (const auto& c : cases) {
        // Each case measures from the current log length, so only its own frames are checked.
        const std::size_t from = rig.device.Log().size();
        {
            MemoryDialogDriver driver(1, c.typed);
            rig.Ui([&] { presets.OnStoreMemory(); });
        }
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(view.boxes.back(), c.box) << c.typed;
        EXPECT_TRUE(WithoutPolls(rig.Headers(from)).empty()) << c.typed;
    }
}

TEST_P(PresetsEndToEnd, TheSlotEchoCarriesTheLastReadSlot)
{
    ASSERT_TRUE(Connect());
    for (int slot : {0, 3}) {
        // The echo's first payload byte carries StateLastReadSlot, followed by seven zero bytes,
        // and the frame goes to slot 0.
        StateFlags[StateLastReadSlot] = slot;
        const std::size_t from = rig.device.Log().size();
        rig.Ui([&] { presets.QueueSystemItem98(); });
        ASSERT_TRUE(rig.Settle());
        const std::vector<devsim::SimFrame> log = rig.device.Log();
        // Finds the first frame after `from` that targets SysSlotEcho in the system class.
        auto echo = std::find_if(log.begin() + static_cast<long>(from), log.end(),
                                 [](const devsim::SimFrame& f) { return f.dataClass == ClassSystem && f.target == SysSlotEcho; });
        ASSERT_NE(echo, log.end());
        EXPECT_EQ(echo->command, 0xA1);
        EXPECT_EQ(echo->slot, 0);
        EXPECT_EQ(echo->payload, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(slot), 0, 0, 0, 0, 0, 0, 0}));
    }
    // Without a link it still goes into the queue (the next connect clears it).
    ASSERT_TRUE(rig.Disconnect());
    // With no link, the queue grows by exactly one entry.
    const int queued = rig.command.Count();
    rig.Ui([&] { presets.QueueSystemItem98(); });
    EXPECT_EQ(rig.command.Count(), queued + 1);
}

// Each instance is named after its wire, so failures show whether HID or TCP broke.
INSTANTIATE_TEST_SUITE_P(Wires, PresetsEndToEnd, ::testing::Values(Wire::Hid, Wire::Tcp),
                         [](const auto& info) { return std::string(WireName(info.param)); });

}  // namespace
