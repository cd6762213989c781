// Journey b: the output editor as an installer tunes two channels: a channel picked by its tile, a
// band's slider dragged, a frequency, a Q and a gain typed, a spin stepped; then the crossover's
// type, slope and frequency, the channel's level, its delay in each unit, polarity and mute. Each
// step changes what the window shows and, once settled, exactly that reaches the device, after
// which the link is back to idle polling. With a device whose live data came from a machine
// preset, the first edit renames them "Custom" on the device once, and the edits after it still
// go out. The last channel, 12, is tuned the same way on its own, its level and delay included.
#include <QTest>

#include <functional>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/system_rows.h"
#include "model/value_tables.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "output/output_tile_strip.h"
#include "resources/output_template.h"
#include "support/ui/journey.h"
#include "support/ui/output_editor_support.h"

namespace {

using namespace output_layout;

class OutputJourney : public Journey {
protected:
    // Every channel in parametric mode on the device, so that frequency and Q take typing.
    void Prepare(devsim::SimDevice& device) override
    {
        for (int slot = 0; slot < devsim::SimSlots; ++slot) {
            std::vector<std::uint8_t> image = device.Image(slot);
            for (int c = 0; c < OutputRowCount; ++c) image[std::size_t(OutputRowStart(c) + OutRow::EqMode)] = 0;
            device.SetImage(slot, image);
        }
    }

    CKTV_OutData& Out() { return *View().Model().GetOutput(SelectedOutputChannel); }
    CNumEdit* Edit(int id) { return Editor()->Edit(id); }

    // One user step: it must change what value() reads, the window must show the new value
    // (shown(), when given) and the device must then agree with the program.
    void Step(const std::string& name, const std::function<int()>& value, const std::function<void()>& act,
              const std::function<int()>& shown = {})
    {
        SCOPED_TRACE(name);
        const int before = value();
        act();
        EXPECT_NE(value(), before) << name << " changed nothing";
        if (shown) {
            EXPECT_EQ(shown(), value()) << "the window shows the new value";
        }
        EXPECT_TRUE(Settled(name + " on channel " + std::to_string(SelectedOutputChannel + 1)));
    }
    // Typed text, the first candidate that differs from what the edit shows.
    void TypeFresh(int id, std::initializer_list<const char*> candidates)
    {
        CNumEdit* e = Edit(id);
        for (const char* text : candidates) {
            if (e->text() == QString::fromLatin1(text)) continue;
            TypeInto(e, QString::fromLatin1(text));
            return;
        }
    }
    void PickFresh(int id)
    {
        CComBoxBtn* list = Editor()->List(id);
        const int now = list->GetCurSel();
        ASSERT_TRUE(PickFromList(list, now == 1 ? 2 : 1));
        Activate();
    }

    void TuneChannel(int channel)
    {
        OutputTileStrip& strip = static_cast<OutputTileStrip&>(View().Tiles());
        Click(strip.Tile(channel)->ChannelButton());
        ASSERT_EQ(SelectedOutputChannel, channel);
        ASSERT_TRUE(Settled("select channel " + std::to_string(channel + 1) + " by its tile"));

        const int band = 4;
        CBitmapSlider* slider = Editor()->Slider(BandSlider + band);
        Step("band slider dragged", [&] { return Out().GetBand(band)->GetGainSteps(); }, [&] {
            const QPoint thumb(slider->width() / 2, slider->PositionToPixel(slider->GetRawPos()));
            Drag(slider, thumb, thumb + QPoint(0, thumb.y() > slider->height() / 2 ? -40 : 40));
        }, [&] { return Edit(BandGain + band)->GetValue(); });
        Step("frequency typed", [&] { return Out().GetBand(7)->GetFreq(); },
             [&] { TypeFresh(BandFreq + 7, {"1000", "1250"}); }, [&] { return Edit(BandFreq + 7)->GetValue(); });
        Step("Q typed", [&] { return Out().GetBand(7)->GetBandwidthIndex(); }, [&] {
            const int now = Out().GetBand(7)->GetBandwidthIndex();
            TypeInto(Edit(BandQ + 7), QString::number(QForBandwidthIndex(now == 60 ? 90 : 60), 'f', 3));
        });
        Step("gain typed", [&] { return Out().GetBand(7)->GetGainSteps(); },
             [&] { TypeFresh(BandGain + 7, {"-4.5", "3.0"}); }, [&] { return Edit(BandGain + 7)->GetValue(); });
        Step("frequency spin stepped", [&] { return Out().GetBand(12)->GetFreq(); }, [&] {
            CNumSpin* spin = Editor()->Spin(BandFreqSpin + 12);
            ClickAt(spin, QPoint(spin->width() / 2, 2));
        }, [&] { return Edit(BandFreq + 12)->GetValue(); });
    }
};

TEST_P(OutputJourney, TwoChannelsTunedThroughTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(TuneChannel(2));
    ASSERT_NO_FATAL_FAILURE(TuneChannel(5));

    Step("high-pass type picked", [&] { return Out().GetHighPass()->GetXoverType(); }, [&] { PickFresh(HighPassType); });
    Step("high-pass slope picked", [&] { return Out().GetHighPass()->GetSlope(); }, [&] { PickFresh(HighPassSlope); });
    Step("high-pass frequency typed", [&] { return Out().GetHighPass()->GetFreq(); },
         [&] { TypeFresh(HighPassFreq, {"80", "100"}); }, [&] { return Edit(HighPassFreq)->GetValue(); });
    Step("level typed", [&] { return Out().GetGain(); }, [&] { TypeFresh(Gain, {"-6.0", "-3.0"}); },
         [&] { return Edit(Gain)->GetValue(); });
    for (int unit = 0; unit < 3; ++unit) {
        ASSERT_TRUE(PickFromList(Editor()->List(DelayUnit), unit));
        Activate();
        ASSERT_TRUE(Settled("delay unit " + std::to_string(unit) + " picked"));
        static const char* const texts[3][2] = {{"1.5", "2.5"}, {"40", "60"}, {"20", "30"}};
        Step("delay typed in unit " + std::to_string(unit), [&] { return int(Out().GetDelay()); },
             [&] { TypeFresh(Delay, {texts[unit][0], texts[unit][1]}); });
    }
    Step("polarity", [&] { return int(Out().GetPolarity()); }, [&] { Click(Editor()->BitButton(Polarity)); },
         [&] { return int(Editor()->BitButton(Polarity)->GetCheck()); });
    Step("mute", [&] { return Out().GetOutputOn(); }, [&] { Click(Editor()->BitButton(Mute)); },
         [&] { return int(!Editor()->BitButton(Mute)->GetCheck()); });

    // The live data now belong to no preset, on the device and in the program.
    EXPECT_EQ(SystemRows.currentPreset, 0);
    const std::vector<std::uint8_t> live = rig->device.Image(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(live.data())), "Custom");
}

// The last of the twelve channels: picked by its tile, then its bands, level and delay edited; each
// edit reaches the device's row of channel 12.
TEST_P(OutputJourney, TheTwelfthChannelTunedThroughTheEditor)
{
    constexpr int Last = OutputRowCount - 1;
    ASSERT_NO_FATAL_FAILURE(TuneChannel(Last));
    Step("level typed", [&] { return Out().GetGain(); }, [&] { TypeFresh(Gain, {"-6.0", "-3.0"}); },
         [&] { return Edit(Gain)->GetValue(); });
    ASSERT_TRUE(PickFromList(Editor()->List(DelayUnit), 0));
    Activate();
    ASSERT_TRUE(Settled("delay unit picked on channel 12"));
    Step("delay typed", [&] { return int(Out().GetDelay()); }, [&] { TypeFresh(Delay, {"1.5", "2.5"}); });

    const std::vector<std::uint8_t> live = rig->device.Image(0);
    const std::uint8_t* row = live.data() + OutputRowStart(Last);
    EXPECT_EQ(ReadI16(row + OutRow::Gain), Out().GetGain()) << "channel 12's level on the device";
    EXPECT_EQ(ReadI16(row + OutRow::Delay), int(Out().GetDelay())) << "channel 12's delay on the device";
    EXPECT_EQ(ReadI16(row + ItemSize * 7 + 2), Out().GetBand(7)->GetGainSteps() + 400) << "channel 12's band 8 gain";
}

INSTANTIATE_JOURNEY(OutputJourney);

}  // namespace
