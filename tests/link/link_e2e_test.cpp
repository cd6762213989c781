// The whole link against the simulated device, over the fake HID front end and over the WIFI
// module's connection on the rig's stepped clock, and once more over a real socket to the module's
// TCP server on 127.0.0.1 on the real clock: what goes over the wire, in which order, for the
// connect, preset recall and store, the whole-image transfers, row sends and a firmware update,
// and what the model and the device hold afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "link/link_state.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"
#include "support/image_fields.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Headers = std::vector<std::string>;

namespace {

std::string Read(int slot, int dataClass, int target, int item = 0)
{
    char t[48];
    std::snprintf(t, sizeof t, "A2 s%d c%d t%d i%d", slot, dataClass, target, item);
    return t;
}

std::string Write(int slot, int dataClass, int target, int item = 0)
{
    char t[48];
    std::snprintf(t, sizeof t, "A1 s%d c%d t%d i%d", slot, dataClass, target, item);
    return t;
}

// One request per line, so that a failure shows the whole sequence.
std::string Lines(const Headers& h)
{
    std::string out;
    for (const auto& s : h) out += s + "\n";
    return out;
}

void Append(Headers& h, const Headers& more) { h.insert(h.end(), more.begin(), more.end()); }

// The sixteen row frames of one image, inputs first.
Headers Rows(bool read, int slot, int item)
{
    Headers h;
    for (int r = 0; r < InputRowCount; ++r) h.push_back(read ? Read(slot, ClassMusic, r, item) : Write(slot, ClassMusic, r, item));
    for (int c = 0; c < OutputRowCount; ++c) h.push_back(read ? Read(slot, ClassOutput, c, item) : Write(slot, ClassOutput, c, item));
    return h;
}

const std::string Poll = Read(0, ClassSystem, SysPoll);

Headers WithoutPolls(const Headers& h)
{
    Headers out;
    for (const auto& s : h)
        if (s != Poll) out.push_back(s);
    return out;
}

// A legal image that differs from the default one in every row: made by the model itself, so
// that loading it and storing it again gives the same bytes.
Bytes MadeImage(int seed, const char* presetName)
{
    Bytes saved(LiveParameterImage, LiveParameterImage + ImageSize);
    CKTV_Data m;
    m.LoadFromImage(LiveParameterImage, 0);
    for (int c = 0; c < OutputRowCount; ++c) {
        CKTV_OutData* out = m.GetOutput(c);
        out->SetGain(static_cast<std::int16_t>(100 + 13 * c + seed));
        out->SetDelay(static_cast<std::int16_t>(7 * c + seed));
        out->SetPolarity(static_cast<std::uint8_t>((c + seed) & 1));
        out->GetBand(c % 31)->SetGainSteps(150 + c + seed);
        out->SetMixLevel(1 + c, static_cast<std::uint8_t>(40 + seed));
    }
    for (int r = 0; r < InputRowCount; ++r) {
        CMusic_InData* in = m.GetMusicInput(r);
        in->SetGain(200 + 11 * r + seed);
        in->SetLevelDbu(60 + r + seed);
        in->GetBand(3 + r)->SetGainSteps(250 - r - seed);
    }
    m.StoreToImage();
    StringToField(LiveParameterImage, PresetNameSize, presetName);
    Bytes image(LiveParameterImage, LiveParameterImage + ImageSize);
    std::memcpy(LiveParameterImage, saved.data(), ImageSize);
    return image;
}

// Where the parameter rows of two images first differ; -1 when they agree.
int FirstDifference(const Bytes& a, const std::uint8_t* b)
{
    for (int i = InputRowOffset; i < ImageSize; ++i)
        if (a[static_cast<std::size_t>(i)] != b[i]) return i;
    return -1;
}

bool SameRows(const Bytes& a, const std::uint8_t* b) { return FirstDifference(a, b) < 0; }

// Which wire, on which clock.
struct Way {
    Wire wire;
    RigTime time;
};

class LinkEndToEnd : public ::testing::TestWithParam<Way> {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(rig.device.Violations().empty()) << rig.device.Violations().front();
        EXPECT_EQ(rig.device.Counters().badFrames, 0);
        EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
        // On the stepped clock a UI call that waited for the link would have taken link time.
        if (GetParam().time == RigTime::Stepped) {
            EXPECT_EQ(rig.MaxUiMs(), 0);
        }
    }
    Wire wire() const { return GetParam().wire; }
    // Connects and checks that the first full read brought the device's live rows whole into
    // the live image (the device's factory setting differs from the program's start-up image in
    // every row, so a read that went missing shows here).
    bool Connect()
    {
        if (!rig.Connect(wire())) return false;
        const Bytes onDevice = rig.device.Image(0);
        EXPECT_EQ(FirstImageDifference(onDevice.data(), LiveParameterImage, ImageSize, {}, InputRowOffset), "");
        return true;
    }
    // Waits for the batch to end (the view's handler clears TransferBusy) and for the idle link.
    bool FinishBatch()
    {
        return rig.PumpUntil([] { return TransferBusy == 0; }, 10s) && rig.Settle();
    }

    LinkRig rig{GetParam().time};
};

TEST_P(LinkEndToEnd, ConnectReadsTheDeviceAndLoadsTheModel)
{
    const Bytes live = MadeImage(3, "Stage");
    rig.device.SetImage(0, live);
    rig.device.SetRow(SysLevelRow, {1, 2, 3, 4, 5, 6, 1, 0});
    const std::array<std::uint8_t, 8> speakers = rig.device.Row(SysSpeakerTypes1);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());

    Headers expected = {Read(0, ClassSystem, SysHandshake), Read(0, ClassSystem, SysVersion)};
    for (int s = 1; s <= 6; ++s) expected.push_back(Read(s, ClassSystem, SysPresetName));
    for (int item : {0, 52, 2, 5, 6, 7, 8}) expected.push_back(Read(0, ClassSystem, item));
    Append(expected, Rows(true, 0, 0x77));
    // The first speaker row comes alone: the position rules clear the channels it does not carry
    // yet, which counts as a correction, so the row goes back to the device as it came.
    expected.push_back(Write(0, ClassSystem, SysSpeakerTypes1));
    // Each speaker row makes the view send the live preset name again.
    expected.push_back(Write(0, ClassSystem, SysPresetName));
    expected.push_back(Write(0, ClassSystem, SysPresetName));
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers())), Lines(expected));

    EXPECT_EQ(rig.shown.versionsAccepted.load(), 1);
    EXPECT_EQ(rig.shown.rowsLoaded.load(), 1);
    EXPECT_EQ(SyncedFlag.load(), 1);
    EXPECT_EQ(TransferBusy.load(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SystemRows.versionText), 11), "VURI-BV1.00");
    EXPECT_EQ(SystemRows.levelRow[5], 6);
    EXPECT_EQ(rig.device.Row(SysSpeakerTypes1), speakers);
    EXPECT_EQ(rig.model.GetOutput(4)->GetGain(), 100 + 13 * 4 + 3);
    EXPECT_EQ(rig.model.GetMusicInput(2)->GetGain(), 200 + 22 + 3);
    EXPECT_TRUE(rig.DeviceDiffersFromModel(true).empty());
    ASSERT_FALSE(rig.host.looks.empty());
    EXPECT_FALSE(rig.host.looks.back().blink);
    // Over USB this copy marked the device it uses, so that another copy keeps off it.
    EXPECT_EQ(rig.usbMarks.Values(UsbMarkKey).count(rig.hid.Path()), wire() == Wire::Hid ? 1u : 0u);
}

TEST_P(LinkEndToEnd, ConnectReadsTheFactorySettingWhole)
{
    const devsim::DeviceDefaults factory = devsim::BuildDeviceDefaults();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    // The live rows, the preset names and every system row the program reads at the start are the
    // device's, not the program's start-up values.
    EXPECT_EQ(FirstImageDifference(factory.Image(0), LiveParameterImage, ImageSize, {}, InputRowOffset), "");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(LiveParameterImage)), "Factory");
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(PresetImages + (s - 1) * ImageSize)), "Preset " + std::to_string(s));
    const struct {
        const char* name;
        const std::uint8_t* program;
        std::array<std::uint8_t, 8> device;
    } rows[] = {{"input row", SystemRows.inputRow, factory.inputRow},
                {"level row", SystemRows.levelRow, factory.levelRow},
                {"speaker row 1", SystemRows.speakerRow1, factory.speakerRow1},
                {"speaker row 2", SystemRows.speakerRow2, factory.speakerRow2},
                {"option row", SystemRows.optionRow, factory.optionRow}};
    for (const auto& r : rows) EXPECT_EQ(Bytes(r.program, r.program + 8), Bytes(r.device.begin(), r.device.end())) << r.name;
    // The model holds what was read: stored back, it gives the device's bytes.
    EXPECT_EQ(Lines(rig.DeviceDiffersFromModel(true)), "");
    EXPECT_EQ(rig.model.GetOutput(5)->GetDelay(), ReadI16(factory.Image(0) + OutputRowStart(5) + OutRow::Delay));
    EXPECT_EQ(rig.model.GetMusicInput(3)->GetLevelDbu(), factory.Image(0)[InputRowStart(3) + InRow::Level]);
}

TEST_P(LinkEndToEnd, APositionTakenTwiceOnTheDeviceIsClearedThereToo)
{
    // Channel 5 repeats channel 2's position in the first row, channel 10 repeats channel 1's
    // across the rows: the later channel of each loses it, and the device is told both rows.
    rig.device.SetRow(SysSpeakerTypes1, {1, 7, 5, 11, 7, 16, 14, 17});
    rig.device.SetRow(SysSpeakerTypes2, {19, 1, 22, 23, 0, 0, 0, 0});
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    const std::array<std::uint8_t, 8> first = {1, 7, 5, 11, 0, 16, 14, 17};
    const std::array<std::uint8_t, 8> second = {19, 0, 22, 23, 0, 0, 0, 0};
    EXPECT_EQ(rig.device.Row(SysSpeakerTypes1), first);
    EXPECT_EQ(rig.device.Row(SysSpeakerTypes2), second);
    EXPECT_EQ(Bytes(SystemRows.speakerRow1, SystemRows.speakerRow1 + 8), Bytes(first.begin(), first.end()));
    EXPECT_EQ(Bytes(SystemRows.speakerRow2, SystemRows.speakerRow2 + 8), Bytes(second.begin(), second.end()));
    EXPECT_EQ(SpeakerAssignment(4), 0);
    EXPECT_EQ(SpeakerAssignment(9), 0);
    EXPECT_EQ(SpeakerAssignment(1), 7);
}

TEST_P(LinkEndToEnd, WrongVersionClosesTheLinkQuietly)
{
    const std::string wrong = "VURI-XV1.00";
    rig.device.SetVersion(Bytes(wrong.begin(), wrong.end()));
    ASSERT_TRUE(rig.OpenLink(wire()));
    // The refusal disconnects as LINK does: the link closes after its pause.
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.shown.versionsRefused.load() == 1 && LinkType == LinkNone; }, 10s));
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(rig.command.Count(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SystemRows.versionText), VersionTextSize), std::string(12, ' '));
    EXPECT_TRUE(rig.Notices().empty());
    rig.devices.WaitForMarks();
    EXPECT_TRUE(rig.usbMarks.Values(UsbMarkKey).empty());  // the closed device is free again
    // Nothing beyond the handshake and the version was asked of this device, apart from idle polls.
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers())), Lines(Headers{Read(0, ClassSystem, SysHandshake), Read(0, ClassSystem, SysVersion)}));
}

TEST_P(LinkEndToEnd, AnEditGoesOutAsOneItemWrite)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    const std::size_t from = rig.device.Log().size();
    rig.Ui([&] { rig.model.GetOutput(3)->SetGain(321); });
    ASSERT_TRUE(rig.Settle());
    const auto log = rig.device.Log();
    std::vector<devsim::SimFrame> writes;
    for (std::size_t i = from; i < log.size(); ++i)
        if (HeaderText(log[i]) != Poll) writes.push_back(log[i]);
    // The item, then the live name "Custom": the live data are no stored preset any more.
    ASSERT_GE(writes.size(), 1u);
    EXPECT_EQ(HeaderText(writes[0]), Write(0, ClassOutput, 3, ItemBasic));
    EXPECT_EQ(writes[0].payload, Bytes(LiveParameterImage + OutputRowStart(3) + ItemSize * ItemBasic,
                                       LiveParameterImage + OutputRowStart(3) + ItemSize * (ItemBasic + 1)));
    for (std::size_t i = 1; i < writes.size(); ++i) {
        EXPECT_EQ(HeaderText(writes[i]), Write(0, ClassSystem, SysPresetName));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(writes[i].payload.data())), CustomPresetName);
    }
    const Bytes image = rig.device.Image(0);
    EXPECT_EQ(ReadI16(image.data() + OutputRowStart(3) + OutRow::Gain), 321);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data())), CustomPresetName);
    EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
}

TEST_P(LinkEndToEnd, PresetRecallLoadsThePresetIntoTheLiveData)
{
    const Bytes preset = MadeImage(5, "Club");
    rig.device.SetImage(3, preset);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    const std::size_t from = rig.device.Log().size();
    const int loaded = rig.shown.rowsLoaded.load();
    rig.Ui([&] { rig.transfers.ReadLiveImage(3); });
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.shown.rowsLoaded.load() > loaded; }, 10s));
    ASSERT_TRUE(FinishBatch());

    Headers expected = {Write(0, ClassSystem, SysLevelRow)};  // master muted
    Append(expected, Rows(true, 3, 0));
    expected.push_back(Write(0, ClassSystem, SysPresetName));
    expected.push_back(Write(0, ClassSystem, SysLevelRow));  // master back
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))), Lines(expected));
    EXPECT_EQ(rig.device.CurrentPreset(), 3);
    EXPECT_TRUE(SameRows(preset, rig.device.Image(0).data()));
    EXPECT_EQ(rig.model.GetOutput(7)->GetGain(), 100 + 13 * 7 + 5);
    EXPECT_EQ(StateFlags[StateLastReadSlot].load(), 3);
    EXPECT_TRUE(rig.DeviceDiffersFromModel(true).empty());
}

TEST_P(LinkEndToEnd, StoreIntoASlotWritesTheLiveImageThere)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    rig.Ui([&] { rig.model.GetOutput(2)->SetDelay(77); });
    ASSERT_TRUE(rig.Settle());
    // The preset dialog names the slot before it stores into it.
    StringToField(PresetImages + ImageSize, PresetNameSize, "Mine");
    const std::size_t from = rig.device.Log().size();
    const int steps = rig.CountMessages(WM_TRANSFER_STEP);
    rig.Ui([&] { rig.transfers.SendLiveImage(2, false); });
    ASSERT_TRUE(FinishBatch());

    Headers expected = {Write(0, ClassSystem, SysLevelRow), Write(0, ClassSystem, SysPresetSelect),
                        Write(2, ClassSystem, SysPresetName), Write(0, ClassSystem, SysSpeakerTypes1),
                        Write(0, ClassSystem, SysSpeakerTypes2)};
    Append(expected, Rows(false, 2, 0));
    expected.push_back(Write(0, ClassSystem, SysPresetSelect));
    expected.push_back(Write(0, ClassSystem, SysLevelRow));
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))), Lines(expected));

    const Bytes slot2 = rig.device.Image(2);
    EXPECT_TRUE(SameRows(Bytes(LiveParameterImage, LiveParameterImage + ImageSize), slot2.data()));
    EXPECT_EQ(ReadI16(slot2.data() + OutputRowStart(2) + OutRow::Delay), 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot2.data()), 4), "Mine");
    EXPECT_EQ(rig.CountMessages(WM_TRANSFER_STEP), steps + 1);
}

TEST_P(LinkEndToEnd, SendAllPresetsWritesEverySlot)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    for (int s = 1; s <= 6; ++s) {
        const Bytes image = MadeImage(10 * s, ("P" + std::to_string(s)).c_str());
        std::memcpy(PresetImages + (s - 1) * ImageSize, image.data(), ImageSize);
    }
    const std::size_t from = rig.device.Log().size();
    rig.Ui([&] { rig.transfers.SendAllPresets(); });
    ASSERT_TRUE(FinishBatch());

    Headers expected = {Write(0, ClassSystem, SysLevelRow), Write(0, ClassSystem, SysPresetSelect),
                        Write(0, ClassSystem, SysSpeakerTypes1), Write(0, ClassSystem, SysSpeakerTypes2),
                        Write(0, ClassSystem, SysOptionRow)};
    Append(expected, Rows(false, 0, 0));
    for (int s = 1; s <= 6; ++s) {
        expected.push_back(Write(0, ClassSystem, SysPresetSelect));
        expected.push_back(Write(0, ClassSystem, SysPresetSelect));
        expected.push_back(Write(s, ClassSystem, SysPresetName));
        Append(expected, Rows(false, s, 0));
    }
    expected.push_back(Write(0, ClassSystem, SysPresetSelect));
    expected.push_back(Write(0, ClassSystem, SysInputRow));
    expected.push_back(Write(0, ClassSystem, SysLevelRow));
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))), Lines(expected));

    for (int s = 1; s <= 6; ++s) {
        const Bytes onDevice = rig.device.Image(s);
        EXPECT_TRUE(SameRows(onDevice, PresetImages + (s - 1) * ImageSize)) << "slot " << s;
        EXPECT_EQ(onDevice[0], 'P');
        EXPECT_EQ(onDevice[1], '0' + s);
    }
    EXPECT_TRUE(SameRows(rig.device.Image(0), LiveParameterImage));
    EXPECT_EQ(rig.host.progressUpper, 16 + 6 * 17 - 1);
}

TEST_P(LinkEndToEnd, ReadAllPresetsFillsThePresetImages)
{
    std::vector<Bytes> presets;
    for (int s = 1; s <= 6; ++s) {
        presets.push_back(MadeImage(20 + s, "Dev"));
        rig.device.SetImage(s, presets.back());
    }
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    const std::size_t from = rig.device.Log().size();
    rig.Ui([&] { rig.transfers.ReadAllPresets(); });
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.shown.presetsRead.load() == 1; }, 10s));
    ASSERT_TRUE(FinishBatch());

    Headers expected;
    for (int s = 1; s <= 6; ++s) Append(expected, Rows(true, s, 0x77));
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))), Lines(expected));
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(FirstDifference(presets[s - 1], PresetImages + (s - 1) * ImageSize), -1) << "slot " << s;
    // The live data stays as it was.
    EXPECT_EQ(rig.device.CurrentPreset(), 0);
    EXPECT_TRUE(rig.DeviceDiffersFromModel(true).empty());
}

TEST_P(LinkEndToEnd, RowSendsWriteTheWholeRowBetweenItsBasicItems)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    // Changes that single-item writes never carry: the input's name; and a change made while
    // nothing was marked (as when a whole channel is copied).
    rig.model.GetMusicInput(1)->SetName("Guitar");
    SyncedFlag = 0;
    rig.model.GetOutput(5)->SetDelay(55);
    SyncedFlag = 1;
    std::size_t from = rig.device.Log().size();
    rig.Ui([&] { rig.transfers.SendOutputRow(5); });
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))),
              // The live data are no stored preset any more: the device is told their name "Custom".
              Lines(Headers{Write(0, ClassOutput, 5, ItemBasic), Write(0, ClassOutput, 5), Write(0, ClassOutput, 5, ItemBasic),
                            Write(0, ClassSystem, SysPresetName), Write(0, ClassSystem, SysPresetName)}));

    from = rig.device.Log().size();
    rig.Ui([&] { rig.transfers.SendInputRow(1); });
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(Lines(WithoutPolls(rig.Headers(from))),
              Lines(Headers{Write(0, ClassSystem, SysLevelRow), Write(0, ClassMusic, 1, ItemBasic), Write(0, ClassMusic, 1),
                       Write(0, ClassMusic, 1, ItemBasic), Write(0, ClassSystem, SysLevelRow)}));
    // The input went out switched off first, and on again last.
    std::vector<devsim::SimFrame> sent;
    const auto log = rig.device.Log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (HeaderText(log[i]) != Poll) sent.push_back(log[i]);
    ASSERT_EQ(sent.size(), 5u);
    const devsim::SimFrame& off = sent[1];
    const devsim::SimFrame& on = sent[3];
    ASSERT_EQ(HeaderText(off), Write(0, ClassMusic, 1, ItemBasic));
    EXPECT_EQ(off.payload[InRow::On - ItemSize * ItemBasic], 0);
    EXPECT_EQ(on.payload[InRow::On - ItemSize * ItemBasic], rig.model.GetMusicInput(1)->GetOn());
    EXPECT_EQ(Lines(rig.DeviceDiffersFromModel(true)), "");
    const Bytes image = rig.device.Image(0);
    EXPECT_EQ(ReadI16(image.data() + OutputRowStart(5) + OutRow::Delay), 55);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + InputRowStart(1) + InRow::Name)), "Guitar");
}

Bytes DspMcuFile()
{
    Bytes f = {'W', 'D', 'S', 'P'};
    f.resize(4 + 0x40000);
    for (std::size_t i = 4; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    for (char c : std::string("WMCU")) f.push_back(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 1500; ++i) f.push_back(static_cast<std::uint8_t>(i * 5 + 3));
    return f;
}

TEST_P(LinkEndToEnd, FirmwareUpdateOfADspAndMcuFile)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(rig.Settle());
    const Bytes file = DspMcuFile();
    rig.device.ClearLog();
    ASSERT_TRUE(rig.StartFirmware(file));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.CountMessages(WM_FIRMWARE_UPDATE_DONE) == 1 && !DeviceConnected; }, 60s));

    const devsim::FirmwareReport r = rig.device.Firmware();
    EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.applies, 1);
    EXPECT_EQ(r.infoRequests, 1);
    EXPECT_EQ(r.dspPackets, 5958);
    EXPECT_EQ(r.dsp, Bytes(file.begin() + 4, file.begin() + 4 + 0x3FFFF));
    EXPECT_EQ(r.mcu, Bytes(file.begin() + 0x40008, file.end()));
    EXPECT_GT(r.burstReports, 0);
    // Nothing but firmware packets went out once the update had begun.
    const auto log = rig.device.Log();
    auto isPacket = [](const devsim::SimFrame& f) { return devsim::IsFirmwareCode(f.target) && f.dataClass == ClassSystem; };
    auto first = std::find_if(log.begin(), log.end(), isPacket);
    for (auto it = first; it != log.end(); ++it) EXPECT_TRUE(isPacket(*it)) << HeaderText(*it);
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(PostUpdatePause.load(), 1);
    ASSERT_FALSE(rig.Notices().empty());
    EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Update successfully"), 2000));
}

INSTANTIATE_TEST_SUITE_P(Wires, LinkEndToEnd,
                         ::testing::Values(Way{Wire::Hid, RigTime::Stepped}, Way{Wire::Tcp, RigTime::Stepped},
                                           Way{Wire::Tcp, RigTime::Real}),
                         [](const auto& info) {
                             return std::string(info.param.time == RigTime::Real ? "Loopback" : "") +
                                    WireName(info.param.wire);
                         });

}  // namespace
