// The numeric spin beside its buddy edit: step rules through keys and arrows, the guarded
// SetPos with its restore question, steps from typed text, the held-arrow schedule with its
// throttled notifications on the stepped clock, delay spins and WM_SPIN_STEPPED, and the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "controls/control_prompt.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/spin_hold.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "model/value_tables.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// The spin's WM_COMMANDs carry SpinId, not the edit's id, as the Shape checks below expect.
constexpr int EditId = 4010, SpinId = 4013;

class NumSpinTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        ResetAll();
        LanguageFlag = 0;
        parent = std::make_unique<RecordingWindow>();
        parent->resize(300, 200);
        sink = new QLineEdit(parent.get());
        sink->setGeometry(200, 150, 60, 20);
        edit = new CNumEdit(parent.get());
        edit->setGeometry(10, 10, 96, 22);
        SetDlgCtrlID(edit, EditId);
        spin = new CNumSpin(parent.get());
        SetDlgCtrlID(spin, SpinId);
        spin->SetBuddy(edit);
        // The handler records every question and answers with the answer member, so each test
        // chooses Yes or No. TearDown clears the handler because the lambda captures this fixture.
        SetControlPromptHandler([this](const ControlPromptRequest& r) {
            questions.push_back(r);
            return answer;
        });
    }
    void TearDown() override {
        SetControlPromptHandler({});
        LanguageFlag = 0;
    }
    // The panels' usual order: the kind first, then the range through the spin.
    void SetUpPair(int kind, int min, int max, int value) {
        // The kind must come before SetRange, because the spin takes its step kind from the buddy
        // at that point (see TheSetUpOrderDecidesTheStepKind). Clearing afterwards drops any
        // messages sent during setup.
        edit->SetKind(kind);
        spin->SetRange(min, max);
        spin->SetPos(value);
        parent->messages.clear();
    }
    void Activate() {
        parent->show();
        QApplication::setActiveWindow(parent.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    }
    void Key(Qt::Key key) { QTest::keyClick(edit, key); }
    QPoint Arrow(int direction) const {
        // y = 2 hits the upper, increasing arrow. height − 3 hits the lower, decreasing one.
        return QPoint(spin->width() / 2, direction > 0 ? 2 : spin->height() - 3);
    }
    // Press reports the left button as held. Release reports no button held, as a real release
    // would.
    void Press(int direction) { SendMouse(spin, QEvent::MouseButtonPress, Arrow(direction), Qt::LeftButton, Qt::LeftButton); }
    void Release(int direction) {
        SendMouse(spin, QEvent::MouseButtonRelease, Arrow(direction), Qt::LeftButton, Qt::NoButton);
    }
    void ClickArrow(int direction) {
        Press(direction);
        Release(direction);
    }
    std::vector<RecordedMessage> Take() { return parent->Take({WM_COMMAND, WM_SPIN_STEPPED}); }
    static RecordedMessage Command(int id) { return {WM_COMMAND, id, 0}; }

    // Compares ids and order, not the sender pointer of WM_COMMAND.
    static std::vector<std::pair<unsigned, std::intptr_t>> Shape(const std::vector<RecordedMessage>& ms) {
        std::vector<std::pair<unsigned, std::intptr_t>> out;
        for (const auto& m : ms) out.push_back({m.msg, m.msg == WM_SPIN_STEPPED ? m.lParam : m.wParam});
        return out;
    }

    // Declared first, so the clock is built before the widgets whose hold timers it drives and
    // destroyed after them. The held-arrow steps happen only when the test advances it.
    SteppedTimerClock clock;
    std::unique_ptr<RecordingWindow> parent;
    QLineEdit* sink = nullptr;
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
    std::vector<ControlPromptRequest> questions;
    // Defaults to No, so a question that appears unexpectedly does not restore data.
    int answer = IDNO;
};

TEST_F(NumSpinTest, TheRatioGridStepsByOneUpToElevenThenByFive) {
    SetUpPair(40, 1, 191, 10);
    EXPECT_EQ(spin->GetStepKind(), 40);
    std::vector<int> seen;
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        Key(k);
        seen.push_back(spin->Position());
    }
    // From 10, up gives 11 (step 1) and then 16 (step 5). Down gives 11 and then 6, stepping by
    // five at 11 as well.
    EXPECT_EQ(seen, (std::vector<int>{11, 16, 11, 6}));
    EXPECT_EQ(edit->text(), "1.5:1");
    // 1 is the minimum, so a down step stays there and shows "1:1".
    spin->SetPos(1);
    Key(Qt::Key_Down);
    EXPECT_EQ(spin->Position(), 1);
    EXPECT_EQ(edit->text(), "1:1");
}

TEST_F(NumSpinTest, AKeyStepReportsOnceEvenAtTheRangeEnd) {
    SetUpPair(33, 0, 100, 100);
    // At the maximum the position cannot move, yet the key still sends exactly one command.
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 100);
    EXPECT_EQ(Shape(Take()), (std::vector<std::pair<unsigned, std::intptr_t>>{{WM_COMMAND, SpinId}}));
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->GetValue(), 99);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(NumSpinTest, AFrequencySpinWalksThePlotTableAndNeverBelowTwentyHertz) {
    SetUpPair(8, 20, 20000, 20);
    EXPECT_EQ(spin->GetStepKind(), 8);
    // 20 is the range minimum, so a down step leaves it there.
    Key(Qt::Key_Down);
    EXPECT_EQ(spin->Position(), 20);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 21);
    spin->SetPos(1000);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 1030);
    EXPECT_EQ(edit->text(), "1030Hz");
    spin->SetPos(1000);
    Key(Qt::Key_Down);
    EXPECT_EQ(spin->Position(), 972);
}

TEST_F(NumSpinTest, TheSetUpOrderDecidesTheStepKind) {
    // The range before the kind: the spin copied kind 0 and steps plainly.
    spin->SetRange(20, 20000);
    edit->SetKind(8);
    spin->SetPos(1000);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 1001);
    spin->SetRange(20, 20000);
    spin->SetPos(1000);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 1030);
}

TEST_F(NumSpinTest, SetPosAsksOnceAboutAValueOutOfRangeAndShowsItClamped) {
    SetUpPair(4, 20, 20000, 100);
    // The result is 1 for a value inside 20..20000, with no question asked.
    EXPECT_EQ(spin->SetPos(5000), 1);
    EXPECT_TRUE(questions.empty()) << "an in-range value asks nothing";
    struct Row {
        int language, answer, value, result;
        const char* text;
        int caption;
    } rows[] = {
        {0, IDYES, 25000, 0, "Data exception, do you want to restore the default data?", -3},
        {0, IDNO, 25000, 1, "Data exception, do you want to restore the default data?", -3},
        {1, IDYES, -5, 0, "数据异常,是否恢复默认数据?", -2},
    };
    for (const Row& r : rows) {
        questions.clear();
        LanguageFlag = r.language;
        answer = r.answer;
        // Yes gives 0 and No gives 1. Either answer leaves the value clamped to the nearer end:
        // 25000 → 20000 and −5 → 20.
        EXPECT_EQ(spin->SetPos(r.value), r.result);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, QString::fromUtf8(r.text));
        EXPECT_EQ(questions[0].style, MB_YESNO);
        EXPECT_EQ(questions[0].captionCode, r.caption);
        EXPECT_EQ(edit->GetValue(), r.value > 0 ? 20000 : 20);
    }
    EXPECT_TRUE(Take().empty()) << "SetPos never notifies";
}

TEST_F(NumSpinTest, AnArrowStepsFromTypedTextAndFromTheOldValueWhenTheTextIsRejected) {
    SetUpPair(0, 0, 1920, 100);
    Activate();
    edit->setFocus();
    // "5" replaces the selected text. The arrow reads it as 480 and steps to 481, shown as
    // "5.010".
    QTest::keyClicks(edit, "5");
    ClickArrow(+1);
    EXPECT_TRUE(edit->hasFocus()) << "the spin never takes the focus";
    EXPECT_EQ(spin->Position(), 481);
    EXPECT_EQ(edit->text(), "5.010");
    // A commit would have set 1920 (30 ms is above the range); the re-read rejects it instead.
    edit->selectAll();
    QTest::keyClicks(edit, "30");
    ClickArrow(+1);
    EXPECT_EQ(spin->Position(), 482);
    EXPECT_EQ(edit->text(), "5.021");
    const auto messages = Take();
    ASSERT_EQ(messages.size(), 2u) << "one command per click, at its release, none from the edit";
    EXPECT_EQ(messages[0].wParam, SpinId);
    EXPECT_EQ(spin->focusPolicy(), Qt::NoFocus);
}

TEST_F(NumSpinTest, AHeldArrowRepeatsAcceleratesAndReportsAtMostEvery400Ms) {
    SetUpPair(33, 0, 100000, 0);
    std::vector<std::int64_t> reported;
    parent->onMessage = [&](const RecordedMessage& m) {
        if (m.msg == WM_COMMAND) reported.push_back(clock.NowMs());
    };
    Press(+1);
    EXPECT_TRUE(spin->IsHeld());
    EXPECT_EQ(spin->Position(), 1) << "a step at the press";
    clock.Advance(499);
    EXPECT_EQ(spin->Position(), 1);
    clock.Advance(1);
    EXPECT_EQ(spin->Position(), 2) << "the repeat starts after 500 ms";
    clock.Advance(100);
    EXPECT_EQ(spin->Position(), 3) << "then every 100 ms";
    // Ten-millisecond ticks carry the clock from 600 up to 2000 while the arrow stays held.
    for (int t = 600; t < 2000; t += 10) clock.Advance(10);
    Release(+1);
    EXPECT_FALSE(spin->IsHeld());
    // Steps at 0, 500, 600, ..., 1900 ms (1 each) and at 2000 ms (2).
    EXPECT_EQ(spin->Position(), 1 + 15 + 2);
    EXPECT_EQ(edit->GetValue(), spin->Position());
    ASSERT_GE(reported.size(), 2u);
    // The last gap is left out because the report at the release may follow the previous one
    // sooner than 400 ms.
    for (std::size_t i = 1; i + 1 < reported.size(); ++i) EXPECT_GE(reported[i] - reported[i - 1], 400);
    // 2000 / 400 + 1 = 6 reports at most.
    EXPECT_LE(reported.size(), 2000u / 400 + 1) << "at most one per 400 ms while held, plus the release";
    EXPECT_EQ(reported.back(), 2000) << "the release reports the last value";
    parent->onMessage = nullptr;

    // Nothing moves after the release; a release with nothing new reports nothing.
    const int pos = spin->Position();
    clock.Advance(1000);
    EXPECT_EQ(spin->Position(), pos);
    // At the maximum 100000 a click moves nothing, so its release has nothing new to report.
    spin->SetPos(100000);
    parent->messages.clear();
    ClickArrow(+1);
    EXPECT_TRUE(Take().empty()) << "at the range end nothing changed";
}

TEST_F(NumSpinTest, TheStepSizeDoublesAfterTwoSecondsAndAgainAfterFive) {
    struct Row {
        int ms, size;
    } rows[] = {{0, 1}, {1999, 1}, {2000, 2}, {4999, 2}, {5000, 4}, {1 << 30, 4}};
    // The step size starts at 1, is 2 from 2000 ms and 4 from 5000 ms, and stays 4 for any longer
    // hold.
    for (const Row& r : rows) EXPECT_EQ(SpinHold::StepSize(r.ms), r.size) << r.ms;
    SetUpPair(33, 0, 100000, 0);
    Press(-1);  // at the lower end: clamped, nothing changes
    Release(-1);
    Press(+1);
    clock.Advance(6000);
    Release(+1);
    // 1 at the press; ticks at 500..1900 (15 x 1), 2000..4900 (30 x 2), 5000..6000 (11 x 4).
    EXPECT_EQ(spin->Position(), 1 + 15 + 60 + 44);
}

TEST_F(NumSpinTest, OffTheArrowTheRepeatPausesAndHidingEndsTheHold) {
    SetUpPair(33, 0, 1000, 0);
    Activate();
    Press(+1);
    // Moves the pointer 30 px below the spin while the left button stays held.
    SendMouse(spin, QEvent::MouseMove, QPoint(spin->width() / 2, spin->height() + 30), Qt::NoButton, Qt::LeftButton);
    clock.Advance(1000);
    EXPECT_EQ(spin->Position(), 1) << "paused while the pointer is off the arrow";
    SendMouse(spin, QEvent::MouseMove, Arrow(+1), Qt::NoButton, Qt::LeftButton);
    clock.Advance(100);
    EXPECT_EQ(spin->Position(), 2);
    parent->messages.clear();
    // Hiding ends the hold. The value reached so far is reported once, and later clock ticks move
    // nothing.
    parent->hide();  // the dialog closes under the held arrow
    EXPECT_FALSE(spin->IsHeld());
    EXPECT_EQ(Take().size(), 1u) << "the last value is reported";
    clock.Advance(1000);
    EXPECT_EQ(spin->Position(), 2);
    parent->show();
    spin->setEnabled(false);
    Key(Qt::Key_Up);
    EXPECT_EQ(spin->Position(), 2) << "a disabled spin ignores the keys";
}

TEST_F(NumSpinTest, ADelaySpinStepsWholeCentimetresByKeyAndReportsEveryStep) {
    edit->SetKind(1, "CM");
    spin->SetRange(0, 1920);
    // The step kind is set explicitly after SetRange, because SetRange would otherwise copy it
    // from the buddy.
    spin->SetStepKind(2);
    spin->SetPos(100);
    parent->messages.clear();
    Key(Qt::Key_Up);
    // A key step uses the centimetre walk (100 → 102) and posts WM_SPIN_STEPPED with +1 after the
    // command.
    EXPECT_EQ(spin->Position(), StepDelayByCentimetre(100, 1));
    EXPECT_EQ(spin->Position(), 102);
    using Shape_ = std::vector<std::pair<unsigned, std::intptr_t>>;
    EXPECT_EQ(Shape(Take()), (Shape_{{WM_COMMAND, SpinId}, {WM_SPIN_STEPPED, +1}})) << "the command first";
    // The mouse steps by single units and still tells about each step.
    spin->SetPos(100);
    parent->messages.clear();
    ClickArrow(+1);
    EXPECT_EQ(spin->Position(), 101);
    EXPECT_EQ(Shape(Take()), (Shape_{{WM_COMMAND, SpinId}, {WM_SPIN_STEPPED, +1}}));
    // The embedded step button of the edit.
    spin->SetPos(100);
    parent->messages.clear();
    // StepBy is the path of the edit's embedded step button. It reports like a key step, here with
    // direction −1.
    spin->StepBy(-1);
    EXPECT_EQ(spin->Position(), StepDelayByCentimetre(100, -1));
    EXPECT_EQ(Shape(Take()), (Shape_{{WM_COMMAND, SpinId}, {WM_SPIN_STEPPED, -1}}));
    // Shown in inches.
    edit->SetKind(2, "INCH");
    spin->SetPos(100);
    Key(Qt::Key_Up);
    // With the inch kind on the edit, a key step uses the inch walk instead.
    EXPECT_EQ(spin->Position(), StepDelayByInch(100, 1));
}

TEST_F(NumSpinTest, OtherSpinsDoNotPostStepped) {
    SetUpPair(33, 0, 100, 50);
    Key(Qt::Key_Up);
    spin->StepBy(1);
    // Each of the three steps adds 1 from 50, so 53, and only commands arrive.
    ClickArrow(+1);
    for (const auto& m : Take()) EXPECT_EQ(m.msg, WM_COMMAND);
    EXPECT_EQ(spin->Position(), 53);
}

TEST_F(NumSpinTest, RereadBuddyDelayCommitsTypedDelayText) {
    SetUpPair(0, 0, 1920, 0);
    Activate();
    edit->setFocus();
    QTest::keyClicks(edit, "1.01");
    // "1.01" is 1.01 × 96 = 96.96 units. The commit cuts this to 96 and rewrites the text as
    // "1.000".
    EXPECT_EQ(spin->RereadBuddyDelay(), 96) << "the commit cuts";
    EXPECT_EQ(edit->text(), "1.000");
}

}  // namespace
