// The step button over a read-only delay edit: its zones, the look per zone, the hold-and-move
// repeat on the stepped clock, and that a release anywhere ends the repeat.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/spin_btn.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/timers.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// Each row gives a width and the expected left and right boundaries at height 20, so width 60
// splits into left [0,10), centre [10,49) and right [49,60). Rows of 0 and 5 fix the degenerate
// splits: zero width gives three empty zones, and width 5 leaves the left zone empty.
TEST(SpinButtonZones, TheWidthIsSplitAtAFifthAndAHalfFromEachSide) {
    struct Row {
        int width, leftEdge, rightEdge;
    } rows[] = {{55, 10, 45}, {60, 10, 49}, {64, 11, 52}, {0, 0, 0}, {5, 0, 4}};
    for (const Row& r : rows) {
        const CSpinBtn::Zones z = CSpinBtn::ZonesFor(r.width, 20);
        EXPECT_EQ(z.left, (GdiRect{0, 0, r.leftEdge, 20})) << r.width;
        EXPECT_EQ(z.centre, (GdiRect{r.leftEdge, 0, r.rightEdge, 20})) << r.width;
        EXPECT_EQ(z.right, (GdiRect{r.rightEdge, 0, r.width, 20})) << r.width;
    }
}

// Builds a parent window holding a focus sink, a numeric edit and a spin control linked to that
// edit; the edit then creates its own step button. The edit's value starts at 96 inside the range
// 0..1920, which is the baseline every test steps from.
class SpinBtnTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        ResetAll();
        InstallSkin();
        parent = std::make_unique<RecordingWindow>();
        parent->resize(300, 200);
        // A second focusable widget: moving focus here takes it from the edit, and the tests use
        // that to make the button inactive.
        sink = new QLineEdit(parent.get());
        sink->setGeometry(200, 150, 60, 20);
        edit = new CNumEdit(parent.get());
        edit->setGeometry(10, 10, 64, 20);
        SetDlgCtrlID(edit, 4010);
        spin = new CNumSpin(parent.get());
        spin->SetAlignRight(false);
        spin->setGeometry(80, 10, 16, 20);
        SetDlgCtrlID(spin, 4013);
        spin->SetBuddy(edit);
        edit->SetKind(0);
        // Range and step kind are set before SetPos so that the starting 96 is placed inside the
        // final range.
        spin->SetRange(0, 1920);
        spin->SetStepKind(2);
        spin->SetPos(96);
        edit->CreateSpinButton(4016);
        button = edit->SpinButton();
        button->SetBitmaps(804, 805, 806, 807);
        edit->LinkSpinButton(4013, spin);
        edit->SetReadOnlyMode(true);
        parent->show();
        // The window must be active before the edit can really take focus, and the button's active
        // look depends on that focus; the assert stops the test if activation never comes.
        QApplication::setActiveWindow(parent.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        edit->setFocus();
        // Drops the traffic produced during setup, so each test's Take sees only its own messages.
        parent->messages.clear();
    }
    // Points are in button coordinates at mid height. For the 64-pixel width asserted below, the
    // right point is at x 61 and the centre at x 32, each inside the zones ZonesFor gives for 64
    // (left below 11, right from 52).
    QPoint RightZone() const { return QPoint(button->width() - 3, 10); }
    QPoint LeftZone() const { return QPoint(3, 10); }
    QPoint Centre() const { return QPoint(button->width() / 2, 10); }
    // The held flag only changes the reported button state, which decides whether a move counts as
    // drag-repeat or plain hover.
    void Move(QPoint at, bool held) {
        SendMouse(button, QEvent::MouseMove, at, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
    }
    void Press(QPoint at) {
        SendMouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        ProcessEvents();  // the press reaches the edit as a posted click
    }
    void Release(QPoint at) { SendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    int Value() { return edit->GetValue(); }

    // Time advances only through clock.Advance, so the repeat steps can be counted exactly.
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
    QLineEdit* sink = nullptr;
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
    CSpinBtn* button = nullptr;
};

// Pins which bitmap is shown: 806 at rest, 807 over the right zone, 805 over the left zone and 804
// once the edit loses focus. An inactive button reports zone 0 even with the pointer over the
// right zone.
TEST_F(SpinBtnTest, TheButtonTakesTheSkinsSizeAndLightsTheZoneUnderThePointer) {
    EXPECT_EQ(button->size(), QSize(64, 20));
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->CurrentBitmap(), 806);
    Move(RightZone(), false);
    EXPECT_EQ(button->Zone(), 3);
    EXPECT_EQ(button->CurrentBitmap(), 807);
    Move(LeftZone(), false);
    EXPECT_EQ(button->CurrentBitmap(), 805);
    sink->setFocus();
    EXPECT_EQ(button->CurrentBitmap(), 804) << "inactive without the edit's focus";
    Move(RightZone(), false);
    EXPECT_EQ(button->Zone(), 0);
}

// Holding the button without moving gives no steps even after 2000 ms; the press only becomes one
// WM_COMMAND from the edit.
TEST_F(SpinBtnTest, APressIsAClickOnTheEditAndAloneNeverSteps) {
    Press(RightZone());
    EXPECT_EQ(parent->Take({WM_COMMAND}).size(), 1u) << "the edit reports the click";
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(button->IsActive());
    clock.Advance(2000);
    EXPECT_EQ(Value(), 96);
    Release(RightZone());
}

// Trace: value 96, the hover arms the repeat, and 300 ms at 100 ms per step gives 99. Over the
// centre nothing changes. Over the left zone, 1 ms plus 200 ms gives two steps down to 97. After
// release, 500 ms more changes nothing.
TEST_F(SpinBtnTest, MovingWhileHeldStepsEvery100MsInTheZonesDirection) {
    Press(RightZone());
    Move(RightZone(), true);
    clock.Advance(1);  // the hover arms the repeat
    clock.Advance(300);
    EXPECT_EQ(Value(), 99);
    const auto messages = parent->Take({WM_COMMAND, WM_SPIN_STEPPED});
    int stepped = 0;
    for (const auto& m : messages) stepped += m.msg == WM_SPIN_STEPPED;
    EXPECT_EQ(stepped, 3) << "every step reaches the linked channels";
    Move(Centre(), true);
    clock.Advance(300);
    EXPECT_EQ(Value(), 99) << "the centre never steps";
    Move(LeftZone(), true);
    clock.Advance(1);
    clock.Advance(200);
    EXPECT_EQ(Value(), 97) << "from right to left the direction reverses";
    Release(LeftZone());
    clock.Advance(500);
    EXPECT_EQ(Value(), 97);
}

TEST_F(SpinBtnTest, AReleaseOutsideTheButtonEndsTheRepeatToo) {
    Press(RightZone());
    Move(RightZone(), true);
    // 1 ms arms the repeat and 100 ms gives exactly one step, so 96 becomes 97.
    clock.Advance(101);
    EXPECT_EQ(Value(), 97);
    Release(QPoint(-40, 60));  // the button keeps the mouse, so the release comes here
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsRepeating());
    Move(RightZone(), false);  // back over the arrow with no button held
    clock.Advance(1000);
    EXPECT_EQ(Value(), 97);
}

// A double click over the right zone steps once (96 to 97). A double click over the centre and
// wheel turns in both directions leave 97.
TEST_F(SpinBtnTest, ADoubleClickStepsOnceAndTheWheelNever) {
    Move(RightZone(), false);
    SendMouse(button, QEvent::MouseButtonDblClick, RightZone(), Qt::LeftButton, Qt::LeftButton);
    Release(RightZone());
    EXPECT_EQ(Value(), 97);
    Move(Centre(), false);
    SendMouse(button, QEvent::MouseButtonDblClick, Centre(), Qt::LeftButton, Qt::LeftButton);
    Release(Centre());
    EXPECT_EQ(Value(), 97) << "only over an arrow zone";
    SendWheel(button, 120);
    SendWheel(button, -240);
    EXPECT_EQ(Value(), 97);
}

// Press is sent without ProcessEvents, so the posted click has not yet returned focus to the edit,
// and the button stays inactive throughout.
TEST_F(SpinBtnTest, AnInactiveButtonNeverSteps) {
    sink->setFocus();
    SendMouse(button, QEvent::MouseButtonPress, RightZone(), Qt::LeftButton, Qt::LeftButton);
    Move(RightZone(), true);  // still inactive: the posted click has not arrived
    clock.Advance(500);
    EXPECT_EQ(Value(), 96);
    Release(RightZone());
}

}  // namespace
