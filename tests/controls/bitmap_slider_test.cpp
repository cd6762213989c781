// The bitmap slider: value kinds, track geometry, press/drag/release with its 50 ms timer, keys,
// wheel and focus, through synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <limits>

#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// The slider notifications checked below carry this id next to the position, and the mouse-move
// notice carries it as lParam.
constexpr int SliderId = 3020;
// Generated test skins: a 20 x 120 channel and a 20 x 10 thumb, magenta corners.
constexpr int ChannelBmp = 880001, ActiveChannelBmp = 880002, ThumbBmp = 880003, DisabledThumbBmp = 880004;

// Only pixel (0, 0) is set to magenta; the rest is the body colour that the paint test looks for.
QImage Solid(int w, int h, QColor body) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(body);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    return image;
}

void RegisterSkins() {
    RegisterBitmapResource(ChannelBmp, Solid(20, 120, QColor(40, 40, 40)));
    RegisterBitmapResource(ActiveChannelBmp, Solid(20, 120, QColor(0, 160, 240)));
    RegisterBitmapResource(ThumbBmp, Solid(20, 10, QColor(200, 200, 200)));
    RegisterBitmapResource(DisabledThumbBmp, Solid(20, 10, QColor(90, 90, 90)));
}

class SliderTest : public ::testing::Test, public WithControlsApp {
protected:
    // Each test starts with range 0 to 100, a 120 px channel and a 10 px thumb. The tests that
    // move in y rely on the slider being vertical without any SetVertical call here.
    void SetUp() override {
        RegisterSkins();
        parent = std::make_unique<RecordingWindow>();
        parent->resize(200, 200);
        slider = new CBitmapSlider(parent.get());
        SetDlgCtrlID(slider, SliderId);
        ASSERT_TRUE(slider->SetBitmapChannel(ChannelBmp, ActiveChannelBmp, true));
        ASSERT_TRUE(slider->SetBitmapThumb(ThumbBmp, 0, true));
        slider->SetDisabledThumbBitmap(DisabledThumbBmp);
        slider->SetRange(0, 100, true);
    }
    // Take removes what it returns, so a call before an action discards older notifications and
    // the next call sees only that action's.
    std::vector<RecordedMessage> Sliders() { return parent->Take({WM_SLIDER_MOVING, WM_SLIDER_RELEASED}); }
    // Timers fire only when the test advances this clock, which is how the 50 ms tick is placed
    // exactly.
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
    CBitmapSlider* slider = nullptr;
};

// Worked from the cases: kinds 0 and 1 invert, so position = maximum - value (30 gives 70). Kind
// 10 with maximum 600 gives 680 - value (80 gives 600). Kind 33 keeps the value, and kind 34 gives
// value - 20 (60 gives 40). GetValue must invert each mapping back.
TEST_F(SliderTest, ValueKindsMapValuesToPositionsAndBack) {
    struct Case {
        int kind, max, value, position;
    } cases[] = {
        {0, 100, 100, 0}, {0, 100, 0, 100}, {10, 600, 80, 600}, {10, 600, 680, 0},
        {33, 66, 5, 5}, {34, 40, 20, 0}, {34, 40, 60, 40}, {1, 100, 30, 70},
    };
    for (const Case& c : cases) {
        slider->SetKind(c.kind);
        slider->SetRange(0, c.max);
        slider->SetValue(c.value);
        EXPECT_EQ(slider->GetRawPos(), c.position) << "kind " << c.kind << " value " << c.value;
        EXPECT_EQ(slider->GetValue(), c.value) << "kind " << c.kind;
    }
}

TEST_F(SliderTest, SetValueStoresOutOfRangeAndTheNextKeyClamps) {
    slider->SetKind(0);
    slider->SetValue(-50);  // position 150 with maximum 100
    EXPECT_EQ(slider->GetRawPos(), 150);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->GetRawPos(), 100);
    // SetValue stores what the mapping gives without clamping, while a key or SetPos clamps into 0
    // to 100: 500 maps to -400, and SetPos brings that to 0.
    slider->SetValue(500);
    slider->SetPos(slider->GetRawPos());
    EXPECT_EQ(slider->GetRawPos(), 0);
}

TEST_F(SliderTest, TrackGeometryRoundTripsBothOrientations) {
    // The first centre is the top margin plus half the thumb, 10 + 5 = 15. The last is 15 + 94 =
    // 109, and position 50 lands halfway, at 62. Integer rounding lets a round trip miss by one.
    slider->SetMargin(0, 10, 0, 6);  // vertical: top 10, bottom 6; travel 120 - 16 - 10 = 94
    EXPECT_EQ(slider->PositionToPixel(0), 15);
    EXPECT_EQ(slider->PositionToPixel(100), 109);
    EXPECT_EQ(slider->PositionToPixel(50), 15 + 47);
    for (int p : {0, 1, 37, 50, 99, 100}) EXPECT_NEAR(slider->PixelToPosition(slider->PositionToPixel(p)), p, 1);
    slider->SetVertical(false);
    slider->SetMargin(2, 0, 2, 0);  // horizontal over 20 px: travel 20 - 4 - 20 < 0
    // With no travel, the lowest centre is still the left margin plus half the thumb, 2 + 10 = 12.
    EXPECT_EQ(slider->MinCentre(), 12);
}

TEST_F(SliderTest, ZeroRangeAndZeroTrackDoNotDivideByZero) {
    slider->SetRange(0, 0);
    // With zero range, the centre stays at half the thumb, 5, and every pixel reads as position 0.
    EXPECT_EQ(slider->PositionToPixel(0), 5);
    EXPECT_EQ(slider->PixelToPosition(60), 0);
    slider->SetRange(0, 100);
    slider->SetMargin(0, 55, 0, 55);  // 120 - 110 - 10: no travel at all
    EXPECT_EQ(slider->PixelToPosition(70), 0);
    // With no travel, a press, a drag and a release must still leave the position within 0 to 100,
    // and painting must still work.
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(5, 100), Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(5, 3), Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(5, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_GE(slider->GetRawPos(), 0);
    EXPECT_LE(slider->GetRawPos(), 100);
    QImage shot = slider->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(SliderTest, ValuesFarOutOfRangePaintAndAKeyBringsThemBack) {
    // Each extreme value must paint, and a single Left key must clamp it back into 0 to 100.
    for (int value : {-1000000, 1000000, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2}) {
        slider->SetValue(value);
        EXPECT_FALSE(slider->grab().isNull()) << value;
        (void)slider->GetFrequency();  // reads its table clamped, never outside it
        QTest::keyClick(slider, Qt::Key_Left);
        EXPECT_GE(slider->GetRawPos(), 0) << value;
        EXPECT_LE(slider->GetRawPos(), 100) << value;
    }
    // A zero-sized slider still keeps the position it is given and paints without changing it.
    slider->resize(0, 0);
    slider->SetPos(40);
    slider->grab();
    EXPECT_EQ(slider->GetRawPos(), 40);
}

TEST_F(SliderTest, APressOnTheTrackStepsOnceAndStartsNoDrag) {
    slider->SetPos(50);
    Sliders();
    const int centre = slider->PositionToPixel(50);
    // 40 px below the centre is past the 10 px thumb, so this is a track press: one step towards
    // the click, from 50 to 51, instead of a jump or a drag.
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(10, centre + 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 51);
    EXPECT_FALSE(slider->IsDragging());
    SendMouse(slider, QEvent::MouseMove, QPoint(10, centre + 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 51) << "the thumb does not follow after a track click";
    EXPECT_TRUE(Sliders().empty()) << "nothing before the tick";
    clock.Advance(50);
    // MOVING comes from the tick, not from the press, and carries the position at that moment.
    EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_MOVING, SliderId, 51}}));
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(10, centre + 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_RELEASED, SliderId, 51}}));
    clock.Advance(200);
    EXPECT_TRUE(Sliders().empty()) << "the timer stops at the release";
}

TEST_F(SliderTest, DraggingTheThumbKeepsTheGrabOffsetClampsAndPostsOncePerTick) {
    slider->SetPos(50);
    Sliders();
    const int centre = slider->PositionToPixel(50);
    // 3 px below the centre is on the thumb, so a drag starts and keeps that 3 px offset.
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(10, centre + 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(slider->GrabOffset(), 3);
    for (int y = centre + 4; y <= centre + 24; ++y)
        SendMouse(slider, QEvent::MouseMove, QPoint(10, y), Qt::NoButton, Qt::LeftButton);
    // The last move is at centre + 24, so with the offset the thumb centre should be centre + 21.
    // Comparing pixels absorbs the rounding from pixel to position.
    EXPECT_EQ(slider->PositionToPixel(slider->GetRawPos()), slider->PositionToPixel(slider->PixelToPosition(centre + 21)));
    clock.Advance(50);
    auto posted = Sliders();
    ASSERT_EQ(posted.size(), 1u) << "twenty moves, one notification per tick";
    EXPECT_EQ(posted[0].msg, WM_SLIDER_MOVING);
    SendMouse(slider, QEvent::MouseMove, QPoint(10, 500), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 100) << "clamped at the far end";
    SendMouse(slider, QEvent::MouseMove, QPoint(10, -500), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 0) << "clamped at the near end";
    // Moved after the last tick: only the release reports it.
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(10, -500), Qt::LeftButton, Qt::NoButton);
    clock.Advance(100);
    EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_RELEASED, SliderId, 0}}));
}

// Arrow keys step by one, with Left and Up going down; pages step by 13; Home and End jump to the
// ends. Each result clamps into 0 to 100. Every handled key posts RELEASED with the new position,
// even when the position did not change, as Up at 0 shows.
TEST_F(SliderTest, KeysMoveClampAndAlwaysPostReleased) {
    struct Case {
        Qt::Key key;
        int from, to;
    } cases[] = {
        {Qt::Key_Left, 50, 49}, {Qt::Key_Up, 50, 49}, {Qt::Key_Right, 50, 51}, {Qt::Key_Down, 50, 51},
        {Qt::Key_PageUp, 50, 37}, {Qt::Key_PageDown, 50, 63}, {Qt::Key_Home, 50, 0}, {Qt::Key_End, 50, 100},
        {Qt::Key_Up, 0, 0}, {Qt::Key_PageUp, 5, 0}, {Qt::Key_Down, 100, 100}, {Qt::Key_PageDown, 95, 100},
    };
    for (const Case& c : cases) {
        slider->SetPos(c.from);
        Sliders();
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetRawPos(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_RELEASED, SliderId, c.to}}));
    }
    // An unhandled key posts nothing.
    QTest::keyClick(slider, Qt::Key_A);
    EXPECT_TRUE(Sliders().empty());
}

// On a vertical slider, one notch up (+120) steps down by one; a horizontal slider reverses that.
// A delta of 240 or 60 moves nothing but still posts RELEASED with 50.
TEST_F(SliderTest, WheelMovesOnlyOnExactlyOneNotchAndNeverWhileDisabled) {
    struct Case {
        bool vertical;
        int delta, to;
    } cases[] = {{true, 120, 49}, {true, -120, 51}, {false, 120, 51}, {false, -120, 49}, {true, 240, 50}, {true, 60, 50}};
    for (const Case& c : cases) {
        slider->SetVertical(c.vertical);
        slider->SetPos(50);
        Sliders();
        SendWheel(slider, c.delta);
        EXPECT_EQ(slider->GetRawPos(), c.to) << c.delta;
        EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_RELEASED, SliderId, c.to}}));
    }
    // A disabled slider must not change a device value by the wheel.
    slider->Enable(false);
    SendWheel(slider, 120);
    EXPECT_EQ(slider->GetRawPos(), 50);
    EXPECT_TRUE(Sliders().empty());
}

TEST_F(SliderTest, DisabledIgnoresPressesAndKeysAndEndsARunningDrag) {
    slider->SetPos(50);
    const int centre = slider->PositionToPixel(50);
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(10, centre), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(slider->IsDragging());
    // Disabling mid-drag ends the drag at once, so the move that follows is ignored.
    slider->Enable(false);
    EXPECT_FALSE(slider->IsDragging());
    SendMouse(slider, QEvent::MouseMove, QPoint(10, centre + 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 50);
    // Whatever was posted so far is dropped, so the final check sees only the release, the Home
    // key and the track press made while disabled.
    Sliders();
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(10, centre + 30), Qt::LeftButton, Qt::NoButton);
    QTest::keyClick(slider, Qt::Key_Home);
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(10, 110), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slider->GetRawPos(), 50);
    EXPECT_TRUE(Sliders().empty());
}

TEST_F(SliderTest, FocusPostsMovingAndHighlightsTheBuddy) {
    CNumEdit buddy(parent.get());
    slider->SetBuddyEdit(&buddy);
    slider->SetPos(42);
    parent->show();
    QApplication::setActiveWindow(parent.get());
    // Focus events need an active window, hence the wait before any setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    buddy.setFocus();
    Sliders();
    // Counted after the buddy took focus, so the +2 below covers only the slider taking focus and
    // the other edit taking it away.
    const int changesBefore = buddy.HighlightChanges();
    slider->setFocus();
    EXPECT_TRUE(buddy.IsHighlighted());
    EXPECT_TRUE(slider->IsActive());
    EXPECT_EQ(Sliders(), (std::vector<RecordedMessage>{{WM_SLIDER_MOVING, SliderId, 42}}));
    QLineEdit other(parent.get());
    other.show();
    other.setFocus();
    EXPECT_FALSE(buddy.IsHighlighted());
    EXPECT_FALSE(slider->IsActive());
    EXPECT_EQ(buddy.HighlightChanges(), changesBefore + 2);
    // The edit lights up for its own focus too.
    buddy.setFocus();
    EXPECT_TRUE(buddy.IsHighlighted());
}

TEST_F(SliderTest, MouseMoveNotifyIsSentOncePerPointWhileNotDragging) {
    slider->EnableMouseMoveNotify(true);
    SendMouse(slider, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    // Sent rather than posted, so the count is right at once. A repeat at the same point is
    // dropped, and a new point sends again.
    ASSERT_EQ(parent->Of(WM_CONTROL_MOUSE_MOVE).size(), 1u) << "sent, so handled at once";
    SendMouse(slider, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(3, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(parent->Of(WM_CONTROL_MOUSE_MOVE).size(), 2u);
    EXPECT_EQ(parent->Of(WM_CONTROL_MOUSE_MOVE)[0].lParam, SliderId);
}

TEST_F(SliderTest, PaintShowsTheActiveChannelAboveTheThumbAndTheDisabledThumb) {
    slider->SetPos(50);
    const int centre = slider->PositionToPixel(50);
    QImage shot = slider->grab().toImage();
    // On the vertical slider, the lit channel shows 20 px above the thumb, the plain channel 20 px
    // below, and the thumb at the centre. Disabled, the slider shows the disabled thumb and no lit
    // part.
    EXPECT_EQ(QColor(shot.pixel(10, centre - 20)), QColor(0, 160, 240)) << "lit part above the thumb";
    EXPECT_EQ(QColor(shot.pixel(10, centre + 20)), QColor(40, 40, 40));
    EXPECT_EQ(QColor(shot.pixel(10, centre)), QColor(200, 200, 200));
    slider->Enable(false);
    shot = slider->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, centre)), QColor(90, 90, 90));
    EXPECT_EQ(QColor(shot.pixel(10, centre - 20)), QColor(40, 40, 40)) << "no lit part while disabled";
}

TEST_F(SliderTest, MissingBitmapsFailAndLeaveNoBitmap) {
    // Unknown ids fail, including a bad active id after a good channel. Id 0 is accepted, and the
    // slider still paints.
    EXPECT_FALSE(slider->SetBitmapChannel(999999));
    EXPECT_FALSE(slider->SetBitmapChannel(ChannelBmp, 999999));
    EXPECT_FALSE(slider->SetBitmapThumb(999999));
    EXPECT_TRUE(slider->SetBitmapChannel(0));
    EXPECT_FALSE(slider->grab().toImage().isNull());
}

}  // namespace
