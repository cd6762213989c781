// The output editor in the running program against the simulated device, on the fake HID bus and
// on loopback TCP: every edit made through the editor's own widgets (a band dragged on the graph,
// typed band values, the delay stepped with its spin, crossover lists, polarity, the switch and the
// level) lands in the model, on the screen and on the device in exactly the items of the channels
// it concerns: the selected one and, for the edits that are copied, its linked channels. The
// channels outside the link stay as they were, in the program and on the device. Selecting a
// channel by its tile or by its position marker moves the editor and sends nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "controls/num_edit.h"
#include "controls/response_graph.h"
#include "link/link_state.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/link_values.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/value_tables.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "output/output_tile_strip.h"
#include "protocol/device_frame.h"
#include "resources/output_template.h"
#include "shell/main_frame.h"
#include "support/image_fields.h"
#include "support/link_rig.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/wire_options.h"
#include "support/ui/output_editor_support.h"

namespace {

using namespace output_layout;

// One write the device received: the output channel and the item of its row.
struct Write {
    int channel, item;
    auto operator<=>(const Write&) const = default;
};

std::string Describe(const std::set<Write>& writes) {
    std::string out;
    for (const Write& w : writes) out += "ch" + std::to_string(w.channel) + "/item" + std::to_string(w.item) + " ";
    return out.empty() ? "nothing" : out;
}

class OutputEndToEnd : public ::testing::TestWithParam<Wire>, protected WithControlsApp {
public:
    void SetUp() override {
        rig = std::make_unique<AppRig>(RigOptionsFor(GetParam()));
        // Speakers on the car, so that the markers show: channels 0..7 on row 6, 8..10 on row 7.
        rig->device.SetRow(6, {1, 7, 2, 8, 3, 9, 13, 16});
        rig->device.SetRow(7, {22, 23, 19, 0, 0, 0, 0, 0});
        // Every channel in parametric mode, so that frequency and Q take typing.
        std::vector<std::uint8_t> image = rig->device.Image(0);
        for (int c = 0; c < 12; ++c) image[std::size_t(OutputRowStart(c) + OutRow::EqMode)] = 0;
        rig->device.SetImage(0, image);
        ASSERT_TRUE(rig->Start());
        ASSERT_TRUE(rig->Connect());
        editor = dynamic_cast<COutputDlg*>(&rig->View().Output());
        ASSERT_NE(editor, nullptr);
        QWidget* frame = rig->App().Frame();
        frame->show();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_TRUE(editor->isVisible()) << "the output page is the first one shown";
    }
    void TearDown() override {
        if (!rig) return;
        EXPECT_TRUE(rig->device.Violations().empty()) << rig->device.Violations().front();
        EXPECT_EQ(rig->device.Counters().badFrames, 0);
        rig->Stop();
        rig.reset();
    }

    CKTV_Data& Model() { return rig->View().Model(); }
    CKTV_OutData& Out(int c) { return *Model().GetOutput(c); }
    OutputTileStrip& Strip() { return static_cast<OutputTileStrip&>(rig->View().Tiles()); }

    // The channel as the device holds it, read back with the program's own row reader.
    std::unique_ptr<CKTV_OutData> OnDevice(int c) {
        const std::vector<std::uint8_t> image = rig->device.Image(0);
        auto r = std::make_unique<CKTV_OutData>();
        r->LoadFromRow(image.data() + OutputRowStart(c));
        return r;
    }

    // Waits until the program has sent what the edit marked: the link's queue empty and two more
    // idle polls (each poll follows a scan of the marks) seen by the device.
    bool Settle() {
        const int polls = rig->device.Counters().polls;
        return rig->PumpUntil([&] {
            return rig->device.Counters().polls >= polls + 2 && rig->View().Link().command.Count() == 0 &&
                   TransferBusy == 0;
        });
    }
    // The output writes the device received since the log was cleared; every other write (the
    // preset-name bookkeeping of the first edit) is a system item.
    // most: the most writes any one item got.
    std::set<Write> OutputWrites(int* most = nullptr) {
        std::map<Write, int> writes;
        for (const devsim::SimFrame& f : rig->device.Log()) {
            if (f.command != devsim::CmdWrite) continue;
            EXPECT_TRUE(f.dataClass == ClassOutput || f.dataClass == ClassSystem) << "class " << int(f.dataClass);
            if (f.dataClass != ClassOutput) continue;
            ++writes[{f.target, f.item}];
        }
        std::set<Write> out;
        int n = 0;
        for (const auto& [w, count] : writes) {
            out.insert(w);
            n = std::max(n, count);
        }
        if (most) *most = n;
        return out;
    }
    // Each channel's writes of a band item carry frequencies that move by at most an octave
    // from the one the device had, and end at the frequency the program holds.
    void ExpectOctaveSteps(int band) {
        std::map<int, int> last;
        for (int c = 0; c < 12; ++c) last[c] = deviceFreqBefore_[std::size_t(c)];
        for (const devsim::SimFrame& f : rig->device.Log()) {
            if (f.command != devsim::CmdWrite || f.dataClass != ClassOutput || f.item != band) continue;
            const int freq = ReadI16(f.payload.data());
            int& from = last[f.target];
            EXPECT_LE(std::max(freq, from), 2 * std::min(freq, from)) << "channel " << int(f.target) << ": " << from << " to " << freq;
            from = freq;
        }
        for (int c = 0; c < 12; ++c) EXPECT_EQ(last[c], Out(c).GetBand(band)->GetFreq()) << "channel " << c;
    }
    std::array<int, 12> deviceFreqBefore_{};

    // The writes in order with their bytes, for a failure's message.
    std::string Sequence() {
        std::string out;
        for (const devsim::SimFrame& f : rig->device.Log()) {
            if (f.command != devsim::CmdWrite) continue;
            char head[40];
            std::snprintf(head, sizeof head, "\n  class %d target %d item %d:", f.dataClass, f.target, f.item);
            out += head;
            for (std::uint8_t b : f.payload) out += " " + std::to_string(b);
        }
        return out;
    }
    // Every output row on the device equals the program's (the name item and the lock record
    // aside), so each write carried exactly the model's bytes.
    void ExpectDeviceMatchesModel(const std::string& what) {
        Model().StoreToImage();
        const std::vector<std::uint8_t> image = rig->device.Image(0);
        for (int c = 0; c < 12; ++c) {
            const int start = OutputRowStart(c);
            EXPECT_EQ(FirstImageDifference(LiveParameterImage, image.data(), ImageSize,
                                           [&](int offset) { return offset < start || offset >= start + OutRow::Name; }),
                      "")
                << what << ": channel " << c;
        }
    }

    void TypeText(int id, const QString& text) { TypeInto(editor->Edit(id), text); }
    void Pick(int listId, int index) {
        ASSERT_TRUE(PickFromList(editor->List(listId), index));
        // The list's popup had the activation; the user's next click goes to the main window.
        QWidget* frame = rig->App().Frame();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void Click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
        ProcessEvents();
    }
    // Drags band i's handle on the graph by (dx, dy) pixels in a few steps and lets the graph's
    // 200 ms report go out.
    void DragBand(int band, QPoint by) {
        CFStatic* graph = editor->Graph();
        graph->repaint();  // the handles take their places as the graph draws
        const GraphRect h = Out(SelectedOutputChannel).GetBand(band)->GetHandleRect();
        const QPoint start((h.left + h.right) / 2, (h.top + h.bottom) / 2);
        // The graph picks the band under the pointer as it moves: come from beside the handle.
        QTest::mouseMove(graph, start + QPoint(-20, 20));
        QTest::mouseMove(graph, start);
        QTest::mousePress(graph, Qt::LeftButton, {}, start);
        ASSERT_TRUE(Out(SelectedOutputChannel).GetBand(band)->HandleGrabbed) << "the press holds the band";
        for (int k = 1; k <= 6; ++k) QTest::mouseMove(graph, start + by * k / 6);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, start + by);
        for (int k = 0; k < 3; ++k) {
            rig->timers->Advance(CFStatic::NotifyPeriodMs);
            ProcessEvents();
        }
    }

    std::unique_ptr<AppRig> rig;
    COutputDlg* editor = nullptr;
};

// What one edit does, seen from one channel: the value it changes, the value the editor shows
// for the selected channel, and the items that carry it.
struct Edit {
    const char* name;
    std::function<void(OutputEndToEnd&, const std::vector<int>& involved)> act;
    std::function<int(CKTV_OutData&)> value;
    std::function<int(OutputEndToEnd&)> shown;
    std::vector<int> items;
    enum Copy { Same, ByDifference, None } copy;
    // A band's frequency reaches the device in steps of at most an octave, one write per step.
    bool frequencySteps = false;
};

// The first candidate that none of the channels holds yet (the selected one last in the list),
// else one that at least the selected channel does not hold.
int Fresh(OutputEndToEnd& t, const std::vector<int>& channels, const std::function<int(CKTV_OutData&)>& value,
          std::initializer_list<int> candidates) {
    for (int v : candidates)
        if (std::none_of(channels.begin(), channels.end(), [&](int c) { return value(t.Out(c)) == v; })) return v;
    for (int v : candidates)
        if (value(t.Out(channels.back())) != v) return v;
    ADD_FAILURE() << "no fresh value";
    return *candidates.begin();
}

std::vector<Edit> Edits() {
    auto freq = [](int b) { return [b](CKTV_OutData& r) { return r.GetBand(b)->GetFreq(); }; };
    auto q = [](int b) { return [b](CKTV_OutData& r) { return r.GetBand(b)->GetBandwidthIndex(); }; };
    auto gain = [](int b) { return [b](CKTV_OutData& r) { return r.GetBand(b)->GetGainSteps(); }; };
    auto hpSlope = [](CKTV_OutData& r) { return r.GetHighPass()->GetSlope(); };
    auto lpType = [](CKTV_OutData& r) { return r.GetLowPass()->GetXoverType(); };
    auto delay = [](CKTV_OutData& r) { return int(r.GetDelay()); };
    auto polarity = [](CKTV_OutData& r) { return int(r.GetPolarity()); };
    auto on = [](CKTV_OutData& r) { return r.GetOutputOn(); };
    auto level = [](CKTV_OutData& r) { return r.GetGain(); };
    auto editValue = [](int id) { return [id](OutputEndToEnd& t) { return t.editor->Edit(id)->GetValue(); }; };
    return {
        {"band dragged on the graph",
         [](OutputEndToEnd& t, const std::vector<int>&) { t.DragBand(12, QPoint(40, -30)); },
         [](CKTV_OutData& r) { return r.GetBand(12)->GetFreq() * 1000 + r.GetBand(12)->GetGainSteps(); },
         [](OutputEndToEnd& t) { return t.editor->Edit(BandFreq + 12)->GetValue() * 1000 + t.editor->Edit(BandGain + 12)->GetValue(); },
         {12}, Edit::Same, true},
        {"typed band frequency",
         [freq](OutputEndToEnd& t, const std::vector<int>& in) { t.TypeText(BandFreq + 10, QString::number(Fresh(t, in, freq(10), {1000, 1250, 800, 630}))); },
         freq(10), editValue(BandFreq + 10), {10}, Edit::Same, true},
        {"typed band Q",
         [q](OutputEndToEnd& t, const std::vector<int>& in) {
             const int v = Fresh(t, in, q(2), {90, 60, 30, 120});
             t.TypeText(BandQ + 2, QString::number(QForBandwidthIndex(v), 'f', 3));
         },
         q(2), editValue(BandQ + 2), {2}, Edit::Same},
        {"typed band gain",
         [gain](OutputEndToEnd& t, const std::vector<int>& in) {
             const int v = Fresh(t, in, gain(30), {155, 245, 170, 230});
             t.TypeText(BandGain + 30, QString::number((v - 200) / 10.0, 'f', 1));
         },
         gain(30), editValue(BandGain + 30), {30}, Edit::Same},
        {"delay stepped with the spin",
         [](OutputEndToEnd& t, const std::vector<int>&) {
             CNumEdit* e = t.editor->Edit(Delay);
             QTest::mouseClick(e, Qt::LeftButton);
             QTest::keyClick(e, Qt::Key_Up);
             ProcessEvents();
         },
         delay, editValue(Delay), {ItemBasic}, Edit::None},
        {"high-pass slope picked",
         [hpSlope](OutputEndToEnd& t, const std::vector<int>& in) { t.Pick(HighPassSlope, Fresh(t, in, hpSlope, {6, 4, 2, 5})); },
         hpSlope, [](OutputEndToEnd& t) { return t.editor->List(HighPassSlope)->GetCurSel(); }, {ItemCrossover}, Edit::Same},
        {"low-pass type picked",
         [lpType](OutputEndToEnd& t, const std::vector<int>& in) { t.Pick(LowPassType, Fresh(t, in, lpType, {2, 1, 0})); },
         lpType, [](OutputEndToEnd& t) { return t.editor->List(LowPassType)->GetCurSel(); }, {ItemCrossover}, Edit::Same},
        {"polarity toggled", [](OutputEndToEnd& t, const std::vector<int>&) { t.Click(t.editor->BitButton(Polarity)); },
         polarity, [](OutputEndToEnd& t) { return int(t.editor->BitButton(Polarity)->GetCheck()); }, {ItemBasic}, Edit::None},
        {"switched off and on", [](OutputEndToEnd& t, const std::vector<int>&) { t.Click(t.editor->BitButton(Mute)); },
         on, [](OutputEndToEnd& t) { return int(!t.editor->BitButton(Mute)->GetCheck()); }, {ItemBasic}, Edit::None},
        {"typed level",
         [level](OutputEndToEnd& t, const std::vector<int>& in) {
             const int v = Fresh(t, in, level, {450, 420, 480, 390});
             t.TypeText(Gain, QString::number((v - 600) / 10.0, 'f', 1));
         },
         level, editValue(Gain), {ItemBasic}, Edit::ByDifference},
    };
}

TEST_P(OutputEndToEnd, EveryEditReachesTheDeviceOnExactlyItsChannels) {
    const struct {
        const char* name;
        int selected;
        std::vector<int> linked;
        std::function<int(int)> value;  // the link value of a member
    } states[] = {
        {"alone", 3, {}, {}},
        {"left/right pair", 6, {7}, [](int) { return 6; }},
        {"link group", 4, {0, 2, 9}, [](int) { return GroupLinkValue(0); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        for (int c = 0; c < 12; ++c) ChannelLinkTable[std::size_t(c)] = c;
        if (s.value) {
            ChannelLinkTable[std::size_t(s.selected)] = s.value(s.selected);
            for (int m : s.linked) ChannelLinkTable[std::size_t(m)] = s.value(m);
        }
        Click(Strip().Tile(s.selected)->ChannelButton());
        ASSERT_EQ(SelectedOutputChannel, s.selected);
        std::vector<int> involved = s.linked;
        involved.push_back(s.selected);
        for (const Edit& e : Edits()) {
            SCOPED_TRACE(e.name);
            ASSERT_TRUE(Settle());
            std::array<int, 12> before{}, deviceBefore{};
            for (int c = 0; c < 12; ++c) {
                before[std::size_t(c)] = e.value(Out(c));
                deviceBefore[std::size_t(c)] = e.value(*OnDevice(c));
            }
            for (int c = 0; c < 12; ++c) deviceFreqBefore_[std::size_t(c)] = OnDevice(c)->GetBand(e.items.front() % 31)->GetFreq();
            rig->device.ClearLog();
            e.act(*this, involved);
            ASSERT_TRUE(Settle());

            const int now = e.value(Out(s.selected));
            ASSERT_NE(now, before[std::size_t(s.selected)]) << "the edit changed nothing";
            EXPECT_EQ(e.shown(*this), now) << "the editor shows the new value";
            std::set<Write> expected;
            for (int c = 0; c < 12; ++c) {
                const bool member = std::find(s.linked.begin(), s.linked.end(), c) != s.linked.end();
                int want = before[std::size_t(c)];
                if (c == s.selected) want = now;
                else if (member && e.copy == Edit::Same) want = now;
                else if (member && e.copy == Edit::ByDifference)
                    want = std::clamp(before[std::size_t(c)] + now - before[std::size_t(s.selected)], 0, 600);
                EXPECT_EQ(e.value(Out(c)), want) << "channel " << c << " in the program";
                EXPECT_EQ(e.value(*OnDevice(c)), want) << "channel " << c << " on the device";
                // The copy sets every mate, also one that held the value already.
                if (c == s.selected || (member && e.copy != Edit::None)) {
                    for (int item : e.items) expected.insert({c, item});
                } else {
                    EXPECT_EQ(e.value(*OnDevice(c)), deviceBefore[std::size_t(c)]);
                }
            }
            int most = 0;
            const std::set<Write> got = OutputWrites(&most);
            EXPECT_EQ(got, expected) << "got " << Describe(got) << "wanted " << Describe(expected);
            if (!e.frequencySteps) {
                // Once, or twice when the link's scan ran between the two setters of one edit
                // (the level also switches the channel on); the last write holds the final bytes.
                EXPECT_LE(most, 2) << Sequence();
            } else {
                ExpectOctaveSteps(e.items.front());
            }
            ExpectDeviceMatchesModel(e.name);
        }
        // The switch comes back on for the next state.
        if (Out(s.selected).GetOutputOn() == 0) Click(editor->BitButton(Mute));
    }
}

TEST_P(OutputEndToEnd, ATileOrAMarkerSelectsTheChannelAndTheNextEditLandsOnIt) {
    ChannelLinkTable[5] = GroupLinkValue(1);
    ChannelLinkTable[1] = GroupLinkValue(1);
    const struct {
        const char* how;
        int channel;
        std::function<void(OutputEndToEnd&)> select;
        std::vector<int> highlighted;  // tiles shown selected
    } cases[] = {
        {"tile", 6, [](OutputEndToEnd& t) { t.Click(t.Strip().Tile(6)->ChannelButton()); }, {6}},
        {"marker of the front-right woofer", 5, [](OutputEndToEnd& t) { t.Click(t.editor->Marker(9)); }, {1, 5}},
        {"marker of the centre tweeter", 10, [](OutputEndToEnd& t) { t.Click(t.editor->Marker(19)); }, {10}},
        {"tile of a group member", 1, [](OutputEndToEnd& t) { t.Click(t.Strip().Tile(1)->ChannelButton()); }, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Settle());
        rig->device.ClearLog();
        c.select(*this);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(SelectedOutputChannel, c.channel);
        EXPECT_TRUE(OutputWrites().empty()) << "a selection sends nothing";
        // The editor, its marker and the tiles show the channel.
        EXPECT_EQ(editor->ChannelNameLabel()->text(), QStringLiteral("CH%1").arg(c.channel + 1));
        EXPECT_EQ(editor->Graph()->ShownOutputChannel(), c.channel);
        EXPECT_EQ(editor->Edit(Gain)->GetValue(), Out(c.channel).GetGain());
        EXPECT_EQ(editor->Edit(BandFreq + 7)->GetValue(), Out(c.channel).GetBand(7)->GetFreq());
        // The tiles and the markers of the channel and its link mates are lit, no others.
        for (int j = 0; j < 12; ++j) {
            const bool lit = std::find(c.highlighted.begin(), c.highlighted.end(), j) != c.highlighted.end();
            EXPECT_EQ(Strip().ChannelButtonChecked(j), lit) << "tile " << j;
            if (CBtnPng* m = editor->Marker(SpeakerAssignment(j))) {
                EXPECT_EQ(m->GetCheck(), lit) << "marker of " << j;
            }
        }

        // A typed gain of band 0 goes to the channel now shown (and its group), nowhere else.
        rig->device.ClearLog();
        const int v = Out(c.channel).GetBand(0)->GetGainSteps() == 240 ? 160 : 240;
        TypeText(BandGain, QString::number((v - 200) / 10.0, 'f', 1));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Out(c.channel).GetBand(0)->GetGainSteps(), v);
        std::set<Write> expected;
        for (int j = 0; j < 12; ++j)
            if (j == c.channel || (ChannelLinkTable[std::size_t(j)] == ChannelLinkTable[std::size_t(c.channel)]))
                expected.insert({j, 0});
        EXPECT_EQ(OutputWrites(), expected) << Describe(OutputWrites());
        ExpectDeviceMatchesModel(c.how);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, OutputEndToEnd, ::testing::Values(Wire::Hid, Wire::Tcp),
                         [](const ::testing::TestParamInfo<Wire>& info) { return std::string(WireName(info.param)); });

}  // namespace
