/*
 * Helpers for parameterised tests that drive the whole program against the simulated device. Each
 * case gives a wire and a starting preset, and SetUp turns that case into rig options before it
 * builds the rig. Subclasses can change the device through Prepare, change the options through
 * Configure, or delay Begin through StartsItself. The gesture helpers send real Qt input events
 * and handle the events they cause before returning, so Settled can run the oracle straight after
 * each one. TearDown checks the device's violations and bad frames before stopping the rig.
 */
#include "support/ui/journey.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "output/output_dlg.h"
#include "shell/main_frame.h"

void PrintTo(const JourneyCase& c, std::ostream* out)
{
    *out << WireName(c.wire) << ", device's current preset " << c.currentPreset;
}

std::string JourneyCaseName(const ::testing::TestParamInfo<JourneyCase>& info)
{
    // Produces the wire's name followed by "_preset" and the preset number, so the {3, Tcp} case
    // ends in "_preset3".
    return std::string(WireName(info.param.wire)) + "_preset" + std::to_string(info.param.currentPreset);
}

::testing::internal::ParamGenerator<JourneyCase> JourneyCases()
{
    return ::testing::Values(JourneyCase{0, Wire::Tcp}, JourneyCase{3, Wire::Tcp}, JourneyCase{5, Wire::Hid});
}

void Journey::SetUp()
{
    // The wire options are set before Configure is called, so an override can still change them.
    AppRig::Options options;
    options.currentPreset = GetParam().currentPreset;
    if (GetParam().wire == Wire::Tcp) {
        options.usbPlugged = false;
        options.networkReachable = true;
    }
    Configure(options);
    rig = std::make_unique<AppRig>(options);
    // Prepare runs after the rig and its device exist but before the program starts.
    Prepare(rig->device);
    if (!StartsItself()) Begin();
}

void Journey::Begin(ViewParts parts)
{
    // Each ASSERT_TRUE returns from Begin on failure, so later steps run only after the earlier
    // ones have succeeded.
    ASSERT_TRUE(rig->Start(0x409, {}, std::move(parts)));
    ASSERT_TRUE(rig->ShowWindow());
    ASSERT_TRUE(rig->Connect());
    ASSERT_TRUE(Settled("connect and full read"));
}

void Journey::TearDown()
{
    if (!rig) return;
    // When SetUp failed before the rig was made, this is never reached because of the early return
    // above.
    const std::vector<std::string> violations = rig->device.Violations();
    EXPECT_TRUE(violations.empty()) << violations.front();
    EXPECT_EQ(rig->device.Counters().badFrames, 0);
    rig->Stop();
    rig.reset();
}

::testing::AssertionResult Journey::Settled(const std::string& step, const OracleScope& scope)
{
    const std::string why = rig->Settle(scope);
    // Settle reports success with an empty string; any other text is the reason and is prefixed
    // with the step's name.
    if (why.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after \"" << step << "\": " << why;
}

// Gives nullptr when the view's output page is not a COutputDlg.
COutputDlg* Journey::Editor() { return dynamic_cast<COutputDlg*>(&View().Output()); }

void Journey::Click(QWidget* w) { ClickAt(w, QPoint(w->width() / 2, w->height() / 2)); }

void Journey::ClickAt(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    ProcessEvents();
}

void Journey::Drag(QWidget* w, QPoint from, QPoint to)
{
    QTest::mouseMove(w, from);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    constexpr int Steps = 6;
    // Moves in six equal steps, and k = Steps lands exactly on `to`; from (0,0) to (60,30), the
    // first move goes to (10,5).
    for (int k = 1; k <= Steps; ++k) QTest::mouseMove(w, from + (to - from) * k / Steps);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    ProcessEvents();
}

void Journey::Type(QLineEdit* edit, const QString& text, int commitKey)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, static_cast<Qt::Key>(commitKey));
    ProcessEvents();
}

void Journey::Key(QWidget* w, int key)
{
    QTest::keyClick(w, static_cast<Qt::Key>(key));
    ProcessEvents();
}

void Journey::Wheel(QWidget* w, int notches)
{
    // One notch is a delta of ±120. For notches = -3, three events of -120 are sent, and 0 sends
    // none but still processes events.
    const int step = notches > 0 ? 120 : -120;
    for (int k = 0; k < std::abs(notches); ++k) SendWheel(w, step);
    ProcessEvents();
}

void Journey::Activate()
{
    QWidget* frame = rig->App().Frame();
    QApplication::setActiveWindow(frame);
    // Fails the test when the frame never becomes the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}
