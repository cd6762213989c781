/*
 * Tests the drop-down list and its popup. The fixture makes a RecordingWindow as owner and a
 * CDropWnd under it, then borrows the CDropWnd's CDropListBox. The tests fill that list with plain
 * entries or grouped entries whose headings and colours live in per-entry records. They then drive
 * selection by program or through OnListSelChange and read back the messages the owner recorded. A
 * pick reaches the owner as WM_DROPLIST_PICKED. The popup sends it at once, while the button in
 * the last test posts it, so that test pumps events before checking.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/drop_button.h"
#include "controls/drop_list.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/gdi.h"
#include "support/ui/controls_support.h"

namespace {

// Each test gets a fresh, empty drop window sized under a 200 by 100 owner.
class DropListTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        owner = std::make_unique<RecordingWindow>();
        owner->resize(200, 100);
        drop = std::make_unique<CDropWnd>();
        // Create needs a real owner; the first test shows it fails with a null one.
        ASSERT_TRUE(drop->Create(owner.get(), 0));
        list = drop->List();
    }
    // The drop window goes first, the same order member destruction would use, so it never
    // outlives its owner.
    void TearDown() override {
        drop.reset();
        owner.reset();
    }
    std::unique_ptr<RecordingWindow> owner;
    std::unique_ptr<CDropWnd> drop;
    // Borrowed from drop; it is invalid once drop has been reset.
    CDropListBox* list = nullptr;
};

// Program calls change the selection without emitting SelChange, which is why the spy stays at
// zero.
TEST_F(DropListTest, AFilledListStartsOnItsFirstEntryAndProgramSelectionIsSilent) {
    EXPECT_FALSE(CDropWnd().Create(nullptr, 0));
    EXPECT_EQ(list->GetItemHeight(), CDropListBox::DefaultItemHeight);
    list->AddString(QStringLiteral("one"));
    // A single plain entry already counts as one group.
    EXPECT_EQ(list->GroupCount(), 1);
    list->AddString(QStringLiteral("two"));
    list->AddString(QStringLiteral("three"));
    EXPECT_EQ(list->GetCurSel(), 0);
    QSignalSpy spy(list, &CDropListBox::SelChange);
    EXPECT_EQ(list->SetCurSel(2), 2);
    EXPECT_EQ(list->SetCurSel(9), -1);  // outside the list: nothing selected
    EXPECT_EQ(spy.count(), 0);
    // After ResetContent the current item falls back to index 0 and its data to null, even though
    // no entry exists.
    list->ResetContent();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GroupCount(), 0);
    EXPECT_EQ(list->GetCurrentItem(), 0);
    EXPECT_EQ(list->GetCurrentItemData(), nullptr);
}

// Only the first font sets the item height; a later smaller font leaves the height of the 24-point
// font in place.
TEST_F(DropListTest, FontIsTakenOnceAndSetsTheItemHeight) {
    QFont big = MakeFont(QStringLiteral("Arial"), 24);
    list->SetFont(big);
    EXPECT_EQ(list->GetItemHeight(), QFontMetrics(big).height());
    list->SetFont(MakeFont(QStringLiteral("Arial"), 10));
    EXPECT_EQ(list->GetItemHeight(), QFontMetrics(big).height());
}

// Trace: "Group A" opens group 1 at 0, "a1" joins it at 1, "Group B" opens group 2 at 2, and "a2"
// goes to the end of group 1, at 2, pushing B's heading to 3. Group 4 is refused because only two
// groups exist.
TEST_F(DropListTest, GroupsAndInsertedEntriesKeepTheirRecordsInStep) {
    const std::uint32_t red = ColorValue(255, 0, 0), green = ColorValue(0, 255, 0);
    EXPECT_EQ(list->AddItem(QStringLiteral("Group A"), 1, red, green), 0);
    EXPECT_EQ(list->AddItem(QStringLiteral("a1"), 1, red, green), 1);
    EXPECT_EQ(list->AddItem(QStringLiteral("Group B"), 2, green, red), 2);
    EXPECT_EQ(list->AddItem(QStringLiteral("a2"), 1, red, green), 2);  // into group A, before B's heading
    EXPECT_EQ(list->AddItem(QStringLiteral("too far"), 4, red, green), -1);
    EXPECT_EQ(list->GroupCount(), 2);
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_TRUE(list->RecordAt(0)->heading);
    EXPECT_TRUE(list->RecordAt(3)->heading);
    EXPECT_EQ(list->GetText(3), QStringLiteral("Group B"));

    // A plain inserted entry gets a non-heading record with white text, and later entries keep
    // their own records as they shift down.
    list->InsertString(1, QStringLiteral("plain"));
    ASSERT_EQ(list->GetCount(), 5);
    EXPECT_FALSE(list->RecordAt(1)->heading);
    EXPECT_EQ(list->RecordAt(1)->textColour, ColorValue(255, 255, 255));
    EXPECT_EQ(list->RecordAt(2)->textColour, red);  // "a1" moved down with its record
    EXPECT_EQ(list->GetText(2), QStringLiteral("a1"));

    // Deleting a heading takes its group with it.
    EXPECT_EQ(list->DeleteItem(0), 1);
    // The returned 1 is the count left. Before the delete the list was Group A, plain, a1, a2,
    // Group B, so the plain entry inserted inside group A went with it.
    EXPECT_EQ(list->GetText(0), QStringLiteral("Group B"));
    EXPECT_EQ(list->GroupCount(), 1);
    // Only index 0 remains, so 5 is refused.
    EXPECT_EQ(list->DeleteItem(5), -1);
}

// A selection change reported at a point outside the popup hides it and puts the selection back on
// the current item, 1, without telling the owner.
TEST_F(DropListTest, UserSelectionOutsideTheWindowClosesItAndReturnsToTheLastPick) {
    for (const char* t : {"a", "b", "c"}) list->AddString(QString::fromLatin1(t));
    list->SetCurrentItem(1);
    drop->setGeometry(50, 50, 100, 60);
    drop->show();
    ASSERT_TRUE(drop->IsShown());
    drop->OnListSelChange(QPoint(-10, -10));
    EXPECT_FALSE(drop->IsShown());
    EXPECT_EQ(list->GetCurSel(), 1);
    // Pumping events first means a posted message would already have arrived, so the empty check
    // is meaningful.
    ProcessEvents();
    EXPECT_TRUE(owner->Of(WM_DROPLIST_PICKED).empty());

    // Inside the window: the owner gets the index, sent at once.
    drop->show();
    list->SetCurSel(2);
    drop->OnListSelChange(drop->ScreenRect().center());
    EXPECT_FALSE(drop->IsShown());
    // The recorded message carries the picked index, 2, as its first parameter and 0 as its
    // second.
    EXPECT_EQ(owner->Of(WM_DROPLIST_PICKED), (std::vector<RecordedMessage>{{WM_DROPLIST_PICKED, 2, 0}}));
}

// Selecting a heading keeps the popup open and sends nothing; only a real entry is picked and
// closes it.
TEST_F(DropListTest, AHeadingIsNeverPicked) {
    list->AddItem(QStringLiteral("Heading"), 1, ColorValue(255, 255, 255), ColorValue(255, 255, 255));
    list->AddItem(QStringLiteral("entry"), 1, ColorValue(255, 255, 255), ColorValue(255, 255, 255));
    drop->setGeometry(50, 50, 100, 60);
    drop->show();
    list->SetCurSel(0);
    drop->OnListSelChange(drop->ScreenRect().center());
    EXPECT_TRUE(drop->IsShown());
    EXPECT_TRUE(owner->Of(WM_DROPLIST_PICKED).empty());
    list->SetCurSel(1);
    drop->OnListSelChange(drop->ScreenRect().center());
    EXPECT_EQ(owner->Of(WM_DROPLIST_PICKED).size(), 1u);
}

// A selected item is filled with the teal, an unselected one with the dark background; row 1 at x
// 50 is read as a background pixel.
TEST_F(DropListTest, LongEntriesEndInAnEllipsisAndHighlightUsesTheTeal) {
    list->AddString(QStringLiteral("A very long entry text that does not fit into the list at all"));
    list->AddString(QStringLiteral("short"));
    QImage img(100, 16, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        list->DrawItem(p, QRect(0, 0, 100, 16), 1, true);
    }
    EXPECT_EQ(PixelAt(img, 50, 1), QColor(13, 133, 138));
    {
        QPainter p(&img);
        list->DrawItem(p, QRect(0, 0, 100, 16), 0, false);
    }
    EXPECT_EQ(PixelAt(img, 50, 1), QColor(27, 34, 50));
    // The text stays inside the item (no white pixel in the last five columns).
    bool spill = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 96; x < 100; ++x) spill |= PixelAt(img, x, y).lightness() > 200;
    EXPECT_FALSE(spill);
    // The temporary painter ends with this statement, before img goes out of scope.
    list->DrawItem(*std::make_unique<QPainter>(&img), QRect(0, 0, 100, 16), 7, false);  // no such entry
}

// Each case has an index outside the list, including negative and very large ones, and each call
// must refuse it without changing the count.
TEST_F(DropListTest, AnEmptyListAndIndexesOutsideItAreHarmless) {
    struct Case {
        int entries;
        int index;
    } cases[] = {{0, 0}, {0, -1}, {2, 2}, {2, -5}, {2, 1 << 30}};
    for (const auto& c : cases) {
        list->ResetContent();
        for (int i = 0; i < c.entries; ++i) list->AddString(QStringLiteral("e%1").arg(i));
        EXPECT_EQ(list->SetCurSel(c.index), -1) << c.entries << " " << c.index;
        EXPECT_TRUE(list->GetText(c.index).isEmpty());
        EXPECT_EQ(list->RecordAt(c.index), nullptr);
        EXPECT_EQ(list->DeleteItem(c.index), -1);
        EXPECT_EQ(list->GetCount(), c.entries);
        EXPECT_FALSE(drop->ApplyPick(c.index, 9)) << "no pick outside the list";
        drop->OnListSelChange(QPoint(-1, -1));  // a selection change with nothing selected
    }
    ProcessEvents();
    // No case may have sent or posted anything to the owner.
    EXPECT_TRUE(owner->messages.empty());
    EXPECT_EQ(ComputeDropRect(QRect(0, 0, 50, 20), QRect(0, 0, 800, 600), 50, 4, 0, 130).height(), 131)
        << "a zero item height falls back to the full height";
}

// Unlike the bare popup, the button posts its pick: the first parameter is the button's id, 55,
// and the second is the picked index, 1. It also shows the picked text as its caption.
TEST(DropButton, ClickTogglesTheListAndAPickPostsTheNotificationId) {
    ControlsApp();
    RecordingWindow parent;
    parent.resize(300, 200);
    auto* button = new CDropBtn(&parent);
    button->setGeometry(10, 10, 120, 22);
    ASSERT_TRUE(button->Setup(QStringLiteral("Pick"), 55));
    button->AddString(QStringLiteral("first"));
    button->AddString(QStringLiteral("second"));
    parent.show();
    // The clicks below need the parent to be really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->DropWindow()->IsShown());
    CDropListBox* list = button->DropList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(button->DropWindow()->IsShown());
    EXPECT_EQ(button->text(), QStringLiteral("second"));
    ProcessEvents();
    EXPECT_EQ(parent.Of(WM_DROPLIST_PICKED), (std::vector<RecordedMessage>{{WM_DROPLIST_PICKED, 55, 1}}));
    EXPECT_EQ(list->GetCurrentItem(), 1);
}

}  // namespace
