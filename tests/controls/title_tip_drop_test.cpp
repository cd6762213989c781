// The grid's title tip and drop target on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include "controls/gridctrl.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// Shows and activates a plain parent so a tip created on it has a live window to appear over.
class TitleTipTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        parent_.resize(300, 100);
        parent_.show();
        QApplication::setActiveWindow(&parent_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
        parent_.setFocus();
    }
    QWidget parent_;
};

// Before Create, Hide and Show do nothing, and creating with no parent fails.
TEST_F(TitleTipTest, HideBeforeCreateDoesNothing) {
    CTitleTip tip;
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.IsCreated());
    tip.Show(QRect(0, 0, 10, 10), QStringLiteral("a very long text"));  // no window yet: nothing
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.Create(nullptr));
}

// Text that fits its cell leaves the tip hidden without grabbing the mouse. Wider text shows the
// tip, grabs the mouse, widens the tip past the 30-pixel cell and pads the text with one space on
// each side. Hide releases the grab.
TEST_F(TitleTipTest, ShowsOnlyTextThatDoesNotFit) {
    CTitleTip tip;
    ASSERT_TRUE(tip.Create(&parent_));
    EXPECT_FALSE(tip.isVisible());
    tip.Show(QRect(10, 10, 200, 20), QStringLiteral("fits"));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.HoldsMouse());
    EXPECT_NE(QWidget::mouseGrabber(), &tip);

    tip.Show(QRect(10, 10, 30, 20), QStringLiteral("a text much wider than its cell"));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.HoldsMouse());
    EXPECT_GT(tip.width(), 30);
    EXPECT_EQ(tip.ShownText(), QStringLiteral(" a text much wider than its cell "));
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.HoldsMouse());
    EXPECT_NE(QWidget::mouseGrabber(), &tip);
}

// Only the hiding is checked here; a key press sent to a visible tip closes it.
TEST_F(TitleTipTest, AKeyHidesTheTipAndGoesToTheParent) {
    CTitleTip tip;
    ASSERT_TRUE(tip.Create(&parent_));
    tip.Show(QRect(10, 10, 30, 20), QStringLiteral("a text much wider than its cell"));
    ASSERT_TRUE(tip.isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&tip, &key);
    EXPECT_FALSE(tip.isVisible());
}

// A 4x4 grid with one fixed row and one fixed column, every row 20 high and every column 30 wide,
// inside a recording dialog.
class DropTargetTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        InstallSkin();
        ResetAll();
        grid_ = new CGridCtrl(4, 4, 1, 1);
        ASSERT_TRUE(grid_->Create(QRect(0, 0, 300, 200), &dialog_, 5));
        for (int i = 0; i < 4; ++i) {
            grid_->SetRowHeight(i, 20);
            grid_->SetColumnWidth(i, 30);
        }
        dialog_.resize(320, 220);
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }
    RecordingWindow dialog_;
    CGridCtrl* grid_ = nullptr;
};

// The grid's own target is already registered, so registering again fails. A standalone target
// refuses a non-grid and null, accepts one grid once, and is unregistered again after Revoke.
TEST_F(DropTargetTest, RegistersOnceAndOnlyForAGrid) {
    EXPECT_TRUE(grid_->DropTarget().IsRegistered());  // the grid registered it when it was made
    EXPECT_FALSE(grid_->DropTarget().Register(grid_));
    CGridDropTarget target;
    QWidget notAGrid;
    EXPECT_FALSE(target.Register(&notAGrid));
    EXPECT_FALSE(target.Register(nullptr));
    EXPECT_FALSE(target.IsRegistered());
    CGridCtrl other(2, 2);
    EXPECT_TRUE(target.Register(&other));
    EXPECT_FALSE(target.Register(&other));
    target.Revoke();
    EXPECT_FALSE(target.IsRegistered());
}

// Point (70,50) lies in column 2 (x 60..89) and row 2 (y 40..59), so the drag is over cell (2,2).
// The Control modifier makes Qt's drag a copy.
TEST_F(DropTargetTest, ForwardsDragsToTheGrid) {
    CGridDropTarget& target = grid_->DropTarget();
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    QWidget elsewhere;
    // Drag and drop is off by default: every answer is no.
    EXPECT_EQ(target.OnDragEnter(grid_, &text, {}, QPoint(40, 30)), GRIDDROP_NONE);
    grid_->EnableDragAndDrop(true);
    // Even with drag and drop on, a widget other than the grid gets no drop. Scrolling with the
    // first flag set answers copy, and with no flags answers move.
    EXPECT_EQ(target.OnDragEnter(&elsewhere, &text, {}, QPoint(40, 30)), GRIDDROP_NONE);
    EXPECT_EQ(target.OnDragScroll(grid_, {true, false}, QPoint(40, 30)), GRIDDROP_COPY);
    EXPECT_EQ(target.OnDragScroll(grid_, {}, QPoint(40, 30)), GRIDDROP_MOVE);
    EXPECT_EQ(target.OnDragScroll(&elsewhere, {true, false}, QPoint(40, 30)), GRIDDROP_NONE);

    // Through Qt's drag events on the grid's client area.
    QDragEnterEvent enter(QPoint(40, 30), Qt::CopyAction | Qt::MoveAction, &text, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(grid_->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(70, 50), Qt::CopyAction | Qt::MoveAction, &text, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(grid_->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(grid_->GetDragOverCell(), CGridCellId(2, 2));
    QDropEvent drop(QPointF(70, 50), Qt::CopyAction | Qt::MoveAction, &text, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(grid_->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(grid_->GetItemText(2, 2), "dropped");

    // A read-only grid takes no drop.
    grid_->SetEditable(false);
    QDragMoveEvent refused(QPoint(70, 50), Qt::CopyAction | Qt::MoveAction, &text, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid_->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
