/*
 * Tests the skinned combo button and its drop-down list against a RecordingWindow parent that
 * records the messages sent to it. A test can therefore read which WM_DROPLIST_PICKED
 * notifications went out, with NotifyId and the index. SetUp gives the button control id 4100 and
 * a geometry, then creates its drop list under the parent; the parent owns the button, so
 * resetting parent in TearDown frees both. Fill replaces the list content, Picks takes the
 * recorded pick messages out of the parent's record, and Wheel sends one wheel event.
 * ComputeDropRect, the placement rule for the list, is also checked on its own.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "support/ui/controls_support.h"

namespace {

// Id handed to CreateDropList, and expected as the second field of every recorded pick.
constexpr unsigned NotifyId = 77;

class ComboTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ResetAll();
        parent = std::make_unique<RecordingWindow>();
        parent->resize(400, 300);
        combo = new CComBoxBtn(parent.get());
        SetDlgCtrlID(combo, 4100);
        combo->setGeometry(20, 20, 120, 24);
        // The drop list is created after the button has its id and geometry; if creation fails,
        // the test stops here.
        ASSERT_TRUE(combo->CreateDropList(parent.get(), NotifyId));
    }
    void TearDown() override {
        parent.reset();
        ResetAll();
    }
    void Fill(std::initializer_list<const char*> texts) {
        combo->ResetContent();
        for (const char* t : texts) combo->AddString(QString::fromUtf8(t));
    }
    void Show() {
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    }
    std::vector<RecordedMessage> Picks() { return parent->Take({WM_DROPLIST_PICKED}); }
    void Wheel(int delta) { SendWheel(combo, delta); }

    std::unique_ptr<RecordingWindow> parent;
    CComBoxBtn* combo = nullptr;
};

TEST_F(ComboTest, SetCurSelClampsShowsTheTextAndPostsNothing) {
    Fill({"Hi.Level", "AUX", "S/PDIF"});
    // SetCurSel clamps to the list. On three entries, 5 selects 2 and shows "S/PDIF", and -3
    // selects 0. Setting the selection from code posts no pick.
    struct Case {
        int index;
        int selected;
        const char* caption;
    } cases[] = {{5, 2, "S/PDIF"}, {-3, 0, "Hi.Level"}, {1, 1, "AUX"}};
    for (const auto& c : cases) {
        combo->SetCurSel(c.index);
        EXPECT_EQ(combo->GetCurSel(), c.selected);
        EXPECT_EQ(combo->text(), QString::fromLatin1(c.caption));
    }
    EXPECT_TRUE(Picks().empty());

    Fill({});
    combo->SetCurSel(0);  // nothing to show: the caption stays
    EXPECT_EQ(combo->text(), QStringLiteral("AUX"));
    // An empty list reports -1 as its selection.
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(ComboTest, WheelStepsOncePerNotchAndPostsEvenAtTheEnds) {
    Fill({"20Hz", "25Hz", "32Hz"});
    // Each case starts from a selection and a zero wheel sum, then expects the posts and the final
    // selection. Deltas add up to a notch of 120: one -60 posts nothing, while two step down to
    // index 1. -240 still moves one entry. A step at either end posts the same index again (2 from
    // 2, 0 from 0). -60, +60, -60 leaves a sum of -60 and no step.
    struct Case {
        int start;
        std::vector<int> deltas;
        std::vector<RecordedMessage> posts;
        int selected;
    } cases[] = {
        {0, {-60}, {}, 0},
        {0, {-60, -60}, {{WM_DROPLIST_PICKED, NotifyId, 1}}, 1},
        {2, {-120}, {{WM_DROPLIST_PICKED, NotifyId, 2}}, 2},  // last entry: the same index again
        {1, {120}, {{WM_DROPLIST_PICKED, NotifyId, 0}}, 0},
        {0, {120}, {{WM_DROPLIST_PICKED, NotifyId, 0}}, 0},
        {0, {-240}, {{WM_DROPLIST_PICKED, NotifyId, 1}}, 1},  // a big delta is one step
        {1, {-60, 60, -60}, {}, 1},
    };
    for (const auto& c : cases) {
        combo->SetCurSel(c.start);
        while (combo->WheelSum() != 0) Wheel(-combo->WheelSum());
        // Discards picks caused by that reset, so only the case's own deltas are compared.
        Picks();
        for (int d : c.deltas) Wheel(d);
        EXPECT_EQ(Picks(), c.posts) << "from " << c.start;
        EXPECT_EQ(combo->GetCurSel(), c.selected) << "from " << c.start;
    }

    Fill({});
    Wheel(-120);
    Wheel(120);
    EXPECT_TRUE(Picks().empty());  // an empty list never reports an index
}

TEST_F(ComboTest, PickUpdatesAndRepaintsTheCaptionBeforeStoringTheEntryAndPostsOnce) {
    Fill({"Hi.Level", "AUX", "S/PDIF"});
    combo->SetCurSel(0);
    Show();
    struct Seen {
        QString caption;
        int currentEntry;
    };
    std::vector<Seen> paints;
    // Event filter that calls onPaint on every paint event of the button; it returns false, so
    // painting still happens.
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) onPaint();
            return false;
        }
    } watch;
    // Each paint records the caption and the list's stored entry at that moment.
    watch.onPaint = [&] { paints.push_back({combo->text(), combo->DropList()->GetCurrentItem()}); };
    combo->installEventFilter(&watch);
    // The message is sent straight to the button as the list would send it. An accepted pick
    // returns 1.
    EXPECT_EQ(combo->OnMessage(WM_DROPLIST_PICKED, 2, 0), 1);
    combo->removeEventFilter(&watch);

    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.front().caption, QStringLiteral("S/PDIF"));
    // The first paint already shows the new caption while the entry is still 0, which proves the
    // caption is repainted before the entry is stored.
    EXPECT_EQ(paints.front().currentEntry, 0);  // not yet stored while the caption repaints
    EXPECT_EQ(combo->DropList()->GetCurrentItem(), 2);
    EXPECT_TRUE(combo->HoverFlag());
    EXPECT_EQ(Picks(), (std::vector<RecordedMessage>{{WM_DROPLIST_PICKED, NotifyId, 2}}));

    // An index the list does not have is no pick.
    EXPECT_EQ(combo->OnMessage(WM_DROPLIST_PICKED, 7, 0), 0);
    // Passed as intptr_t so that -1 arrives unchanged as the message parameter.
    EXPECT_EQ(combo->OnMessage(WM_DROPLIST_PICKED, std::intptr_t(-1), 0), 0);
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(combo->text(), QStringLiteral("S/PDIF"));
}

TEST_F(ComboTest, ClickOpensTheListAndAClickOnAnEntryPicksIt) {
    Fill({"Hi.Level", "AUX", "S/PDIF", "BT"});
    combo->SetCurSel(0);
    Show();
    // A click inside the button opens the drop window.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(30, 10));
    CDropWnd* drop = combo->DropWindow();
    ASSERT_TRUE(drop->IsShown());
    CDropListBox* list = combo->DropList();
    EXPECT_EQ(drop->geometry(), combo->DropRect());
    // The list's top is one pixel above the button's bottom edge in screen coordinates. For a 24
    // px high button at global y Y, the top is Y + 23, so the list covers the button's last row.
    EXPECT_EQ(combo->DropRect().top(), combo->mapToGlobal(QPoint(0, 0)).y() + combo->height() - 1);

    // The highlight follows the mouse without picking.
    QSignalSpy sel(list, &CDropListBox::SelChange);
    // Moving over entry 1 sets the list's selection to 1 without emitting SelChange.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(sel.count(), 0);
    EXPECT_TRUE(drop->IsShown());
    EXPECT_TRUE(Picks().empty());

    // Clicking entry 2 closes the window, sets the caption, stores entry 2 and posts exactly one
    // pick.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_FALSE(drop->IsShown());
    EXPECT_EQ(combo->text(), QStringLiteral("S/PDIF"));
    EXPECT_EQ(Picks(), (std::vector<RecordedMessage>{{WM_DROPLIST_PICKED, NotifyId, 2}}));
    EXPECT_EQ(list->GetCurrentItem(), 2);

    // An arrow key with the pointer outside the list closes it and keeps the last pick.
    combo->ShowDropDown();
    ASSERT_TRUE(drop->IsShown());
    // CursorPos is replaced so that the window sees the pointer far outside the list when the key
    // arrives.
    drop->CursorPos = [] { return QPoint(-500, -500); };
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(drop->IsShown());
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_TRUE(Picks().empty());

    // Losing the focus closes it too.
    combo->ShowDropDown();
    ASSERT_TRUE(drop->IsShown());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    // A FocusOut sent directly to the list, with no real focus change, is enough to close the
    // window.
    QCoreApplication::sendEvent(list, &out);
    EXPECT_FALSE(drop->IsShown());
}

TEST_F(ComboTest, SourceMarkButtonShowsARedCaptionWhileTheMarkIsSet) {
    Fill({"Hi.Level"});
    combo->SetCurSel(0);
    // The caption turns red from the mark only on the button with SourceMarkButtonId. With the
    // mark clear, or on id 4100, the caption is white unless highlighted, and a highlighted
    // caption is red.
    struct Case {
        int id;
        int mark;
        bool highlight;
        std::uint32_t colour;
    } cases[] = {
        {CComBoxBtn::SourceMarkButtonId, 1, false, ColorValue(255, 0, 0)},
        {CComBoxBtn::SourceMarkButtonId, 0, false, ColorValue(255, 255, 255)},
        {4100, 1, false, ColorValue(255, 255, 255)},
        {4100, 0, true, ColorValue(255, 0, 0)},
    };
    for (const auto& c : cases) {
        SetDlgCtrlID(combo, c.id);
        StateFlags[StateSourceMark] = c.mark;
        combo->SetHighlight(c.highlight);
        EXPECT_EQ(combo->CaptionColour(), c.colour) << c.id << " mark " << c.mark;
    }
    combo->setEnabled(false);
    // Once disabled, the caption is grey 155,155,155 even with the last case's highlight still
    // set.
    EXPECT_EQ(combo->CaptionColour(), ColorValue(155, 155, 155));
}

TEST_F(ComboTest, MouseMoveNotifySendsOncePerPointAndHoverEndsOnLeave) {
    Fill({"A", "B"});
    Show();
    combo->EnableMouseMoveNotify(true);
    combo->clearFocus();  // a focused button reports no moves
    QTest::mouseMove(combo, QPoint(30, 10));
    QTest::mouseMove(combo, QPoint(30, 10));
    // Two moves to (30, 10) and one to (31, 10) send two notifications: a repeated point is not
    // sent again.
    QTest::mouseMove(combo, QPoint(31, 10));
    const auto sent = parent->Of(WM_CONTROL_MOUSE_MOVE);
    ASSERT_EQ(sent.size(), 2u);
    // The notification carries the button's control id 4100 in lParam.
    EXPECT_EQ(sent[0].lParam, 4100);
    EXPECT_TRUE(combo->HoverFlag());
    QEvent leave(QEvent::Leave);
    // A Leave event clears the hover flag that the moves set.
    QCoreApplication::sendEvent(combo, &leave);
    EXPECT_FALSE(combo->HoverFlag());
}

TEST_F(ComboTest, StyleSetsAlignmentAndDrawingKind) {
    // These styles give the following values. Alignment: 0x000 and 0x300 give 1, 0x100 gives 0,
    // 0x200 gives 2. Drawing mode: 0x3 and 0xB give 2, 0x9 gives 4, and the other listed styles
    // give 0.
    struct Case {
        unsigned style;
        int alignment, mode;
    } cases[] = {{0x0, 1, 0}, {0x100, 0, 0}, {0x200, 2, 0}, {0x300, 1, 0}, {0x3, 1, 2}, {0x9, 1, 4}, {0xB, 1, 2}};
    for (const auto& c : cases) {
        combo->PreSubclassWindow(c.style);
        EXPECT_EQ(combo->TextAlignment(), c.alignment) << std::hex << c.style;
        EXPECT_EQ(combo->DrawMode(), c.mode) << std::hex << c.style;
    }
}

TEST_F(ComboTest, MissingBitmapsPaintAButtonFaceAndKeepTheSize) {
    combo->SetBitmaps(999991, 999992);  // ids the skin does not have
    Fill({"AUX"});
    combo->SetCurSel(0);
    const QImage img = combo->grab().toImage();
    EXPECT_EQ(combo->size(), QSize(120, 24));
    // Without the bitmaps, the pixel at (2, 2) is the button-face grey 240,240,240, and the size
    // stays at SetUp's 120 x 24.
    EXPECT_EQ(PixelAt(img, 2, 2), QColor(240, 240, 240));
}

TEST_F(ComboTest, AnEmptyListOrAnIndexOutsideItIsNoPick) {
    combo->setText(QStringLiteral("Hi.Level"));
    Fill({});
    for (int index : {0, -1, 5}) {
        combo->SetCurSel(index);
        EXPECT_EQ(combo->text(), QStringLiteral("Hi.Level")) << "an empty list leaves the caption";
        // While the list is empty, OnDropListPicked returns 0 for every index.
        EXPECT_EQ(combo->OnDropListPicked(index), 0) << index;
    }
    Show();
    combo->ShowDropDown();
    // With no entries the open list is still DefaultMaxDropHeight plus one pixel high, like
    // ComputeDropRect's zero-entry case.
    EXPECT_EQ(combo->DropRect().height(), CComBoxBtn::DefaultMaxDropHeight + 1);
    combo->DropWindow()->hide();
    Fill({"AUX"});
    // With one entry, -1, 1 and 1 << 30 all return 0; the caption keeps "Hi.Level" and nothing is
    // posted.
    for (int index : {-1, 1, 1 << 30}) EXPECT_EQ(combo->OnDropListPicked(index), 0) << index;
    EXPECT_EQ(combo->text(), QStringLiteral("Hi.Level"));
    EXPECT_TRUE(Picks().empty());
}

TEST(DropPlacement, BelowAboveAndCapped) {
    const QRect work(0, 0, 800, 600);
    struct Case {
        QRect button;
        int entries;
        QRect drop;
    } cases[] = {
        {QRect(100, 100, 120, 24), 3, QRect(100, 123, 120, 49)},    // covers the button's last row
        {QRect(100, 100, 120, 24), 20, QRect(100, 123, 120, 131)},  // at most 130 high, then it scrolls
        {QRect(100, 100, 120, 24), 0, QRect(100, 123, 120, 131)},
        {QRect(100, 560, 120, 24), 3, QRect(100, 512, 120, 48)},    // near the bottom: above the button
    };
    // The arguments are width 120, 16 px per entry and a 130 px cap. Below the button, the top is
    // y + height - 1 = 123 and the height is entries * 16 + 1: 3 entries give 49, while 20 or 0
    // entries give the capped 131. At y = 560 the list opens above, with height 48 and top 560 -
    // 48 = 512.
    for (const auto& c : cases)
        EXPECT_EQ(ComputeDropRect(c.button, work, 120, c.entries, 16, 130), c.drop)
            << c.button.y() << " " << c.entries;
}

}  // namespace
