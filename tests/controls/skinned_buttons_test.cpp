// The skinned bitmap button and the state button: modes and checks, the radio group, skins and
// the mask's shape, pushing and dragging off, repeat messages on the stepped clock, the state
// button's bitmap table, hover notifications and sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "controls/skin_button.h"
#include "controls/state_button.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// Solid-colour images used as bitmap resources; distinct colours let a test tell from one pixel
// which face was painted.
QImage Filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// 4 x 3, white outside: row 0 "W B B W", row 1 "B B W B", row 2 "W W W W".
QImage TestMask() {
    QImage mask = Filled(4, 3, Qt::white);
    // Black pixels form the shape; white is the transparent colour passed to CreateRgnFromBitmap
    // below.
    for (QPoint p : {QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(1, 1), QPoint(3, 1)}) mask.setPixel(p, qRgb(0, 0, 0));
    return mask;
}

// Bitmap resource ids registered in SetUp and passed to SetSkin, where 0 means no bitmap.
constexpr int Normal = 880001, Down = 880002, Over = 880003, Focus = 880005, Mask = 880006, Big = 880007,
              AllWhite = 880008;

class SkinButtonTest : public ::testing::Test, public WithControlsApp {
protected:
    // Registers the bitmaps before any button exists, so SetSkin can load them.
    void SetUp() override {
        RegisterBitmapResource(Normal, Filled(30, 20, QColor(10, 200, 10)));
        RegisterBitmapResource(Down, Filled(30, 20, QColor(200, 10, 10)));
        RegisterBitmapResource(Over, Filled(30, 20, QColor(10, 10, 200)));
        RegisterBitmapResource(Focus, Filled(30, 20, QColor(90, 90, 90)));
        RegisterBitmapResource(Mask, TestMask());
        RegisterBitmapResource(Big, Filled(50, 40, Qt::black));
        RegisterBitmapResource(AllWhite, Filled(8, 8, Qt::white));
        parent = std::make_unique<RecordingWindow>();
        parent->resize(300, 200);
    }
    CSkinButton* Make(unsigned style, int id, bool groupStart = false) {
        auto* b = new CSkinButton(parent.get());
        // The new button is already a child of parent, so the count includes it: with no other
        // children the first button lands at x = 50 and the next at x = 90, keeping the 30 px
        // buttons apart.
        b->setGeometry(10 + 40 * int(parent->children().size()), 10, 30, 20);
        b->SetButtonStyle(style);
        // Repeat messages carry this control id, and the group-start flag marks where a radio
        // group begins.
        SetDlgCtrlID(b, id);
        SetDlgGroupStart(b, groupStart);
        return b;
    }
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
};

TEST_F(SkinButtonTest, TheStyleGivesTheModeAndAPushButtonRefusesTheCheck) {
    struct Row {
        unsigned style;
        int mode;
    } rows[] = {{0x0, CSkinButton::PushMode},  {0xB, CSkinButton::CheckMode}, {0x3, CSkinButton::CheckMode},
                {0x9, CSkinButton::RadioMode}, {0x1, CSkinButton::PushMode}};
    // Styles 0 and 1 give push mode, 3 and 0xB give check mode, and 9 gives radio mode.
    for (const Row& r : rows) EXPECT_EQ(Make(r.style, 1)->GetMode(), r.mode) << r.style;
    CSkinButton* push = Make(0, 2);
    // A push button ignores SetCheck, while a check box keeps it, and both a click and the space
    // key toggle the check box.
    push->SetCheck(true);
    EXPECT_EQ(push->GetCheck(), 0);
    CSkinButton* box = Make(3, 3);
    box->SetCheck(true);
    EXPECT_EQ(box->GetCheck(), 1);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(box->GetCheck(), 0) << "a click toggles a check box";
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->GetCheck(), 1);
}

TEST_F(SkinButtonTest, CheckingARadioButtonClearsTheOthersOfItsGroupOnly) {
    // a starts the group, so a, b and c form one group; other starts the next group.
    CSkinButton* a = Make(9, 10, true);
    CSkinButton* b = Make(9, 11);
    CSkinButton* c = Make(9, 12);
    CSkinButton* other = Make(9, 20, true);  // the next group
    b->SetCheck(true);
    other->SetCheck(true);
    // Delivers the clears posted when b and other were checked, so only the clear from checking a
    // is still pending below.
    ProcessEvents();
    a->SetCheck(true);
    EXPECT_EQ(b->GetCheck(), 1) << "cleared by a posted message, not at once";
    ProcessEvents();
    EXPECT_EQ(a->GetCheck(), 1);
    EXPECT_EQ(b->GetCheck(), 0);
    EXPECT_EQ(c->GetCheck(), 0);
    EXPECT_EQ(other->GetCheck(), 1);
    // A click checks a radio button.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ProcessEvents();
    EXPECT_EQ(c->GetCheck(), 1);
    // Checking c with a click clears a in the same way.
    EXPECT_EQ(a->GetCheck(), 0);
}

TEST_F(SkinButtonTest, SetSkinClampsItsNumbers) {
    CSkinButton* b = Make(0, 1);
    struct Row {
        int mode, margin;
        int shownMode, shownMargin;
    } rows[] = {{5, 2, 2, 2}, {-1, -3, 0, 0}, {1, 0, 1, 0}, {2, 7, 2, 7}};
    // The draw mode is held to 0..2 (5 becomes 2, -1 becomes 0) and a negative focus margin
    // becomes 0, while 7 is kept.
    for (const Row& r : rows) {
        b->SetSkin(Normal, Down, Over, 0, Focus, 0, r.mode, 1, r.margin);
        EXPECT_EQ(b->DrawMode(), r.shownMode);
        EXPECT_EQ(b->FocusMargin(), r.shownMargin);
    }
    b->setEnabled(false);
    // A disabled button uses face 'x'.
    EXPECT_EQ(b->CurrentFace(), 'x');
    EXPECT_EQ(PixelAt(b->grab().toImage(), 15, 3), QColor(10, 200, 10)) << "no disabled id: the normal bitmap";
    b->setEnabled(true);
    b->SetSkin(0, 0, 0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(b->CurrentFace(), 0) << "no bitmaps: the button-face fill";
}

TEST_F(SkinButtonTest, TheMaskShapesTheWindowAndInPlainModeSizesIt) {
    // White is transparent, and each run of non-white pixels in a row becomes one rectangle: row 0
    // gives x 1..2, row 1 gives x 0..1 and x 3, and row 2 gives nothing.
    const QRegion region = CSkinButton::CreateRgnFromBitmap(TestMask(), 0x00FFFFFF);
    const std::vector<QRect> rects(region.begin(), region.end());
    EXPECT_EQ(rects, (std::vector<QRect>{QRect(1, 0, 2, 1), QRect(0, 1, 2, 1), QRect(3, 1, 1, 1)}));
    // A null image gives an empty region.
    EXPECT_TRUE(CSkinButton::CreateRgnFromBitmap(QImage(), 0x00FFFFFF).isEmpty());

    CSkinButton* plain = Make(0, 1);
    // Mode 0 resizes the button to the 4 x 3 mask and uses the region as its mask; mode 1 keeps
    // the 30 x 20 geometry even with the 50 x 40 mask.
    plain->SetSkin(Normal, Down, 0, 0, 0, Mask, 0, 0, 0);
    EXPECT_EQ(plain->size(), QSize(4, 3));
    EXPECT_EQ(plain->mask(), region);
    CSkinButton* stretched = Make(0, 2);
    stretched->SetSkin(Normal, Down, 0, 0, 0, Big, 1, 0, 0);
    EXPECT_EQ(stretched->size(), QSize(30, 20));
    CSkinButton* invisible = Make(0, 3);
    invisible->SetSkin(Normal, 0, 0, 0, 0, AllWhite, 1, 0, 0);
    EXPECT_FALSE(invisible->mask().intersects(invisible->rect())) << "an all-white mask leaves nothing to see";
}

TEST_F(SkinButtonTest, ThePushedFaceFollowsThePointerAndAReleaseOffTheButtonDoesNotClick) {
    CSkinButton* b = Make(0, 1);
    b->SetSkin(Normal, Down, Over, 0, 0, 0, 1, 1, 0);
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    // SendMouse sets the held buttons directly, so a move with LeftButton held acts as a drag.
    SendMouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    // The faces are 'h' while hovered, 'd' while held over the button, 'n' once the held pointer
    // leaves, and 'd' again when it returns.
    EXPECT_EQ(b->CurrentFace(), 'h');
    SendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(b->CurrentFace(), 'd');
    SendMouse(b, QEvent::MouseMove, QPoint(80, 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(b->CurrentFace(), 'n');
    SendMouse(b, QEvent::MouseMove, QPoint(6, 6), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(b->CurrentFace(), 'd');
    SendMouse(b, QEvent::MouseMove, QPoint(80, 80), Qt::NoButton, Qt::LeftButton);
    SendMouse(b, QEvent::MouseButtonRelease, QPoint(80, 80), Qt::LeftButton, Qt::NoButton);
    // A release off the button emits no clicked signal, while a click inside emits one.
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SkinButtonTest, AHeldRepeatButtonPostsItsOwnMessageEvery200Ms) {
    CSkinButton* b = Make(0, 1837);
    // The value 7 travels in each repeat message, next to the control id 1837.
    b->SetRepeat(7);
    SendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // Holding the button for 1000 ms gives five repeats, one every 200 ms.
    clock.Advance(1000);
    const auto repeats = parent->Take({WM_SKIN_BUTTON_REPEAT});
    EXPECT_EQ(repeats.size(), 5u);
    EXPECT_EQ(repeats.front(), (RecordedMessage{WM_SKIN_BUTTON_REPEAT, 1837, 7}));
    SendMouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    // After the release no more repeats are posted, even after another second.
    clock.Advance(1000);
    EXPECT_TRUE(parent->Take({WM_SKIN_BUTTON_REPEAT}).empty());
    EXPECT_NE(WM_SKIN_BUTTON_REPEAT, 1324u) << "a number of its own, not the view's device-item result";
}

// From the assignments below, C ids are the checked looks and U ids the unchecked ones, with N, H
// and P for normal, hover and pressed.
constexpr std::uint32_t CN = 881001, CH = 881002, CP = 881003, UN = 881004, UH = 881005, UP = 881006;

TEST(StateButtonLook, TheBitmapComesFromTheFirstMatchingState) {
    CStateButton::Ids ids;
    ids.checkedNormal = CN, ids.checkedHover = CH, ids.checkedPressed = CP;
    ids.normal = UN, ids.hover = UH, ids.pressed = UP;
    ids.disabledChecked = 11, ids.disabledUnchecked = 12, ids.markChecked = 21, ids.markUnchecked = 22;
    struct Row {
        bool checked, disabled, mark, hover, pressed;
        std::uint32_t id;
    } rows[] = {
        {true, true, true, true, true, 11},   {false, true, false, false, false, 12},
        {true, false, true, true, true, 21},  {false, false, true, false, false, 22},
        {true, false, false, true, true, CP}, {false, false, false, true, true, UP},
        {true, false, false, true, false, CH}, {false, false, false, true, false, UH},
        {true, false, false, false, true, CN}, {false, false, false, false, false, UN},
    };
    // The rows set a priority: disabled beats everything, then the mark, then pressed together
    // with hover, then hover, then normal; pressed without hover falls back to the normal id.
    for (const Row& r : rows) {
        const CStateButton::State s{r.checked, r.disabled, r.mark, r.hover, r.pressed};
        EXPECT_EQ(CStateButton::PickBitmap(ids, s), r.id);
    }
    ids.checkedHover = 0;  // a pressed id without a hover id shows nothing new
    EXPECT_EQ(CStateButton::PickBitmap(ids, {true, false, false, true, true}), 0u);
}

class StateButtonTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        // Each bitmap is one pixel wider than the one before, from CN at 20 x 12 to UP at 25 x 12,
        // so a size check shows which bitmap was loaded.
        for (std::uint32_t id = CN; id <= UP; ++id)
            RegisterBitmapResource(int(id), Filled(20 + int(id - CN), 12, QColor(30 * int(id - CN), 0, 0)));
        parent = std::make_unique<RecordingWindow>();
        parent->resize(300, 200);
        button = new CStateButton(parent.get());
        button->setGeometry(10, 10, 60, 30);
        // 8741 is the control id carried in the hover and repeat messages.
        SetDlgCtrlID(button, 8741);
    }
    void Move(QPoint p) { SendMouse(button, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
    CStateButton* button = nullptr;
};

TEST_F(StateButtonTest, ANewButtonIsCheckedAndShowsTheFirstTripleAtItsSize) {
    // A new button starts checked.
    EXPECT_EQ(button->GetCheck(), 1);
    button->SetBitmaps(CN, CH, CH, 0, 0, 0);  // the connect button's call
    EXPECT_EQ(button->ShownBitmap(), CN);
    // The button resizes to the bitmap it shows, 20 x 12 for CN.
    EXPECT_EQ(button->size(), QSize(20, 12));
    // Only the checked look: unchecking paints nothing new and keeps the size.
    const int redraws = button->Redraws();
    button->SetCheck(false);
    EXPECT_EQ(button->GetCheck(), 0);
    EXPECT_EQ(button->ShownBitmap(), CN);
    EXPECT_EQ(button->Redraws(), redraws);
    EXPECT_EQ(button->size(), QSize(20, 12));
    button->SetBitmaps(CN, CH, CP, UN, UH, UP);
    // Unchecked, with the full set given, it shows UN and takes its 23 px width.
    EXPECT_EQ(button->ShownBitmap(), UN);
    EXPECT_EQ(button->size(), QSize(23, 12));
    button->SetBitmaps(CN, CH, CP, 990099, 0, 0);  // no such bitmap: nothing new
    EXPECT_EQ(button->ShownBitmap(), UN);
}

TEST_F(StateButtonTest, HoverAndPressedPickTheirLooksAndAMissingHoverIdPaintsNothingNew) {
    button->SetBitmaps(CN, CH, CP, UN, UH, UP);
    // Hovering while checked shows CH, pressing shows CP, and after the leave event it falls back
    // to CN.
    Move(QPoint(2, 2));
    EXPECT_EQ(button->ShownBitmap(), CH);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(button->ShownBitmap(), CP);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(button->ShownBitmap(), CN);
    // The checked hover id is now 0, while the pressed id is still CP.
    button->SetBitmaps(CN, 0, CP, UN, UH, UP);
    Move(QPoint(2, 2));
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(button->ShownBitmap(), CN) << "no hover id: the pressed id is not looked at";
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
}

TEST_F(StateButtonTest, TheArrivalIsToldOncePerHoverAndNotTwiceAtOnePoint) {
    // Turns on the arrival messages counted below.
    button->EnableMouseMoveNotify(true);
    QEvent leave(QEvent::Leave);
    Move(QPoint(3, 3));
    Move(QPoint(5, 5));  // inside the same hover
    QApplication::sendEvent(button, &leave);
    Move(QPoint(3, 3));  // again at the same point
    QApplication::sendEvent(button, &leave);
    Move(QPoint(7, 4));
    const auto arrivals = parent->Take({WM_CONTROL_MOUSE_MOVE});
    // There are two arrivals: the first move, and the move to (7, 4) after the second leave;
    // returning to (3, 3) after the first leave posts nothing.
    ASSERT_EQ(arrivals.size(), 2u);
    // The message carries 0 and the control id 8741.
    EXPECT_EQ(arrivals[0], (RecordedMessage{WM_CONTROL_MOUSE_MOVE, 0, 8741}));
}

TEST_F(StateButtonTest, ARepeatButtonCountsItsTicksUnderItsOwnMessage) {
    button->SetAutoRepeat(true);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    // 240 ms on the stepped clock gives three ticks, and the last tick carries the count 3 with
    // the control id.
    clock.Advance(240);
    EXPECT_EQ(button->GetRepeatCount(), 3);
    const auto ticks = parent->Take({WM_STATE_BUTTON_REPEAT});
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks.back(), (RecordedMessage{WM_STATE_BUTTON_REPEAT, 8741, 3}));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    // The release resets the count and stops the ticks.
    EXPECT_EQ(button->GetRepeatCount(), 0);
    clock.Advance(500);
    EXPECT_TRUE(parent->Take({WM_STATE_BUTTON_REPEAT}).empty());
    EXPECT_NE(WM_STATE_BUTTON_REPEAT, 1325u) << "not the number of the output page refresh";
}

TEST_F(StateButtonTest, DisabledAndMarkFacesAndTheClickDoesNotToggle) {
    button->SetBitmaps(CN, CH, CP, UN, UH, UP);
    // The mark ids are CH and UH, so the checked button with its mark set shows CH.
    button->SetMarkBitmaps(CH, UH);
    button->SetMark(true);
    EXPECT_EQ(button->ShownBitmap(), CH);
    button->SetMark(false);
    button->SetDisabledBitmaps(CP, UP);
    // SetDisabled also disables the widget, and the disabled checked id CP is shown.
    button->SetDisabled(true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->ShownBitmap(), CP);
    button->SetDisabled(false);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The click is reported through clicked, but the check is left as it was.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->GetCheck(), 1) << "the owner decides the check";
}

}  // namespace
