// The numeric edit through its real widget: commit on focus loss, the order of its notifications
// against the focus, typed versus written text, the ASCII-only input, the language refresh, the
// highlight with its companion slider and the embedded step button's activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/spin_btn.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "support/ui/controls_support.h"

namespace {

class NumEditTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        // LanguageFlag starts at 0 so every expected text below is the English one. TearDown
        // resets it again because several tests switch it to 1 and it is shared state.
        ResetAll();
        LanguageFlag = 0;
        parent = std::make_unique<RecordingWindow>();
        parent->resize(400, 200);
        // The sink is a plain line edit whose only job is to take the focus, so that an edit under
        // test loses it and runs its focus-out handling.
        sink = new QLineEdit(parent.get());
        sink->setGeometry(300, 150, 80, 20);
    }
    void TearDown() override { LanguageFlag = 0; }

    // Make sets the range before the value, so SetValue is checked against the new bounds. The
    // SetValueOutsideTheRange test shows that a value outside them is ignored. Every edit is a
    // child of the parent window and is deleted with it.
    CNumEdit* Make(int id, int kind, int min, int max, int value, int x = 10) {
        auto* e = new CNumEdit(parent.get());
        e->setGeometry(x, 10, 80, 22);
        SetDlgCtrlID(e, id);
        e->SetRange(min, max);
        e->SetKind(kind);
        e->SetValue(value);
        return e;
    }
    // Focus changes only produce focus events in an active window, so tests that move the focus
    // call this first and wait until the window really is active.
    void Activate() {
        parent->show();
        QApplication::setActiveWindow(parent.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    }
    // The ids of the WM_COMMANDs that arrived, in order (and forgets them).
    std::vector<int> Commands() {
        std::vector<int> ids;
        // The low 16 bits of a WM_COMMAND's wParam carry the control id. Take hands over the
        // recorded commands and removes them, so each call sees only what arrived since the last
        // one.
        for (const RecordedMessage& m : parent->Take({WM_COMMAND})) ids.push_back(int(m.wParam & 0xFFFF));
        return ids;
    }
    // (5, 5) lies inside the 80 × 22 box every edit gets from Make.
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    std::unique_ptr<RecordingWindow> parent;
    QLineEdit* sink = nullptr;
};

TEST_F(NumEditTest, TypedTextIsCommittedOnFocusLossClampedRewrittenAndReportedOnce) {
    CNumEdit* edit = Make(2812, 4, 20, 2000, 100);
    Activate();
    edit->setFocus();
    EXPECT_EQ(edit->selectedText(), "100") << "the focus selects the whole text";
    // The focus selected "100", so typing "5000" replaces it. 5000 is above the maximum 2000, so
    // the commit on focus loss is expected to clamp it to 2000.
    QTest::keyClicks(edit, "5000");
    EXPECT_TRUE(edit->IsModified());
    // This discards anything recorded while typing, so the next check counts only the commit
    // caused by the focus loss.
    Commands();
    sink->setFocus();
    EXPECT_EQ(edit->text(), "2000");
    EXPECT_EQ(Commands(), std::vector<int>{2812});
    EXPECT_EQ(edit->GetValue(), 2000);
    EXPECT_FALSE(edit->IsModified()) << "cleared by the re-read of GetValue";
    // The notification names the sender too.
    edit->setFocus();
    QTest::keyClicks(edit, "30");
    // The messages are cleared directly instead of through Commands() because the lParam of the
    // command is needed below.
    parent->messages.clear();
    sink->setFocus();
    ASSERT_EQ(parent->Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(parent->Of(WM_COMMAND)[0].lParam, reinterpret_cast<std::intptr_t>(edit));
}

TEST_F(NumEditTest, LeavingWithoutTypingSendsNothingAndKeepsTheText) {
    // The expected text equals value × scale − offset: 120 × 0.1 − 20 = −8.0. UpdateText is called
    // because SetScale and SetOffset come after the value was set.
    CNumEdit* gain = Make(1004, 10, 80, 320, 120);
    gain->SetScale(0.1);
    gain->SetOffset(20.0);
    gain->UpdateText();
    EXPECT_EQ(gain->text(), "-8.0");
    Activate();
    gain->setFocus();
    sink->setFocus();
    // Without typing, IsModified stays false. The focus loss therefore neither re-reads the text
    // nor notifies, and the value stays 120.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(gain->text(), "-8.0");
    EXPECT_EQ(gain->GetValue(), 120);
}

TEST_F(NumEditTest, OnlyTypingMarksTheTextEdited) {
    CNumEdit* edit = Make(2812, 33, 0, 100, 10);
    EXPECT_FALSE(edit->IsModified());
    edit->SetValue(50);
    // setText stands in for text written by the program. Unlike key input, it does not set the
    // typed mark, so GetValue keeps the value from SetValue.
    edit->setText("77");  // written by the program, not typed
    EXPECT_FALSE(edit->IsModified());
    EXPECT_EQ(edit->GetValue(), 50) << "an unedited text is not re-read";
    Activate();
    edit->setFocus();
    QTest::keyClicks(edit, "42");
    EXPECT_TRUE(edit->IsModified());
    // The focus selected "77", so typing "42" replaced it. SetValue then rewrites the text to 60,
    // and because the typed mark survives, GetValue re-parses that new text.
    edit->SetValue(60);  // a refresh does not clear the typed mark
    EXPECT_TRUE(edit->IsModified());
    EXPECT_EQ(edit->GetValue(), 60) << "the re-read reads the text shown now";
}

TEST_F(NumEditTest, SetValueOutsideTheRangeAndSetRangeLeaveTheText) {
    CNumEdit* edit = Make(1, 4, 20, 2000, 100);
    // 2001 is one above the maximum 2000, so both the value and the text stay at 100.
    edit->SetValue(2001);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "100");
    // The value becomes the new minimum 20 even though 100 lies inside 20..20000. The text is not
    // touched by SetRange.
    edit->SetRange(20, 20000);
    EXPECT_EQ(edit->GetValue(), 20);
    EXPECT_EQ(edit->text(), "100") << "until the next UpdateText";
    edit->UpdateText();
    EXPECT_EQ(edit->text(), "20");
}

TEST_F(NumEditTest, AClickReportsBeforeTheFocusMovesAndTheOtherEditCommitsAfter) {
    CNumEdit* a = Make(101, 33, 0, 100, 10, 10);
    CNumEdit* b = Make(102, 33, 0, 100, 20, 120);
    Activate();
    a->setFocus();
    QTest::keyClicks(a, "77");
    parent->messages.clear();
    std::vector<std::pair<int, QWidget*>> seen;  // command id, focus widget at that moment
    // The hook records the focus widget at the moment each WM_COMMAND arrives. This proves the
    // order of B's click report against A's commit.
    parent->onMessage = [&](const RecordedMessage& m) {
        if (m.msg == WM_COMMAND) seen.push_back({int(m.wParam & 0xFFFF), QApplication::focusWidget()});
    };
    Click(b);
    parent->onMessage = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(102, static_cast<QWidget*>(a))) << "B's click first, A still focused";
    EXPECT_EQ(seen[1].first, 101) << "then A's commit";
    // A's typed "77" is within 0..100, so the commit on focus loss keeps it unchanged.
    EXPECT_EQ(a->GetValue(), 77);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(b->selectedText(), b->text()) << "a click on an unfocused edit selects the whole text";
    // A click on the focused edit reports again and places the caret.
    Commands();
    Click(b);
    EXPECT_EQ(Commands(), std::vector<int>{102});
    EXPECT_TRUE(b->selectedText().isEmpty());
}

TEST_F(NumEditTest, ADoubleClickSelectsTheWholeTextNotAWord) {
    CNumEdit* edit = Make(5, 11, 0, 295, 95);
    Activate();
    edit->setFocus();
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, 5));
    // Lets any events queued by the double click run before the selection is checked.
    ProcessEvents();
    EXPECT_EQ(edit->text(), "1.414");
    EXPECT_EQ(edit->selectedText(), "1.414");
}

TEST_F(NumEditTest, NoCharacterBeyondAsciiEntersTheText) {
    CNumEdit* edit = Make(7, 33, 0, 100, 42);
    Activate();
    edit->setFocus();
    // Caret at the end with nothing selected, so any character that got through would be appended
    // to "42".
    edit->deselect();
    edit->end(false);
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("中"));
    QApplication::sendEvent(edit, &chinese);
    // The digit travels together with a non-ASCII character in one key event. The expected "42"
    // shows that the whole event is refused, not just the foreign part.
    QKeyEvent mixed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("5中"));
    QApplication::sendEvent(edit, &mixed);
    EXPECT_EQ(edit->text(), "42");
    // Input-method commits are a separate path from key presses and are checked on their own.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("关"));
    QApplication::sendEvent(edit, &composed);
    EXPECT_EQ(edit->text(), "42");
    QApplication::clipboard()->setText(QString::fromUtf8("1关2"));
    edit->paste();
    EXPECT_EQ(edit->text(), "42") << "a paste with a Chinese character is refused whole";
    QApplication::clipboard()->setText("7");
    edit->paste();
    // A paste of ASCII text is appended after the caret and counts as typing, unlike setText.
    EXPECT_EQ(edit->text(), "427");
    EXPECT_TRUE(edit->IsModified());

    // A written Chinese off text can still be deleted and typed over.
    LanguageFlag = 1;
    CNumEdit* level = Make(8, 25, 0, 60, 0, 120);
    level->SetScale(1.0);
    level->SetOffset(60.0);
    level->UpdateText();
    EXPECT_EQ(level->text(), QString::fromUtf8("关闭"));
    level->setFocus();
    level->end(false);
    // Backspace removes only the last character. The remaining non-ASCII character stays in the
    // text while the ASCII "5" is typed after it.
    QTest::keyClick(level, Qt::Key_Backspace);
    QTest::keyClicks(level, "5");
    EXPECT_EQ(level->text(), QString::fromUtf8("关5"));
}

TEST_F(NumEditTest, RefreshLanguageSwapsTheOffTextAndRewritesUnitWords) {
    // At value 0 with offset 60 the edit shows its off text. The edit called other, at 54, shows
    // the plain level 54 − 60 = −6.
    CNumEdit* gain = Make(2817, 25, 0, 60, 0);
    gain->SetScale(1.0);
    gain->SetOffset(60.0);
    CNumEdit* delay = Make(4011, 1, 0, 1920, 1920, 120);
    delay->SetKind(1, "CM");
    CNumEdit* other = Make(9, 25, 0, 60, 54, 220);
    other->SetScale(1.0);
    other->SetOffset(60.0);
    other->UpdateText();
    EXPECT_EQ(gain->text(), "OFF");
    EXPECT_EQ(delay->text(), "692CM");
    LanguageFlag = 1;
    // RefreshLanguage rewrites both the off text and the unit word. The dB text of other is the
    // same in both languages.
    for (CNumEdit* e : {gain, delay, other}) e->RefreshLanguage();
    EXPECT_EQ(gain->text(), QString::fromUtf8("关闭"));
    EXPECT_EQ(delay->text(), QString::fromUtf8("692厘米"));
    EXPECT_EQ(other->text(), "-6dB");
    LanguageFlag = 0;
    for (CNumEdit* e : {gain, delay, other}) e->RefreshLanguage();
    EXPECT_EQ(gain->text(), "OFF");
    EXPECT_EQ(delay->text(), "692CM");
}

TEST_F(NumEditTest, TheFocusLightsTheEditAndItsCompanionSlider) {
    CNumEdit* edit = Make(3, 10, 80, 320, 200);
    auto* slider = new CBitmapSlider(parent.get());
    slider->setGeometry(10, 40, 40, 100);
    edit->SetCompanionSlider(slider);
    Activate();
    edit->setFocus();
    EXPECT_TRUE(edit->IsHighlighted());
    EXPECT_TRUE(slider->IsActive());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 0, 0)) << "a black block";
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 255, 255));
    sink->setFocus();
    EXPECT_FALSE(edit->IsHighlighted());
    EXPECT_FALSE(slider->IsActive());
    EXPECT_EQ(edit->palette().color(QPalette::Base).alpha(), 0) << "transparent over the skin";
    // The slider's own highlight request repaints only on a change.
    const int repaints = edit->ParentRepaints();
    edit->SetHighlight(false);
    EXPECT_EQ(edit->ParentRepaints(), repaints);
    edit->SetHighlight(true);
    EXPECT_EQ(edit->ParentRepaints(), repaints + 1);
    delete slider;  // the edit holds no dangling companion
    // This focus round trip runs the highlight code again after the slider has been deleted.
    edit->setFocus();
    sink->setFocus();
}

TEST_F(NumEditTest, TheAdvancedInputEditsDrawBlackTextTheOthersWhite) {
    // The two edits differ only in id and position, so the expected text colours depend on the id.
    CNumEdit* black = Make(3582, 23, 0, 600, 300);
    CNumEdit* white = Make(3590, 23, 0, 600, 300, 120);
    EXPECT_EQ(black->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(white->palette().color(QPalette::Text), QColor(255, 255, 255));
}

TEST_F(NumEditTest, AReadOnlyEditShowsItsStepButtonActiveWhileFocused) {
    CNumEdit* delay = Make(4010, 0, 0, 1920, 96);
    // The button is created hidden and takes the given dialog id. It only appears in read-only
    // mode.
    delay->CreateSpinButton(4016);
    ASSERT_NE(delay->SpinButton(), nullptr);
    EXPECT_TRUE(delay->SpinButton()->isHidden());
    EXPECT_EQ(GetDlgCtrlID(delay->SpinButton()), 4016);
    delay->SetReadOnlyMode(true);
    EXPECT_FALSE(delay->SpinButton()->isHidden());
    EXPECT_TRUE(delay->isReadOnly());
    EXPECT_EQ(delay->SpinButton()->Text(), "1.000") << "the button shows the edit's text";
    // The button text follows SetValue: 96 shows "1.000" and 480 shows "5.000".
    delay->SetValue(480);
    EXPECT_EQ(delay->SpinButton()->Text(), "5.000");
    Activate();
    delay->setFocus();
    EXPECT_TRUE(delay->SpinButton()->IsActive());
    // Focus marks the button active with zone 2. Losing the focus resets it to inactive and zone
    // 0.
    EXPECT_EQ(delay->SpinButton()->Zone(), 2);
    sink->setFocus();
    EXPECT_FALSE(delay->SpinButton()->IsActive());
    EXPECT_EQ(delay->SpinButton()->Zone(), 0);
    delay->SetReadOnlyMode(false);
    EXPECT_TRUE(delay->SpinButton()->isHidden());
}

TEST_F(NumEditTest, StepByClampsAndReports) {
    CNumEdit* edit = Make(12, 33, 0, 100, 98);
    // 98 + 5 is clamped to the maximum 100. The step reports once with the edit's id 12.
    edit->StepBy(5);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(Commands(), std::vector<int>{12});
    // A step of INT_MIN from 100 is expected to land on the minimum 0.
    edit->StepBy(INT_MIN);
    EXPECT_EQ(edit->GetValue(), 0);
}

}  // namespace
