// The combo grid (columns with option lists) and its in-place combo list on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "controls/combo_grid_ctrl.h"
#include "controls/in_place_list.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// The fixture grid has 4 rows and 3 columns, with one fixed heading row and one fixed heading
// column. Column 1 gets the options Rock and Jazz, and cell (2, 1) starts as Rock. The grid is a
// plain member and is never created as a window.
class ComboGrid : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        InstallSkin();
        ResetAll();
        grid_.SetRowCount(4);
        grid_.SetColumnCount(3);
        grid_.SetFixedRowCount(1);
        grid_.SetFixedColumnCount(1);
        ASSERT_TRUE(grid_.AddColumnOptions(1, {"Rock", "Jazz"}));
        grid_.SetItemText(2, 1, "Rock");
    }
    CComboGridCtrl grid_;
};

TEST_F(ComboGrid, TextsOfAColumnWithOptions) {
    // The cases run in order on the same grid, so a refused case on (2, 1) compares against the
    // text the last stored case left ("Jazz"). Column 1 takes only exact option texts below the
    // heading row, so "jazz", "" and "Rock " with its trailing space are refused. Row 9 is outside
    // the 4 rows.
    struct Case {
        int row, col;
        std::string text;
        bool stored;
    } cases[] = {
        {2, 1, "Jazz", true},     // an option
        {2, 1, "jazz", false},    // another case is another text
        {2, 1, "", false},        // so is the empty text
        {2, 1, "Rock ", false},
        {0, 1, "Style", true},    // a heading row takes any text
        {2, 2, "anything", true},  // a column without options too
        {9, 1, "Rock", false},    // no such cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Read before the set, so a refused case can be checked against it.
        const std::string before = grid_.GetItemText(c.row, c.col);
        EXPECT_EQ(grid_.SetItemText(c.row, c.col, c.text), c.stored);
        EXPECT_EQ(grid_.GetItemText(c.row, c.col), c.stored ? c.text : before);
    }
}

TEST_F(ComboGrid, ItemSetterRefusesTheWholeRecord) {
    GRIDITEM item;
    item.row = 2;
    item.col = 1;
    item.mask = GRIDMASK_TEXT | GRIDMASK_FORMAT;
    item.text = "Blues";
    item.format = 0x25;
    // "Blues" is no option, so the whole record is refused and the format 0x25 in the same record
    // is dropped too.
    EXPECT_FALSE(grid_.SetItem(&item));
    EXPECT_EQ(grid_.GetItemText(2, 1), "Rock");
    EXPECT_EQ(grid_.GetItemFormat(2, 1), 0u);  // neither the text nor the format
    item.text = "Jazz";
    // With an option text the record is stored, format included.
    EXPECT_TRUE(grid_.SetItem(&item));
    EXPECT_EQ(grid_.GetItemFormat(2, 1), 0x25u);
    item.mask = GRIDMASK_STATE;  // no text: nothing to check
    item.state = GRIDSTATE_SELECTED;
    EXPECT_TRUE(grid_.SetItem(&item));
    EXPECT_EQ(grid_.GetSelectedCount(), 0u);  // stored as it is, like the plain grid
    // A null record is refused.
    EXPECT_FALSE(grid_.SetItem(nullptr));
}

TEST_F(ComboGrid, OptionListsBelongToDataColumnsOnly) {
    // The fixed column 0 cannot take options.
    EXPECT_FALSE(grid_.AddColumnOptions(0, {"x"}));
    // FindColumnOptions gives the index of a column's option list: 0 for column 1, which got the
    // first list, and -1 where there is none.
    EXPECT_EQ(grid_.FindColumnOptions(0), -1);
    EXPECT_EQ(grid_.FindColumnOptions(1), 0);
    EXPECT_EQ(grid_.FindColumnOptions(2), -1);
}

TEST_F(ComboGrid, TextFromAnOptionIndex) {
    EXPECT_TRUE(grid_.SetItemTextFromOption(3, 1, 1));
    EXPECT_EQ(grid_.GetItemText(3, 1), "Jazz");
    // 2 is one past Jazz, and -1 and INT_MIN are negative; each is refused and the cell keeps
    // Jazz.
    for (int bad : {2, -1, INT_MIN}) EXPECT_FALSE(grid_.SetItemTextFromOption(3, 1, bad)) << bad;
    EXPECT_FALSE(grid_.SetItemTextFromOption(3, 2, 0));  // no options there
    EXPECT_EQ(grid_.GetItemText(3, 1), "Jazz");
}

TEST_F(ComboGrid, DeleteCannotEmptyACellWithOptions) {
    grid_.SetFocusCellAt(2, 1);
    // Delete would empty the cell, but the empty text is no option, so the cell keeps Rock and is
    // not marked modified.
    grid_.OnKeyDown(GridKey::Delete, {});
    EXPECT_EQ(grid_.GetItemText(2, 1), "Rock");
    EXPECT_FALSE(grid_.GetModified(2, 1));
}

TEST_F(ComboGrid, WithoutOptionListsItIsAPlainGrid) {
    CComboGridCtrl plain;
    CGridCtrl reference;
    // Both grids are driven through the shared GridModel interface. They accept "" and "any" in
    // data rows and refuse row 3 of a 3-row grid.
    for (GridModel* g : {static_cast<GridModel*>(&plain), static_cast<GridModel*>(&reference)}) {
        g->SetRowCount(3);
        g->SetColumnCount(2);
        g->SetFixedRowCount(1);
        EXPECT_TRUE(g->SetItemText(1, 1, ""));
        EXPECT_TRUE(g->SetItemText(2, 1, "any"));
        EXPECT_FALSE(g->SetItemText(3, 1, "x"));
    }
    EXPECT_EQ(plain.GetItemText(2, 1), reference.GetItemText(2, 1));
}

// The combo list itself, with a window that records its one end notification.
class InPlaceListTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        host_.resize(300, 200);
        host_.onMessage = [this](const RecordedMessage& m) {
            // Only the list's own end record (a grid on this window notifies it too, by its own id).
            if (m.msg != WM_NOTIFY || reinterpret_cast<const GridNotifyHeader*>(m.lParam)->id != GRID_INPLACE_ID) return;
            // lParam is read as a GRIDDISPINFO: item.text holds the text the edit ended with, and
            // item.data the key that ended it.
            const auto* info = reinterpret_cast<const GRIDDISPINFO*>(m.lParam);
            texts_.push_back(info->item.text);
            keys_.push_back(info->item.data);
        };
        host_.show();
        QApplication::setActiveWindow(&host_);
        // The host must be the active window before the tests send keys and move focus within it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }
    // Each call creates a new list with three choices over cell (2, 1). A test deletes it itself,
    // or lets an ended edit remove it, which it checks after ProcessEvents.
    CInPlaceList* Open(const QString& text, unsigned firstKey = GridKey::Mouse,
                       unsigned style = CInPlaceList::StyleDropDown) {
        return new CInPlaceList(&host_, &host_, QRect(10, 10, 40, 22), style, GRID_INPLACE_ID, 2, 1,
                                {QStringLiteral("Rock"), QStringLiteral("Jazz"), QStringLiteral("Blues")}, text, firstKey);
    }
    RecordingWindow host_;
    std::vector<std::string> texts_;
    std::vector<std::intptr_t> keys_;
};

TEST_F(InPlaceListTest, StartsFromTheTextAChoiceBeginsWith) {
    struct Case {
        QString text;
        int index;
        QString shown;
    } cases[] = {
        {QStringLiteral("ja"), 1, QStringLiteral("Jazz")},  // not case-sensitive
        {QStringLiteral("Blues"), 2, QStringLiteral("Blues")},
        {QStringLiteral("Pop"), -1, QStringLiteral("Pop")},  // no choice: the text stays in the field
    };
    // The start text selects the first choice it begins with, ignoring case. "ja" selects Jazz at
    // index 1, and the field shows "Jazz". "Pop" matches none, giving index -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CInPlaceList* list = Open(c.text);
        EXPECT_EQ(list->currentIndex(), c.index);
        EXPECT_EQ(list->currentText(), c.shown);
        EXPECT_EQ(list->maxVisibleItems(), 4);
        EXPECT_GE(list->width(), list->NeededWidth());  // widened for its widest choice
        // The cursor ends after the shown text, for example at 4 for "Jazz".
        EXPECT_EQ(list->EditField()->cursorPosition(), c.shown.size());
        // No edit was ended, so the list is deleted here.
        delete list;
    }
}

TEST_F(InPlaceListTest, DownChangesTheChoiceAndReturnEndsWithIt) {
    QPointer<CInPlaceList> list = Open(QStringLiteral("Rock"));
    // Down moves to the next choice without ending the edit.
    QTest::keyClick(list->EditField(), Qt::Key_Down);
    EXPECT_EQ(list->currentText(), QStringLiteral("Jazz"));
    EXPECT_TRUE(texts_.empty());
    QTest::keyClick(list->EditField(), Qt::Key_Return);
    EXPECT_EQ(texts_, (std::vector<std::string>{"Jazz"}));
    // The ending key is reported as 13, the Return key code.
    EXPECT_EQ(keys_, (std::vector<std::intptr_t>{13}));
    ProcessEvents();
    EXPECT_TRUE(list.isNull());
    // After events are processed the list is gone, and no second notification came.
    EXPECT_EQ(texts_.size(), 1u);
}

TEST_F(InPlaceListTest, EndingKeys) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string text;
        std::intptr_t ended;
    } cases[] = {
        {"Escape gives back the start text", Qt::Key_Escape, {}, "Rock", 27},
        {"Tab", Qt::Key_Tab, {}, "Rockx", 9},
        {"Control+Down", Qt::Key_Down, Qt::ControlModifier, "Rockx", 0x28},
        {"Control+Page Up", Qt::Key_PageUp, Qt::ControlModifier, "Rockx", 0x21},
    };
    // In every case 'x' is typed after "Rock" before the ending key, and each key ends the edit
    // exactly once. Escape reports the start text "Rock". Tab, Control+Down and Control+Page Up
    // keep the typed "Rockx" and report their key codes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts_.clear();
        keys_.clear();
        QPointer<CInPlaceList> list = Open(QStringLiteral("Rock"));
        QTest::keyClicks(list->EditField(), QStringLiteral("x"));
        QTest::keyClick(list->EditField(), c.key, c.modifiers);
        EXPECT_EQ(texts_, (std::vector<std::string>{c.text}));
        EXPECT_EQ(keys_, (std::vector<std::intptr_t>{c.ended}));
        ProcessEvents();
        EXPECT_TRUE(list.isNull());
    }
}

TEST_F(InPlaceListTest, FirstKeyAndFocusLoss) {
    QPointer<CInPlaceList> list = Open(QStringLiteral("Rock"), 'B');
    // Opening with 'B' as the first key replaces the start text with "B".
    EXPECT_EQ(list->currentText(), QStringLiteral("B"));
    auto* other = new QLineEdit(&host_);
    other->show();
    // Moving focus to another field ends the edit with text "B" and key 0, and the list then
    // deletes itself.
    other->setFocus();
    EXPECT_EQ(texts_, (std::vector<std::string>{"B"}));
    EXPECT_EQ(keys_, (std::vector<std::intptr_t>{0}));
    ProcessEvents();
    EXPECT_TRUE(list.isNull());
}

TEST_F(InPlaceListTest, InTheComboGridTheListEditsColumnsWithOptions) {
    CComboGridCtrl grid(nullptr);
    grid.SetRowCount(4);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // A real grid window is created on the host with id 9, so only the list's GRID_INPLACE_ID
    // notifications reach the recorder.
    ASSERT_TRUE(grid.Create(QRect(0, 0, 280, 150), &host_, 9));
    grid.AddColumnOptions(1, {"Rock", "Jazz"});
    for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 80);
    grid.SetItemText(2, 1, "Rock");
    grid.setFocus();
    grid.SetFocusCellAt(2, 1);
    // Return on the focused cell (2, 1), which has options, opens a CInPlaceList as the active
    // editor.
    QTest::keyClick(&grid, Qt::Key_Return);
    auto* list = dynamic_cast<CInPlaceList*>(grid.ActiveEditor());
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list->EditField(), Qt::Key_Down);
    // Down then Return picks Jazz, stores it and marks the cell modified.
    QTest::keyClick(list->EditField(), Qt::Key_Return);
    EXPECT_EQ(grid.GetItemText(2, 1), "Jazz");
    EXPECT_TRUE(grid.GetModified(2, 1));
    // A text that is no option is refused when the edit ends.
    QTest::keyClick(&grid, Qt::Key_Return);
    list = dynamic_cast<CInPlaceList*>(grid.ActiveEditor());
    ASSERT_NE(list, nullptr);
    QTest::keyClicks(list->EditField(), QStringLiteral("z"));
    // Typing 'z' leaves a text that is no option, so ending the edit leaves the cell at Jazz.
    QTest::keyClick(list->EditField(), Qt::Key_Return);
    EXPECT_EQ(grid.GetItemText(2, 1), "Jazz");
    // Other columns edit in the text editor.
    grid.SetFocusCellAt(2, 2);
    // Column 2 has no options, so Return opens a plain QLineEdit there.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_NE(qobject_cast<QLineEdit*>(grid.ActiveEditor()), nullptr);
}

}  // namespace
