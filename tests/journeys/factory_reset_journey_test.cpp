// Journey l: SETUP > Restore factory settings > OK against a device whose rows are its own. Once the
// default data are loaded and sent, every output channel's row holds the speaker position that its
// tile shows, on the device and in the program alike, and the next edit of a channel sends that
// position with the channel's basic item.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/bit_button.h"
#include "controls/num_edit.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/speaker_positions.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "output/output_tile_strip.h"
#include "presets/ui/load_save_dlg.h"
#include "platform/gui/resources.h"
#include "resources/output_template.h"
#include "resources/tile_art.h"
#include "shell/init_dlg.h"
#include "shell/view_dialogs.h"
#include "support/ui/journey.h"
#include "support/ui/modal_support.h"
#include "support/ui/output_editor_support.h"

namespace {

constexpr int SettingsButton = 8802;
constexpr int RecallButton = 4703;
constexpr unsigned FactoryResetItem = 32775;
constexpr int ClassOutputRow = 4;
constexpr int ClassSystem = 9;
constexpr int CurrentPresetItem = 52;
constexpr int BasicItem = OutRow::On / ItemSize;  // item 31: on, polarity, gain, delay, mode, position

// The view's windows as the rig answers them, but the factory reset asks with the program's own
// confirmation dialog.
class ResetDialogs : public RecordingDialogs {
public:
    using RecordingDialogs::RecordingDialogs;
    bool ConfirmFactoryReset() override { return program_.ConfirmFactoryReset(); }

private:
    ShellViewDialogs program_{nullptr, {}};
};

class FactoryResetJourney : public Journey {
protected:
    bool StartsItself() const override { return true; }
    void Configure(AppRig::Options& options) override
    {
        options.documentsFolder = dir_.filePath(QStringLiteral("Documents")).toStdString();
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Journey::SetUp();
        if (HasFatalFailure()) return;
        ViewParts parts;
        parts.dialogs = std::make_unique<ResetDialogs>(rig->boxes);
        Begin(std::move(parts));
        if (HasFatalFailure()) return;
        View().trackMenu = [](QMenu& menu, QPoint) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->data().toUInt() == FactoryResetItem) return a;
            ADD_FAILURE() << "no factory-reset item in the settings menu";
            return nullptr;
        };
    }

    OutputTileStrip& Strip() { return static_cast<OutputTileStrip&>(View().Tiles()); }
    // The position a tile names: its button's caption read back against the position names.
    int ShownPosition(int channel)
    {
        const QString caption = Strip().Tile(channel)->PositionButton()->text();
        for (int p = 0; p <= SpeakerPositionMax; ++p)
            if (LoadStringResource(TileArt::PositionNameEnglish + p).english == caption) return p;
        return -1;
    }
    int DevicePosition(int channel)
    {
        return rig->device.Image(0)[std::size_t(OutputRowStart(channel) + OutRow::SpeakerPosition)];
    }
    int DeviceSpeakerRowByte(int channel)
    {
        return channel < 8 ? rig->device.Row(6)[std::size_t(channel)] : rig->device.Row(7)[std::size_t(channel - 8)];
    }

    // SETUP > Restore factory settings > OK, then the second after which the default data load.
    void RestoreFactorySettings()
    {
        bool confirmed = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* dialog = dynamic_cast<CINIT*>(modal);
            ASSERT_NE(dialog, nullptr);
            confirmed = true;
            dialog->OkButton()->click();
        });
        Click(View().Button(SettingsButton));
        ASSERT_TRUE(confirmed) << "the confirmation dialog opened and took OK";
        Activate();
        rig->timers->Advance(1000);
        OracleScope wholePresets;
        wholePresets.presets = OracleScope::Presets::Whole;
        ASSERT_TRUE(Settled("factory settings restored", wholePresets));
    }

    // The memories the recall dialog marks as current, as 1..6 (0: none marked).
    std::vector<int> MarkedMemories()
    {
        std::vector<int> marked;
        bool opened = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* dialog = dynamic_cast<CLoadSaveDlg*>(modal);
            if (!dialog) return static_cast<QDialog*>(modal)->reject();
            opened = true;
            for (int k = 1; k <= 6; ++k)
                if (dialog->MemoryButton(k)->GetCheck()) marked.push_back(k);
            dialog->CloseButton()->click();
        });
        Click(View().Button(RecallButton));
        Activate();
        EXPECT_TRUE(opened) << "the memory dialog opened";
        return marked;
    }

    QTemporaryDir dir_;
};

TEST_P(FactoryResetJourney, EveryOutputRowCarriesThePositionItsTileShows)
{
    RestoreFactorySettings();
    if (HasFatalFailure()) return;

    // What the user reads on the tiles is what every row holds, in the program and on the device.
    EXPECT_EQ(Strip().Tile(2)->PositionButton()->text(), QStringLiteral("FL-Full"));
    for (int c = 0; c < OutputRowCount; ++c) {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        const int shown = ShownPosition(c);
        EXPECT_EQ(View().Model().GetOutput(c)->GetSpeakerPosition(), shown) << "the model's record";
        EXPECT_EQ(DevicePosition(c), shown) << "the device's output row";
        EXPECT_EQ(DeviceSpeakerRowByte(c), shown) << "the device's speaker row";
    }

    // A level edit on CH3 sends the channel's basic item with the position shown.
    Click(Strip().Tile(2)->ChannelButton());
    ASSERT_EQ(SelectedOutputChannel, 2);
    ASSERT_TRUE(Settled("CH3 selected by its tile"));
    const std::uint64_t mark = rig->device.LogEnd();
    CNumEdit* level = Editor()->Edit(output_layout::Gain);
    TypeInto(level, level->text() == QStringLiteral("-6.0") ? QStringLiteral("-3.0") : QStringLiteral("-6.0"));
    ASSERT_TRUE(Settled("CH3 level typed"));
    int basicItems = 0;
    for (const devsim::SimFrame& f : rig->device.LogSince(mark)) {
        if (f.command != devsim::CmdWrite || f.dataClass != ClassOutputRow || f.target != 2 || f.item != BasicItem)
            continue;
        ++basicItems;
        ASSERT_GT(f.payload.size(), std::size_t(OutRow::SpeakerPosition - OutRow::On));
        EXPECT_EQ(f.payload[std::size_t(OutRow::SpeakerPosition - OutRow::On)], ShownPosition(2)) << "the position sent";
    }
    EXPECT_GT(basicItems, 0) << "the level edit went out: " << KindCounts(rig->device.LogSince(mark));
    EXPECT_EQ(DevicePosition(2), ShownPosition(2));
}

// The default data are no machine preset: afterwards the device names none as current, and the
// memory dialog marks none, whichever preset was current before. The device keeps the preset it
// last recalled until it is told otherwise, so the reset tells it, once.
TEST_P(FactoryResetJourney, NoMemoryIsCurrentOnTheDeviceOrInTheDialog)
{
    const int before = GetParam().currentPreset;
    ASSERT_EQ(rig->device.CurrentPreset(), before);
    EXPECT_EQ(MarkedMemories(), before == 0 ? std::vector<int>{} : std::vector<int>{before}) << "before the reset";

    const std::uint64_t mark = rig->device.LogEnd();
    RestoreFactorySettings();
    if (HasFatalFailure()) return;

    EXPECT_EQ(rig->device.CurrentPreset(), 0) << "the device's current preset";
    EXPECT_EQ(MarkedMemories(), std::vector<int>{}) << "the memories the dialog marks";
    std::vector<int> written;
    for (const devsim::SimFrame& f : rig->device.LogSince(mark))
        if (f.command == devsim::CmdWrite && f.dataClass == ClassSystem && f.target == CurrentPresetItem)
            written.push_back(f.payload.empty() ? -1 : int(f.payload[0]));
    EXPECT_EQ(written, std::vector<int>{0}) << "the current-preset writes the reset sent";
}

INSTANTIATE_JOURNEY(FactoryResetJourney);

}  // namespace
