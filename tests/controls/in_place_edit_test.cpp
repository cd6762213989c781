// The grid's in-place text editor on the offscreen platform: first keys, the eight-character
// limit taken in whole characters, growing to the right, the keys that end it, exactly one end
// notification and self-deletion; then editing through a real grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>

#include "controls/gridctrl.h"
#include "controls/in_place_edit.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// One GRIDN_ENDEDIT notification, copied while it is delivered. key comes from item.data, which
// holds the code of the key that ended the edit, and id comes from the notification header.
struct Ended {
    int row, col;
    std::string text;
    std::intptr_t key;
    unsigned id;
};

class InPlaceEditTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        host_.resize(200, 120);
        // Every notification the host receives must be an ENDEDIT carrying text and data. A failed
        // ASSERT only leaves this lambda, so the record is skipped and the test is marked failed.
        host_.onMessage = [this](const RecordedMessage& m) {
            if (m.msg != WM_NOTIFY) return;
            const auto* info = reinterpret_cast<const GRIDDISPINFO*>(m.lParam);
            ASSERT_EQ(info->hdr.code, GRIDN_ENDEDIT);
            ASSERT_EQ(info->item.mask, GRIDMASK_TEXT | GRIDMASK_DATA);
            ended_.push_back({info->item.row, info->item.col, info->item.text, info->item.data, info->hdr.id});
        };
        // A second focusable widget, so the focus can be taken away from the editor.
        other_ = new QLineEdit(&host_);
        other_->setGeometry(0, 90, 50, 20);
        host_.show();
        QApplication::setActiveWindow(&host_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }
    // Opens an editor for row 3, column 2 with the host as both parent and owner. The first key
    // decides the starting text and caret. Tests delete editors that have not ended themselves.
    CInPlaceEdit* Open(const QString& text, unsigned firstKey, QRect rect = QRect(10, 10, 60, 20)) {
        return new CInPlaceEdit(&host_, &host_, rect, GridEditAlign::Left, GRID_INPLACE_ID, 3, 2, text, firstKey);
    }
    // Sends an input-method commit, the path taken when an input method finishes composing. This
    // is separate from key events.
    static void Commit(QWidget* w, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    // Counts Unicode characters rather than UTF-16 units: the note emoji counts 1 here but has a
    // length of 2.
    static int CodePoints(const QString& s) { return static_cast<int>(s.toUcs4().size()); }
    // Types any characters, one key event each (the test library types Latin-1 only).
    static void Type(QWidget* w, const QString& text) {
        for (uint c : text.toUcs4()) {
            const char32_t ch = c;
            // The key code is unknown and only the text is set, so the editor must act on the text
            // alone.
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&ch, 1));
            QApplication::sendEvent(w, &e);
        }
    }

    RecordingWindow host_;
    QLineEdit* other_ = nullptr;
    std::vector<Ended> ended_;
};

TEST_F(InPlaceEditTest, FirstKeys) {
    struct Case {
        const char* name;
        unsigned key;
        QString text;
        int cursor;
        bool allSelected;
    } cases[] = {
        {"a digit replaces the text", '5', QStringLiteral("5"), 1, false},
        {"a Chinese character replaces it whole", 0x4E2D, QString::fromUtf8("中"), 1, false},
        {"Backspace deletes the last character", GridKey::Back, QStringLiteral("Roc"), 3, false},
        {"the mouse leaves the text, caret at the end", GridKey::Mouse, QStringLiteral("Rock"), 4, false},
        {"Return leaves the text, caret at the end", GridKey::Return, QStringLiteral("Rock"), 4, false},
        {"an arrow selects all", GridKey::Down, QStringLiteral("Rock"), 4, true},
        {"Tab selects all", GridKey::Tab, QStringLiteral("Rock"), 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QPointer is used so that a self-deleted editor would read as null instead of dangling.
        QPointer<CInPlaceEdit> edit = Open(QStringLiteral("Rock"), c.key);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->cursorPosition(), c.cursor);
        EXPECT_EQ(edit->hasSelectedText(), c.allSelected);
        EXPECT_TRUE(edit->hasFocus());
        // None of the opening keys ends the edit.
        EXPECT_TRUE(ended_.empty());
        delete edit.data();
    }
}

TEST_F(InPlaceEditTest, EscapeAsFirstKeyEndsAtOnceWithTheText) {
    QPointer<CInPlaceEdit> edit = Open(QStringLiteral("Rock"), GridKey::Escape);
    // Escape as the first key ends the edit during construction, with the original text and key
    // code 27.
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_EQ(ended_[0].text, "Rock");
    EXPECT_EQ(ended_[0].key, 27);
    // The editor deletes itself later, so it only becomes null once pending events have run.
    ProcessEvents();
    EXPECT_TRUE(edit.isNull());
}

TEST_F(InPlaceEditTest, EightCharactersAtMostAndOnlyWholeOnes) {
    CInPlaceEdit* edit = Open(QString(), GridKey::Mouse);
    QTest::keyClicks(edit, QStringLiteral("123456789"));
    // Of nine ASCII keys, the ninth is dropped at the eight-character limit.
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));

    edit->setText(QString());
    Type(edit, QString::fromUtf8("机器预置场景测"));
    // Seven CJK characters fit, and each counts as one character.
    EXPECT_EQ(edit->text(), QString::fromUtf8("机器预置场景测"));
    Commit(edit, QString::fromUtf8("\U0001F3B5"));  // one character, two UTF-16 halves
    // The eighth character is a surrogate pair, bringing the text to 8 characters but 9 UTF-16
    // units. The limit is measured in characters.
    EXPECT_EQ(CodePoints(edit->text()), 8);
    EXPECT_EQ(edit->text().size(), 9);
    Commit(edit, QString::fromUtf8("试"));
    // A further commit at 8 characters is refused whole.
    EXPECT_EQ(CodePoints(edit->text()), 8);

    // Half a character is no character.
    edit->setText(QStringLiteral("ab"));
    QKeyEvent half(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xD83C)));
    QApplication::sendEvent(edit, &half);
    // A lone high surrogate is refused rather than stored as half a character.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    EXPECT_TRUE(FitsCharacterLimit(QString::fromUtf8("\U0001F3B5\U0001F3B5"), 2));
    // A lone low surrogate never fits, even under a limit of 8.
    EXPECT_FALSE(FitsCharacterLimit(QString(QChar(0xDF35)), 8));
}

TEST_F(InPlaceEditTest, ALongerTextCanBeShortenedButNotGrown) {
    // Starting from a text of 10 characters, already over the limit of 8, the editor keeps it as
    // given.
    CInPlaceEdit* edit = Open(QStringLiteral("0123456789"), GridKey::Mouse);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("012345678"));
    QTest::keyClick(edit, Qt::Key_X);
    // At 9 characters the text is still over the limit, so typing adds nothing. Only Backspace and
    // Delete can shorten it.
    EXPECT_EQ(edit->text(), QStringLiteral("012345678"));
}

TEST_F(InPlaceEditTest, GrowsToTheRightUpToTheParentsEdge) {
    // The editor starts at x 120 and is 30 px wide, so its right edge is at 149.
    CInPlaceEdit* edit = Open(QString(), GridKey::Mouse, QRect(120, 10, 30, 20));
    QTest::keyClicks(edit, QStringLiteral("WWWW"));
    const int grown = edit->geometry().right();
    EXPECT_GT(grown, 149);
    QTest::keyClicks(edit, QStringLiteral("WWWW"));
    // Growth stops at the host's last pixel column: host width 200 gives a right edge of 199. The
    // left edge never moves.
    EXPECT_EQ(edit->geometry().right(), host_.width() - 1);
    EXPECT_EQ(edit->geometry().left(), 120);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->geometry().right(), host_.width() - 1);  // it never shrinks
}

TEST_F(InPlaceEditTest, KeysThatEndTheEdit) {
    struct Case {
        const char* name;
        unsigned firstKey;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString typed;
        std::string text;
        // The key code the notification carries. For the Tab, Return and Escape cases it is 9, 13
        // and 27.
        std::intptr_t ended;  // -1: goes on
    } cases[] = {
        {"Tab", GridKey::Mouse, Qt::Key_Tab, {}, "x", "Rockx", 9},
        {"Return", GridKey::Mouse, Qt::Key_Return, {}, "", "Rock", 13},
        {"Escape gives back the text it started from", GridKey::Mouse, Qt::Key_Escape, {}, "zz", "Rock", 27},
        {"an arrow after a key start", 'a', Qt::Key_Down, {}, "", "a", 0x28},
        {"Page Up after a key start", 'a', Qt::Key_PageUp, {}, "", "a", 0x21},
        {"Left after a mouse start moves the caret", GridKey::Mouse, Qt::Key_Left, {}, "", "", -1},
        {"Control+Left after a mouse start ends", GridKey::Mouse, Qt::Key_Left, Qt::ControlModifier, "", "Rock", 0x25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended_.clear();
        QPointer<CInPlaceEdit> edit = Open(QStringLiteral("Rock"), c.firstKey);
        if (!c.typed.isEmpty()) QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, c.key, c.modifiers);
        // The edit goes on: no notification is sent, and the editor has to be deleted by hand.
        if (c.ended < 0) {
            EXPECT_TRUE(ended_.empty());
            EXPECT_EQ(edit->cursorPosition(), 3);
            delete edit.data();
            continue;
        }
        ASSERT_EQ(ended_.size(), 1u);
        EXPECT_EQ(ended_[0].text, c.text);
        EXPECT_EQ(ended_[0].key, c.ended);
        EXPECT_EQ(ended_[0].row, 3);
        EXPECT_EQ(ended_[0].col, 2);
        EXPECT_EQ(ended_[0].id, GRID_INPLACE_ID);
        // Running pending events lets the editor's deferred deletion happen. It must not report a
        // second time while being deleted.
        ProcessEvents();
        EXPECT_TRUE(edit.isNull()) << "the editor deletes itself";
        EXPECT_EQ(ended_.size(), 1u) << "and reports once";
    }
}

TEST_F(InPlaceEditTest, LosingTheFocusEndsWithKeyZeroOnce) {
    QPointer<CInPlaceEdit> edit = Open(QStringLiteral("Rock"), GridKey::Mouse);
    QTest::keyClicks(edit, QStringLiteral("s"));
    // Moving the focus to the other widget ends the edit with key 0 and the text as it stands.
    other_->setFocus();
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_EQ(ended_[0].text, "Rocks");
    EXPECT_EQ(ended_[0].key, 0);
    ProcessEvents();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(ended_.size(), 1u);
}

// Editing through the grid: the cell takes the text, the owner hears of it, and the keys that end
// an edit move on.
class GridEditing : public ::testing::Test, protected WithControlsApp {
protected:
    // A 6-row, 4-column grid with one fixed row and one fixed column. Non-fixed cells hold
    // "v<row><col>" and the focus is on (2,2). Codes from setup are cleared.
    void SetUp() override {
        InstallSkin();
        ResetAll();
        dialog_.resize(500, 300);
        // Records the code of every notification, so each test can compare the whole sequence.
        dialog_.onMessage = [this](const RecordedMessage& m) {
            if (m.msg == WM_NOTIFY) codes_.push_back(reinterpret_cast<const GRIDNOTIFY*>(m.lParam)->hdr.code);
        };
        grid_ = new CGridCtrl(6, 4, 1, 1);
        ASSERT_TRUE(grid_->Create(QRect(0, 0, 480, 200), &dialog_, 50));
        for (int r = 0; r < 6; ++r) grid_->SetRowHeight(r, 24);
        for (int c = 0; c < 4; ++c) grid_->SetColumnWidth(c, 90);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 4; ++c) grid_->SetItemText(r, c, "v" + std::to_string(r) + std::to_string(c));
        grid_->ResetScrollBars();
        dialog_.show();
        QApplication::setActiveWindow(&dialog_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        grid_->setFocus();
        grid_->SetFocusCellAt(2, 2);
        codes_.clear();
    }
    // Null when no editor is open or when the open one is not a line edit.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(grid_->ActiveEditor()); }
    RecordingWindow dialog_;
    CGridCtrl* grid_ = nullptr;
    std::vector<int> codes_;
};

TEST_F(GridEditing, TypingEditsTheFocusCellAndReturnStoresIt) {
    // A printable key on the grid opens the editor with that key as its first key, so "7" replaces
    // "v22".
    QTest::keyClick(grid_, Qt::Key_7);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("7"));
    QTest::keyClicks(Editor(), QStringLiteral("5"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(grid_->GetItemText(2, 2), "75");
    EXPECT_TRUE(grid_->GetModified(2, 2));
    // The owner hears BEGINEDIT and then ENDEDIT. The focus returns to the grid, and the editor is
    // gone once events have run.
    EXPECT_EQ(codes_, (std::vector<int>{GRIDN_BEGINEDIT, GRIDN_ENDEDIT}));
    EXPECT_TRUE(grid_->hasFocus());
    ProcessEvents();
    EXPECT_EQ(grid_->ActiveEditor(), nullptr);
}

TEST_F(GridEditing, TabStoresAndEditsTheNextCell) {
    // Return opens the editor keeping the text "v22", with the caret at the end, so "x" is
    // appended.
    QTest::keyClick(grid_, Qt::Key_Return);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("x"));
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(grid_->GetItemText(2, 2), "v22x");
    // Tab stores the text and moves the focus to the next column. It opens an editor there with
    // all its text selected, as a Tab first key does.
    EXPECT_EQ(grid_->GetFocusCell(), CGridCellId(2, 3));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("v23"));
    EXPECT_TRUE(Editor()->hasSelectedText());
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // Escape gives back the text the edit started from and leaves the cell unmodified.
    EXPECT_EQ(grid_->GetItemText(2, 3), "v23");
    EXPECT_FALSE(grid_->GetModified(2, 3));
}

TEST_F(GridEditing, DoubleClickOpensTheEditorWithTheCaretAtTheEnd) {
    GridRect r;
    ASSERT_TRUE(grid_->GetCellRect(3, 1, r));
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, at);
    // A single click only moves the focus; it needs a double click to open an editor.
    EXPECT_EQ(grid_->ActiveEditor(), nullptr);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("v31"));
    // A double click counts as a mouse start: the caret sits at the end of "v31" and nothing is
    // selected.
    EXPECT_EQ(Editor()->cursorPosition(), 3);
    EXPECT_FALSE(Editor()->hasSelectedText());
    // Scrolling takes the focus back to the grid, which ends the edit unchanged.
    grid_->OnVScroll(GridScroll::LineDown);
    EXPECT_EQ(grid_->GetItemText(3, 1), "v31");
    // Exactly one ENDEDIT, with the text unchanged.
    EXPECT_EQ(std::count(codes_.begin(), codes_.end(), GRIDN_ENDEDIT), 1);
}

TEST_F(GridEditing, AReadOnlyCellOpensNoEditor) {
    grid_->SetItemState(2, 2, grid_->GetItemState(2, 2) | GRIDSTATE_READONLY);
    // A read-only cell opens no editor and sends no BEGINEDIT.
    QTest::keyClick(grid_, Qt::Key_7);
    EXPECT_EQ(grid_->ActiveEditor(), nullptr);
    EXPECT_TRUE(codes_.empty());
}

}  // namespace
