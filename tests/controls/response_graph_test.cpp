/*
 * Tests the response-graph control CFStatic against a CKTV_Data tree: the fixed layout of plot and
 * grid, which band is highlighted after redraws and channel switches, hit-testing and dragging of
 * handles and edges, crossover limits, music-input bands, focus loss and degenerate sizes. The
 * fixture makes a RecordingWindow the Qt parent of a QLineEdit and of the graph, and keeps the
 * messages the window receives. A SteppedTimerClock means the graph's notify timer fires only when
 * Tick advances it. ResetAll runs on both sides of each test because tests change shared state
 * such as the ChannelCurveShown flags. Pixels are read back from grab() or from the graph's
 * Surface().
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "controls/response_graph.h"
#include "core/reset_all.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/ktv_eq.h"
#include "model/shared_state.h"
#include "model/value_tables.h"
#include "model/view_selection.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// The output editor's graph: 1210 x 320 pixels, so the plot is 1160 x 290.
constexpr int GraphWidth = 1210;
constexpr int GraphHeight = 320;

// QTest's mouse helpers take a QPoint, so handle rectangles are reduced to their centre to aim the
// pointer inside them.
QPoint Centre(const GraphRect& r) {
    const GraphPoint c = r.Centre();
    return QPoint(c.x, c.y);
}

// Red text on the dark plot: anti-aliased glyphs rarely reach pure red, so any clearly red pixel.
bool HasReddish(const QImage& img, const QRect& area) {
    // Clipping to the image keeps PixelAt within bounds when a handle or label rectangle reaches
    // past the grabbed image.
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c = PixelAt(img, x, y);
            // Example: (200, 60, 50) passes, since 200 exceeds 140, 2*60+40 = 160 and 2*50+40 =
            // 140; a grey (150, 150, 150) fails the second test.
            if (c.red() > 140 && c.red() > 2 * c.green() + 40 && c.red() > 2 * c.blue() + 40) return true;
        }
    return false;
}

QRect ToQRect(const GraphRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

class GraphTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        // Clears shared state before anything is built, so the data and the graph start from
        // defaults whatever the previous test changed.
        ResetAll();
        clock = std::make_unique<SteppedTimerClock>();
        root = std::make_unique<CKTV_Data>();
        owner = std::make_unique<RecordingWindow>();
        // The window is 20 px wider and 60 px taller than the graph, so the line edit below it,
        // spanning y 330 to 354, fits inside the 380 px height.
        owner->resize(GraphWidth + 20, GraphHeight + 60);
        // A second focusable child, used to take the focus away from the graph in the focus-loss
        // test.
        other = new QLineEdit(owner.get());
        other->setGeometry(0, GraphHeight + 10, 100, 24);
        graph = new CFStatic(owner.get());
        graph->setGeometry(0, 0, GraphWidth, GraphHeight);
        // Notifications go to this owner and are recorded in owner->messages; the no-owner test
        // shows that without one nothing is posted.
        graph->SetOwner(owner.get());
    }
    void TearDown() override {
        // The owner goes first: as Qt parent it deletes the graph, which was given root.get(),
        // before root is freed.
        owner.reset();
        root.reset();
        clock.reset();
        ResetAll();
    }

    // Attaches the data, then selects the channel and then the mode; output tests pass 4 to both
    // AttachData and SetMode, music tests pass 3.
    void AttachOutput(int channel = 0) {
        graph->AttachData(root.get(), 4);
        graph->ShowOutputChannel(channel);
        graph->SetMode(4);
    }
    void AttachMusic(int input = 0) {
        graph->AttachData(root.get(), 3);
        graph->ShowMusicInput(input);
        graph->SetMode(3);
    }
    void Show() {
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    }
    CKTV_OutData& Out(int c = 0) { return *root->GetOutput(c); }
    CFilter& Band(int i, int c = 0) { return *Out(c).GetBand(i); }
    // Advances the 200 ms timer and delivers what it posted.
    std::vector<RecordedMessage> Tick() {
        owner->messages.clear();
        clock->Advance(CFStatic::NotifyPeriodMs);
        ProcessEvents();
        return owner->Of(WM_GRAPH_FILTER_CHANGED);
    }
    void Move(QPoint p) { QTest::mouseMove(graph, p); }
    void Press(QPoint p) { QTest::mousePress(graph, Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(graph, Qt::LeftButton, {}, p); }

    std::unique_ptr<SteppedTimerClock> clock;
    std::unique_ptr<CKTV_Data> root;
    std::unique_ptr<RecordingWindow> owner;
    QLineEdit* other = nullptr;
    CFStatic* graph = nullptr;
};

TEST(GraphLabels, BandNumberTextAndAlignment) {
    // High-pass and low-pass bands are labelled with a letter whatever their index; the other
    // types show the index plus one.
    EXPECT_EQ(CFStatic::BandNumberText(FilterHighPass, 31), "H");
    EXPECT_EQ(CFStatic::BandNumberText(FilterLowPass, 0), "L");
    EXPECT_EQ(CFStatic::BandNumberText(FilterPeaking, 4), "5");
    EXPECT_EQ(CFStatic::BandNumberText(FilterLowShelf, 0), "1");
    struct Case {
        int handleRight, plotRight, freq, align;
    } cases[] = {
        {1200, 1200, 1000, Qt::AlignLeft},  // at the plot's right edge, whatever the frequency
        {1200, 1200, 20, Qt::AlignLeft},    {100, 1200, 20, Qt::AlignRight},
        {100, 1200, 19, Qt::AlignRight},    {900, 1200, 20000, Qt::AlignLeft},
        {500, 1200, 1000, Qt::AlignHCenter},
    };
    // A handle at the plot's right edge is left-aligned at any frequency; otherwise 20 Hz and
    // below align right, 20000 Hz aligns left and 1000 Hz is centred.
    for (const auto& c : cases)
        EXPECT_EQ(CFStatic::BandNumberAlignment(c.handleRight, c.plotRight, c.freq), c.align)
            << c.handleRight << " " << c.freq;
}

TEST_F(GraphTest, LayoutPlacesPlotAndGridOnce) {
    AttachOutput();
    // The margins are 40 px on the left, where the scale is drawn, 10 px at the top and right and
    // 20 px at the bottom.
    EXPECT_EQ(graph->PlotRect(), (GraphRect{40, 10, GraphWidth - 10, GraphHeight - 20}));
    EXPECT_EQ(graph->GridX(0), 40);  // 20 Hz on the plot's left edge
    // Grid positions come from FreqToPixel over the 1160 px plot width and are shifted by the 40
    // px left margin into graph coordinates.
    EXPECT_EQ(graph->GridX(26), FreqToPixel(10000, GraphWidth - 50) + 40);
    EXPECT_EQ(graph->ItemId(), 0x300);
    graph->resize(300, 100);  // the layout does not follow a resize
    EXPECT_EQ(graph->PlotRect().right, GraphWidth - 10);
}

TEST_F(GraphTest, HighlightLifecycleFollowsRedrawAndShow) {
    Band(4).SetGainSteps(260);  // +6 dB, so the band's response has an area
    AttachOutput();
    Show();
    const GraphRect handle = Band(4).GetHandleRect();
    // GainToPixel gives a plot-relative row, so the 10 px top margin is added to reach graph
    // coordinates.
    const int zeroY = GainToPixel(0, graph->PlotRect().Height()) + 10;
    // 3 px right of the handle centre and 4 px above the 0 dB line lies inside the boosted band's
    // area, which is filled only while the band is highlighted.
    const QPoint insideFill(Centre(handle).x() + 3, zeroY - 4);
    // fill is the highlighted area's colour; plotBackground is what that pixel shows otherwise.
    const QColor fill(23, 25, 31), plotBackground(41, 44, 51);

    struct Step {
        const char* what;
        std::function<void()> act;
        bool highlighted;
    } steps[] = {
        {"ShowOutputChannel", [&] { graph->ShowOutputChannel(0); }, false},
        {"Redraw(4)", [&] { graph->Redraw(4); }, true},
        {"Redraw(-1)", [&] { graph->Redraw(-1); }, true},
        {"repaint", [&] { graph->repaint(); }, true},
        {"ShowOutputChannel again", [&] { graph->ShowOutputChannel(0); }, false},
        {"Redraw(4) again", [&] { graph->Redraw(4); }, true},
        {"Redraw(-1) again", [&] { graph->Redraw(-1); }, true},
        {"EnableGraph", [&] { graph->EnableGraph(true); }, false},
    };
    // The steps run in order and each depends on the ones before: ShowOutputChannel and
    // EnableGraph clear the highlight, Redraw(4) sets it, and Redraw(-1) and a plain repaint keep
    // whatever is set.
    for (const auto& s : steps) {
        s.act();
        const QImage img = graph->grab().toImage();
        EXPECT_EQ(graph->CurrentBand() == &Band(4), s.highlighted) << s.what;
        EXPECT_EQ(PixelAt(img, insideFill.x(), insideFill.y()), s.highlighted ? fill : plotBackground) << s.what;
        // The handle's number and the band label both turn red only while the band is highlighted,
        // checked with the loose red test above.
        EXPECT_EQ(HasReddish(img, ToQRect(handle)), s.highlighted) << s.what << ": red number";
        EXPECT_EQ(HasReddish(img, ToQRect(Band(4).GetLabelRect())), s.highlighted) << s.what << ": label";
    }
}

TEST_F(GraphTest, RedrawLeavesTheScaleAloneAndOutOfRangeIndexesSelectNothing) {
    AttachOutput();
    graph->RenderAll();
    // The copy fixes the reference image before Redraw paints over the surface.
    const QImage before = graph->Surface().copy();
    graph->Redraw(7);
    const QImage after = graph->Surface();
    // Redraw repaints only the plot: the 40 px scale column and the 20 px bottom strip stay equal,
    // while the plot interior changes with band 7's highlight.
    EXPECT_EQ(before.copy(0, 0, 40, GraphHeight), after.copy(0, 0, 40, GraphHeight));
    EXPECT_EQ(before.copy(0, GraphHeight - 20, GraphWidth, 20), after.copy(0, GraphHeight - 20, GraphWidth, 20));
    EXPECT_NE(before.copy(40, 10, GraphWidth - 50, GraphHeight - 30), after.copy(40, 10, GraphWidth - 50, GraphHeight - 30));

    graph->Redraw(99);  // no such band: nothing is selected, the highlight stays
    // An unknown index gives SelectedBandIndex -1, yet CurrentBand still points at band 7 from
    // Redraw(7).
    EXPECT_EQ(graph->SelectedBandIndex(), -1);
    EXPECT_EQ(graph->CurrentBand(), &Band(7));
    graph->ShowOutputChannel(12);  // no such channel: the graph keeps what it shows
    graph->ShowOutputChannel(-1);
    // Both out-of-range channels are ignored: ItemId stays 0x300 and channel 0 is still shown.
    EXPECT_EQ(graph->ItemId(), 0x300);
    EXPECT_EQ(graph->ShownOutputChannel(), 0);
}

TEST_F(GraphTest, ExtraCurvesAreDrawnOnlyForOtherChannelsWithTheirFlagSet) {
    Band(15, 2).SetGainSteps(300);  // +10 dB on channel 3 at 630 Hz, so its curve stands apart
    AttachOutput(0);
    // Reads the pixel where channel 2's computed curve crosses 630 Hz; the curve points are in
    // graph pixels and are rounded to the nearest one.
    const auto probe = [&] {
        graph->RenderAll();
        const auto& pts = Out(2).GetExactCurvePoints();
        const GraphPointF p = pts[std::size_t(FreqToPlotIndex(630))];
        return PixelAt(graph->Surface(), int(std::lround(p.x)), int(std::lround(p.y)));
    };
    const QColor colour2 = QColor::fromRgba(Out(2).GetCurveColor());
    // Without its flag channel 2's curve is not drawn there; setting ChannelCurveShown[2] draws it
    // in the channel's own colour.
    EXPECT_NE(probe().rgb(), colour2.rgb());
    ChannelCurveShown[2] = 1;
    EXPECT_EQ(probe().rgb(), colour2.rgb());

    // The shown channel's own flag adds nothing: its curve is drawn once, two pixels wide.
    ChannelCurveShown[2] = 0;
    graph->RenderAll();
    const QImage plain = graph->Surface().copy();
    ChannelCurveShown[0] = 1;
    graph->RenderAll();
    // Identical surfaces show that setting flag 0 for the shown channel changes no pixel.
    EXPECT_EQ(plain, graph->Surface());
}

TEST_F(GraphTest, HoverPicksTheLowerIndexAndKeepsTheBandWhenThePointerLeaves) {
    Band(6).SetFreq(32, false);  // band 7 now lies on band 3
    Band(2).SetGainSteps(240);
    Band(6).SetGainSteps(240);
    AttachOutput();
    Show();
    // Both handles share one rectangle, so the hit test must choose, and it takes band index 2
    // over index 6.
    ASSERT_EQ(Band(2).GetHandleRect(), Band(6).GetHandleRect());
    Move(Centre(Band(6).GetHandleRect()));
    EXPECT_EQ(graph->CurrentBand(), &Band(2));
    // NotifiedBandIndex follows the hovered band.
    EXPECT_EQ(graph->NotifiedBandIndex(), 2);
    EXPECT_TRUE(graph->HandleHit());
    EXPECT_EQ(graph->cursor().shape(), Qt::SizeAllCursor);

    Move(QPoint(GraphWidth / 2, 20));  // nothing there
    // A peaking band stays current after the pointer leaves; only HandleHit and the cursor change
    // back.
    EXPECT_EQ(graph->CurrentBand(), &Band(2));
    EXPECT_FALSE(graph->HandleHit());
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GraphTest, HandleDragMovesFrequencyAndGainAndNotifiesOncePerTick) {
    AttachOutput(1);
    Show();
    CFilter& band = Band(10, 1);  // 200 Hz
    const QPoint start = Centre(band.GetHandleRect());
    Move(start);
    ASSERT_EQ(graph->CurrentBand(), &band);
    Press(start);
    EXPECT_TRUE(band.HandleGrabbed);
    EXPECT_TRUE(Tick().empty());  // a press alone changes nothing

    const int plotW = graph->PlotRect().Width(), plotH = graph->PlotRect().Height();
    QPoint p = start;
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of (15, -3) end 300 px right of and 60 px above the start, and the band
        // keeps following once the pointer is off its handle.
        p = start + QPoint(15 * i, -3 * i);  // soon far outside the handle's rectangle
        Move(p);
    }
    // The final values come from the last pointer position alone, made plot-relative with the 40
    // and 10 px margins, and the gain is clamped to plus or minus 12 dB.
    EXPECT_EQ(band.GetFreq(), PixelToFreq(p.x() - 40, plotW));
    EXPECT_DOUBLE_EQ(band.GetGain(), std::clamp(PixelToGain(p.y() - 10, plotH), -12.0, 12.0));
    EXPECT_GT(band.GetGain(), 0.0);
    EXPECT_FALSE(band.IsBypassed());
    // One message for all twenty moves, carrying the band index 10 and the item id 0x301 of output
    // channel 1.
    EXPECT_EQ(Tick(), (std::vector<RecordedMessage>{{WM_GRAPH_FILTER_CHANGED, 10, 0x301}}));
    EXPECT_TRUE(Tick().empty());  // no change, no release: nothing

    Move(p + QPoint(-40, 30));
    Release(p + QPoint(-40, 30));
    EXPECT_EQ(band.HandleGrabbed, 0);
    // The change and the release share one tick; then the release repeats until acknowledged.
    EXPECT_EQ(Tick().size(), 1u);
    EXPECT_EQ(Tick().size(), 1u);
    EXPECT_EQ(Tick().size(), 1u);
    // Clearing released_ acknowledges the release, which stops the repeats.
    graph->released_ = 0;
    EXPECT_TRUE(Tick().empty());

    // After the release the band no longer follows the pointer.
    const int freq = band.GetFreq();
    Move(p + QPoint(200, 0));
    EXPECT_EQ(band.GetFreq(), freq);
}

TEST_F(GraphTest, PressAwayFromHandlesStartsNoDragButTheReleaseIsReported) {
    AttachOutput();
    Show();
    const QPoint empty(GraphWidth / 2, 25);
    Move(empty);
    Press(empty);
    Move(empty + QPoint(50, 50));
    Release(empty + QPoint(50, 50));
    // No handle was under the press, so no filter changed, yet the release still posts one message
    // carrying 0 and the item id 0x300.
    EXPECT_FALSE(graph->ChangedFlag());
    EXPECT_EQ(Tick(), (std::vector<RecordedMessage>{{WM_GRAPH_FILTER_CHANGED, 0, 0x300}}));
    Press(empty);  // the next press acknowledges the release
    EXPECT_TRUE(Tick().empty());
    Release(empty);
}

TEST_F(GraphTest, CrossoverCutoffsStopAtTheirPartner) {
    struct Case {
        const char* name;
        bool dragHighPass;
        int targetFreq;  // where the pointer goes
        int expected;
    } cases[] = {
        {"high-pass right past the low-pass", true, 8000, 1000},
        {"low-pass left past the high-pass", false, 30, 100},
        {"high-pass within range", true, 400, -1},
    };
    AttachOutput();
    Show();
    const int plotW = graph->PlotRect().Width();
    // Each case resets both crossover frequencies and calls ShowOutputChannel to clear the
    // previous case's highlight, so the cases do not depend on their order.
    for (const auto& c : cases) {
        Out().GetHighPass()->SetFreq(100, false);
        Out().GetLowPass()->SetFreq(1000, false);
        graph->ShowOutputChannel(0);
        CFilter& f = c.dragHighPass ? *Out().GetHighPass() : *Out().GetLowPass();
        const QPoint start = Centre(f.GetHandleRect());
        Move(start);
        ASSERT_EQ(graph->CurrentBand(), &f) << c.name;
        // Crossover handles move only sideways, hence the horizontal cursor.
        EXPECT_EQ(graph->cursor().shape(), Qt::SizeHorCursor) << c.name;
        Press(start);
        // The target frequency is converted to a plot pixel and shifted by the 40 px left margin
        // into graph coordinates.
        const QPoint to(FreqToPixel(c.targetFreq, plotW) + 40, start.y() + 40);
        Move(to);
        Release(to);
        // -1 marks the in-range case, where the frequency is the pointer's own: PixelToFreq of the
        // plot-relative x.
        const int expected = c.expected >= 0 ? c.expected : PixelToFreq(to.x() - 40, plotW);
        EXPECT_EQ(f.GetFreq(), expected) << c.name;
        // The high-pass reports index 31 and the low-pass index 32.
        EXPECT_EQ(graph->NotifiedBandIndex(), c.dragHighPass ? 31 : 32) << c.name;
        // Acknowledges this case's release so its repeats do not carry into the next case.
        graph->released_ = 0;
    }
    // Leaving a crossover handle without a press lets the band go.
    graph->ShowOutputChannel(0);
    Move(Centre(Out().GetHighPass()->GetHandleRect()));
    ASSERT_EQ(graph->CurrentBand(), Out().GetHighPass());
    Move(QPoint(GraphWidth / 2, 20));
    // This is unlike the peaking band in the hover test, which stays current after the pointer
    // leaves.
    EXPECT_EQ(graph->CurrentBand(), nullptr);
}

TEST_F(GraphTest, EdgeHandlesSetTheBandwidthAndEveryEdgeDragEndsAtRelease) {
    CFilter& band = Band(15);  // 630 Hz
    band.SetGainSteps(260);
    AttachOutput();
    Show();
    for (bool high : {false, true}) {
        // Each round first makes the band current by hovering its main handle, then reaches for an
        // edge.
        Move(Centre(band.GetHandleRect()));
        ASSERT_EQ(graph->CurrentBand(), &band);
        const GraphRect edge = high ? band.GetHighEdgeRect() : band.GetLowEdgeRect();
        Move(Centre(edge));
        EXPECT_EQ(high ? band.OverHighEdge : band.OverLowEdge, 1);
        EXPECT_EQ(graph->cursor().shape(), Qt::SizeHorCursor);
        const double before = band.GetBandwidth();
        Press(Centre(edge));
        const QPoint to = Centre(edge) + QPoint(high ? 40 : -40, 0);  // wider
        Move(to);
        EXPECT_GT(band.GetBandwidth(), before) << (high ? "high edge" : "low edge");
        Release(to);
        // Release clears both edge grabs, whichever one was held.
        EXPECT_EQ(band.LowEdgeGrabbed + band.HighEdgeGrabbed, 0);
        const double after = band.GetBandwidth();
        Move(to + QPoint(high ? 80 : -80, 0));  // the button is up: nothing changes
        EXPECT_DOUBLE_EQ(band.GetBandwidth(), after) << (high ? "high edge" : "low edge");
        // Acknowledges the release before the other edge is tried.
        graph->released_ = 0;
    }
}

TEST_F(GraphTest, GainOnlyBandsShowTheUpDownCursorAndNoEdgeHandles) {
    CFilter& band = Band(15);
    // With label mode 1 the band behaves as gain-only below: a vertical cursor, no high-edge hit,
    // and a diagonal drag that changes only the gain.
    band.SetLabelMode(1);
    AttachOutput();
    Show();
    Move(Centre(band.GetHandleRect()));
    ASSERT_EQ(graph->CurrentBand(), &band);
    EXPECT_EQ(graph->cursor().shape(), Qt::SizeVerCursor);
    Move(Centre(band.GetHighEdgeRect()));
    EXPECT_EQ(band.OverHighEdge, 0);
    const int freq = band.GetFreq();
    Move(Centre(band.GetHandleRect()));
    Press(Centre(band.GetHandleRect()));
    Move(Centre(band.GetHandleRect()) + QPoint(60, -40));
    Release(Centre(band.GetHandleRect()) + QPoint(60, -40));
    EXPECT_EQ(band.GetFreq(), freq);  // only the gain follows
    EXPECT_GT(band.GetGain(), 0.0);
}

TEST_F(GraphTest, MusicInputPicksOnlyTheFirstFifteenBands) {
    AttachMusic(0);
    Show();
    CMusic_InData& music = *root->GetMusicInput(0);
    struct Case {
        int index;
        bool picked;
    } cases[] = {{14, true}, {20, false}, {31, false}, {32, false}, {0, true}};
    // Indices 0 and 14 can be picked, while 20 and the crossover indices 31 and 32 cannot; each
    // round resets with ShowMusicInput and ends by moving to the top-right corner.
    for (const auto& c : cases) {
        graph->ShowMusicInput(0);
        CFilter* f = music.GetEq().GetAt(c.index);
        ASSERT_NE(f, nullptr);
        Move(Centre(f->GetHandleRect()));
        EXPECT_EQ(graph->CurrentBand() == f, c.picked) << "band index " << c.index;
        Move(QPoint(GraphWidth - 30, 15));
    }
    // A music input reports item id 0, where output channels report 0x300 and up.
    EXPECT_EQ(graph->ItemId(), 0);
}

TEST_F(GraphTest, AnOwnerPickedBandIsNotGrabbedByAStaleHover) {
    Band(3).SetGainSteps(240);
    Band(20).SetGainSteps(240);
    AttachOutput();
    Show();
    const QPoint over3 = Centre(Band(3).GetHandleRect());
    Move(Centre(Band(20).GetHandleRect()));  // band 21 keeps its hover mark from here
    Move(over3);
    ASSERT_EQ(graph->CurrentBand(), &Band(3));
    // Band 20's OverHandle is still set after the pointer moved on, and the press below must not
    // act on that mark.
    ASSERT_EQ(Band(20).OverHandle, 1);
    graph->Redraw(20);  // the owner highlights band 21 while the pointer rests on band 4
    EXPECT_EQ(graph->CurrentBand(), &Band(20));
    const int freq20 = Band(20).GetFreq();
    Press(over3);
    Move(over3 + QPoint(100, 0));
    Release(over3 + QPoint(100, 0));
    // Pressing over band 3 while band 20 is current leaves band 20's frequency unchanged and its
    // handle not grabbed.
    EXPECT_EQ(Band(20).GetFreq(), freq20);
    EXPECT_EQ(Band(20).HandleGrabbed, 0);
}

TEST_F(GraphTest, LosingTheFocusPostsOnce) {
    AttachOutput();
    Show();
    // The window is made active first so the click can give the graph keyboard focus.
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
    Press(QPoint(GraphWidth / 2, 25));
    Release(QPoint(GraphWidth / 2, 25));
    ASSERT_TRUE(graph->hasFocus());
    owner->messages.clear();
    other->setFocus();
    ProcessEvents();
    // Exactly one WM_GRAPH_FOCUS_LOST is posted, with both parameters 0.
    EXPECT_EQ(owner->Of(WM_GRAPH_FOCUS_LOST), (std::vector<RecordedMessage>{{WM_GRAPH_FOCUS_LOST, 0, 0}}));
}

TEST_F(GraphTest, NoOwnerNoMessagesAndTinyPlotsNeverDivideByZero) {
    // With the margins from the layout test, 30 x 20 and 0 x 0 give a plot of negative size, and
    // 42 x 31 gives a width of -8 and a height of 1.
    for (QSize size : {QSize(30, 20), QSize(0, 0), QSize(42, 31)}) {
        graph->resize(size);
        AttachOutput();
        graph->Redraw(3);
        graph->RenderAll();
        // These calls go straight to the graph's handlers without mouse events, so they run even
        // though the window is never shown.
        graph->TrackPointer({41, 11});
        graph->BeginHandleDrag({41, 11});
        graph->TrackPointer({400, 200});
        graph->EndHandleDrag();
        // Band 3 keeps frequency 40 at every size.
        EXPECT_EQ(Band(3).GetFreq(), 40) << size.width() << "x" << size.height();
    }
    graph->SetOwner(nullptr);
    // A pending release would be reported on the next tick, but with no owner nothing is posted.
    graph->released_ = 1;
    EXPECT_TRUE(Tick().empty());
}

TEST_F(GraphTest, EmptyGraphDrawsTheBlackPlotWithTheTwoDecibelGrid) {
    // With no data only the plot background and the grid are drawn.
    graph->AttachData(nullptr, 4);
    graph->RenderAll();
    const QImage& img = graph->Surface();
    const GraphRect plot = graph->PlotRect();
    EXPECT_EQ(PixelAt(img, plot.left, plot.top + 5), QColor(255, 255, 255));  // white border
    EXPECT_EQ(PixelAt(img, plot.left + 3, plot.top + 5), QColor(0, 0, 0));
    // With a 290 px plot this is y = 10 + 24 = 34, the first grid line, one twelfth of the height
    // below the top.
    const int y = plot.top + int(plot.Height() * 1.0 / 12);
    EXPECT_EQ(PixelAt(img, plot.left + 3, y), QColor(100, 100, 100));
    EXPECT_EQ(PixelAt(img, plot.left + 3, plot.bottom - 10), QColor(0, 0, 0));  // lower third: no line
}

}  // namespace
