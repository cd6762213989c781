// The UI thread edits while the worker scans and a stand-in device applies every item frame to its
// own image. When the edits stop and the scan has drained, the device must hold exactly what the
// model holds: no edit lost between a setter and the scan. Run it under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "protocol/device_frame.h"
#include "support/model_world.h"

namespace {

// Applies item writes of the music and output classes to its own image, as the device does.
void ApplyFrame(const SendItemPtr& item, std::vector<std::uint8_t>& image)
{
    FrameView f(item);
    if (f.length != 24 || f.Command() != FrameCmdWrite) return;
    int offset = -1;
    if (f.Class() == ClassMusic && f.Target() < InputRowCount) offset = InputRowStart(f.Target());
    if (f.Class() == ClassOutput && f.Target() < OutputRowCount) offset = OutputRowStart(f.Target());
    if (offset < 0) return;
    std::memcpy(image.data() + offset + ItemSize * f.Item(), f.Payload(), ItemSize);
}

void RandomEdit(CKTV_Data& model, std::mt19937& rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (pick(0, 3) == 0) {
        CMusic_InData* in = model.GetMusicInput(pick(0, 3));
        switch (pick(0, 5)) {
        case 0: in->SetOn(pick(0, 1)); break;
        case 1: in->SetGain(pick(0, 600)); break;
        case 2: in->SetLevelDbu(pick(0, 120)); break;
        case 3: in->SetEqMode(pick(0, 1)); break;
        case 4: in->GetBand(pick(0, 30))->SetGainSteps(pick(0, 400)); break;
        default: in->GetBand(pick(0, 30))->SetFreq(pick(20, 20000), true); break;
        }
        return;
    }
    CKTV_OutData* out = model.GetOutput(pick(0, 11));
    switch (pick(0, 13)) {
    case 0: out->SetOutputOn(static_cast<std::uint8_t>(pick(0, 1))); break;
    case 1: out->SetPolarity(static_cast<std::uint8_t>(pick(0, 1))); break;
    case 2: out->SetGain(static_cast<std::int16_t>(pick(0, 600))); break;
    case 3: out->SetDelay(static_cast<std::int16_t>(pick(0, 1920))); break;
    case 4: out->SetLimiterThreshold(static_cast<std::int16_t>(pick(0, 600))); break;
    case 5: out->SetLimiterAttack(static_cast<std::int16_t>(pick(0, 100))); break;
    case 6: out->SetLimiterRelease(static_cast<std::int16_t>(pick(0, 5))); break;
    case 7: out->SetMixLevel(pick(1, 16), static_cast<std::uint8_t>(pick(0, 100))); break;
    case 8: out->GetBand(pick(0, 30))->SetGainSteps(pick(0, 400)); break;
    case 9: out->GetBand(pick(0, 30))->SetFreq(pick(20, 20000), true); break;
    case 10: out->GetBand(pick(0, 30))->SetBandwidthIndex(pick(0, 295)); break;
    case 11: out->GetHighPass()->SetFreq(pick(20, 20000), true); break;
    case 12: out->GetLowPass()->SetFreq(pick(20, 20000), true); break;
    default: out->GetLowPass()->SetSlope(pick(0, 8), true); break;
    }
}

TEST(ScanStress, DeviceImageEqualsModelAfterConcurrentEdits)
{
    ResetModelWorld();
    RecordingViewPort view;
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    StringToField(LiveParameterImage, PresetNameSize, CustomPresetName);
    ShownPresetName.Set(CustomPresetName);
    // Channels 1, 4 and 7 share a link group, so limiter edits mark other records as well.
    ChannelLinkTable[3] = 0;
    ChannelLinkTable[6] = 0;
    std::vector<std::uint8_t> device(LiveParameterImage, LiveParameterImage + ImageSize);
    SyncedFlag = 1;

    std::atomic<bool> editing{true};
    std::atomic<long> frames{0};
    std::thread worker([&] {
        int idleInARow = 0;
        // After the edits stop, a few idle polls in a row mean every mark has been drained.
        while (editing.load() || idleInARow < 3) {
            SendItemPtr item = model.NextCommand();
            if (!item) {
                ADD_FAILURE() << "the scan returned no frame";
                return;
            }
            if (FrameView(item).IsIdlePoll()) {
                idleInARow = editing.load() ? 0 : idleInARow + 1;
                std::this_thread::yield();
                continue;
            }
            idleInARow = 0;
            ++frames;
            ApplyFrame(item, device);
        }
    });

    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        RandomEdit(model, rng);
        if (i % 64 == 0) std::this_thread::yield();
    }
    editing = false;
    worker.join();

    EXPECT_GT(frames.load(), 100);
    model.StoreToImage();
    for (int r = 0; r < InputRowCount; ++r) {
        // The music crossover, settings and name items travel only with whole-row sends.
        for (int item = 0; item <= 33; ++item) {
            if (item == 32) continue;
            const int at = InputRowStart(r) + ItemSize * item;
            EXPECT_EQ(0, std::memcmp(device.data() + at, LiveParameterImage + at, ItemSize)) << "music " << r << " item " << item;
        }
    }
    for (int c = 0; c < OutputRowCount; ++c)
        for (int item = 0; item < OutputItemCount; ++item) {
            const int at = OutputRowStart(c) + ItemSize * item;
            EXPECT_EQ(0, std::memcmp(device.data() + at, LiveParameterImage + at, ItemSize)) << "output " << c << " item " << item;
        }
    for (int c = 0; c < OutputRowCount; ++c) {
        EXPECT_FALSE(model.GetOutput(c)->IsBasicDirty());
        for (int i = 0; i < OutputFilterCount; ++i) EXPECT_FALSE(model.GetOutput(c)->GetBand(i)->IsDirty());
    }
}

}  // namespace

namespace {

// A model load while the device is synchronised must not leak half-loaded bands to the scan: the
// band unpacking marks as it goes and clears at its end, so without the model lock a scan in
// between would send a band with its new gain and its old frequency.
TEST(ScanStress, LoadsRacingTheScanSendNothing)
{
    ResetModelWorld();
    RecordingViewPort view;
    CKTV_Data model;
    std::vector<std::uint8_t> a(LiveParameterImage, LiveParameterImage + ImageSize);
    std::vector<std::uint8_t> b = a;
    for (int c = 0; c < OutputRowCount; ++c)
        for (int j = 0; j < 31; ++j) {
            std::uint8_t* band = b.data() + OutputRowStart(c) + 8 * j;
            WriteI16(band, 40 + 300 * j);
            WriteI16(band + 2, 650);
        }
    model.LoadFromImage(a.data(), 0);
    StringToField(LiveParameterImage, PresetNameSize, CustomPresetName);
    ShownPresetName.Set(CustomPresetName);
    SyncedFlag = 1;

    std::atomic<bool> loading{true};
    std::atomic<long> emitted{0};
    std::thread worker([&] {
        while (loading.load())
            if (!FrameView(model.NextCommand()).IsIdlePoll()) ++emitted;
    });
    for (int i = 0; i < 20; ++i) model.LoadFromImage(i % 2 ? a.data() : b.data(), -1);
    loading = false;
    worker.join();
    EXPECT_EQ(emitted.load(), 0);
}

// The scan clears and tests the current-preset byte on the worker while the transfers set it on
// the UI thread, with no message between them (ThreadSanitizer watches the byte).
TEST(ScanStress, CurrentPresetSharedWithTheScan)
{
    std::unique_ptr<CKTV_Data> model = StartQuietModel();
    RecordingViewPort view;

    std::atomic<bool> running{true};
    std::atomic<long> nameFrames{0};
    std::thread worker([&] {
        while (running.load()) {
            FrameView f(model->NextCommand());
            if (f.Class() == ClassSystem && f.Target() == SysPresetName) ++nameFrames;
        }
    });
    for (int i = 0; i < 2000 || (nameFrames.load() < 20 && i < 5'000'000); ++i) {
        SystemRows.currentPreset = static_cast<std::uint8_t>(1 + i % 6);
        ImageChangedFlag = 1;
        if (i % 50 == 0) PresetNameSendPending = 1;
        if (i % 200 == 0) std::this_thread::yield();
    }
    running = false;
    worker.join();
    EXPECT_GT(nameFrames.load(), 0);

    SystemRows.currentPreset = 3;
    PresetNameSendPending = 1;
    FrameView last(model->NextCommand());
    EXPECT_EQ(last.Target(), SysPresetName);
    EXPECT_EQ(SystemRows.currentPreset, 0);
}

}  // namespace
