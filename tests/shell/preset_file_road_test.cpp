// The running program's preset files on a bad day: a save that fails (a full disk) says so, and
// why, and keeps the earlier file, a good save read back after an edit brings the file's settings to the
// simulated device, and a pipe chosen for reading is refused at once instead of holding the
// program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "files/file_fault.h"
#include "presets/ui/preset_view_commands.h"
#include "shell/view_presets.h"
#include "support/file_cases.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class PresetFileRoad : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start());
        ASSERT_TRUE(rig_.Connect());
        presets_ = &static_cast<ViewPresetCommands&>(rig_.View().Presets()).Presets();
        presets_->fileChooser = [this](int, bool, const std::string&, const std::string&, std::string& path) {
            path = chosen_;
            return !chosen_.empty();
        };
        folder_ = FreshFolder("preset-road");
    }
    int DeviceGain(int channel) {
        const Bytes image = rig_.device.Image(0);
        return ReadI16(image.data() + OutputRowStart(channel) + OutRow::Gain);
    }
    void SetGain(int channel, int gain) {
        rig_.View().Model().GetOutput(channel)->SetGain(static_cast<std::int16_t>(gain));
        ASSERT_TRUE(rig_.PumpUntil([&] { return DeviceGain(channel) == gain; }));
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : rig_.boxes) texts.push_back(b.text);
        rig_.boxes.clear();
        return texts;
    }

    AppRig rig_;
    PresetViewCommands* presets_ = nullptr;
    std::string chosen_;
    std::string folder_;
};

TEST_F(PresetFileRoad, AFailedSaveSaysSoAndKeepsTheFileAndAGoodOneBringsItsSettingsBack) {
    const std::string path = folder_ + "/car.qpjs";
    PutFile(path, "an earlier preset file");
    SetGain(1, 300);
    chosen_ = path;
    {
        const FileFaultScope fullDisk({FileFault::Step::Write, 4096, ENOSPC});
        EXPECT_EQ(presets_->OnSavePresetFile(), 0);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Save presets file error! " + path + ": cannot write the file: no space left on the disk"});
    const std::vector<unsigned char> earlier = FileContent(path);
    EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "an earlier preset file");

    // A read-only file is refused alike.
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(presets_->OnSavePresetFile(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Save presets file error! " + path + ": the file is read-only"});
    ::chmod(path.c_str(), 0644);

    ASSERT_EQ(presets_->OnSavePresetFile(), 1);
    EXPECT_TRUE(Boxes().empty());
    SetGain(1, 120);
    ASSERT_EQ(presets_->OnReadPresetFile(), 1);
    EXPECT_EQ(rig_.View().Model().GetOutput(1)->GetGain(), 300);
    ASSERT_TRUE(rig_.PumpUntil([&] { return DeviceGain(1) == 300; }));
    const Bytes image = rig_.device.Image(0);
    EXPECT_TRUE(std::equal(image.begin() + OutputRowOffset, image.end(), LiveParameterImage + OutputRowOffset));
}

TEST_F(PresetFileRoad, APipeChosenForReadingIsRefusedAtOnce) {
    // Nothing ever writes into the pipe: a reader that waited for a writer would never return.
    const std::string pipe = folder_ + "/pipe.qpjs";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    SetGain(2, 250);
    // The edit's echo and the polls after it are in before the image is taken as the one to keep.
    ASSERT_EQ(rig_.WaitLinkIdle(), "");
    const Bytes live(LiveParameterImage, LiveParameterImage + ImageSize);
    chosen_ = pipe;
    EXPECT_EQ(presets_->OnReadPresetFile(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Read presets file  error! " + pipe + ": not a regular file"});
    EXPECT_EQ(presets_->OnReadAllPresetsFile(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Read all presets file error! " + pipe + ": not a regular file"});
    EXPECT_TRUE(std::equal(live.begin(), live.end(), LiveParameterImage));
    EXPECT_EQ(rig_.View().Model().GetOutput(2)->GetGain(), 250);
    EXPECT_EQ(DeviceGain(2), 250);
}

}  // namespace
