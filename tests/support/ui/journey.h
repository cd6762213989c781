#pragma once
// A journey: the whole program as a user drives it against the simulated device, checked after
// every step by one oracle.
//
// How to write one (tests/journeys/<name>_journey_test.cpp):
//
//     class PresetJourney : public Journey {};
//     TEST_P(PresetJourney, StoreThenRecall) {
//         // SetUp has started the program on the case's wire against a device whose current
//         // preset is the case's, shown the main window, connected, read everything and settled.
//         Click(View().Button(4704));                    // real input events on the real widgets
//         ASSERT_TRUE(Settled("store into memory 2"));   // after every step
//         EXPECT_EQ(rig->device.CurrentPreset(), 2);     // plus what the step itself must do
//     }
//     INSTANTIATE_JOURNEY(PresetJourney);                // every case of JourneyCases()
//
// - Change the device before the start by overriding Prepare(device), the rig's options by
//   overriding Configure(options); a journey that starts the
//   program itself overrides StartsItself() and calls Begin() when ready.
// - Settled(step) waits (never sleeps) until the window timers and the link are done, then
//   compares the device's live image, preset images and system rows with the program's copies and
//   checks that only idle polls follow; its message names the differing field. A step that knows
//   some bytes differ passes an OracleScope.
// - Modal questions of the control layer are answered with RestoreAnswer (output_editor_support.h),
//   set after the program has started: its start installs the real question box over any answer
//   set before, and a real modal box waits for ever on the offscreen platform;
//   message boxes of the view are recorded in rig->boxes and answered with Dialogs().answer.
// - Find widgets the way the program names them: View().Button(id), View().DropList(id), the
//   output editor through Editor()->Edit(id) / List(id), the level panel through rig->GainPanel().
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <memory>
#include <ostream>
#include <string>

#include "support/link_rig.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

class COutputDlg;
class QLineEdit;
class QWidget;

struct JourneyCase {
    int currentPreset;  // the device's current preset at the start (0: none)
    Wire wire;
};
void PrintTo(const JourneyCase& c, std::ostream* out);
std::string JourneyCaseName(const ::testing::TestParamInfo<JourneyCase>& info);
// Preset 0 and a recalled preset on loopback TCP, a recalled preset on the fake HID bus.
::testing::internal::ParamGenerator<JourneyCase> JourneyCases();

#define INSTANTIATE_JOURNEY(Fixture) INSTANTIATE_TEST_SUITE_P(Cases, Fixture, JourneyCases(), JourneyCaseName)

class Journey : public ::testing::TestWithParam<JourneyCase>, protected WithControlsApp {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void Prepare(devsim::SimDevice&) {}
    // Changes the rig's options (the user's documents folder, ...) before the rig is made.
    virtual void Configure(AppRig::Options&) {}
    virtual bool StartsItself() const { return false; }
    // Starts the program (with parts given in place of the rig's), shows the window, connects and
    // settles.
    void Begin(ViewParts parts = {});

    // The oracle after a step (AppRig::Settle), as a gtest assertion naming the step.
    ::testing::AssertionResult Settled(const std::string& step, const OracleScope& scope = {});

    CTunerView& View() { return rig->View(); }
    COutputDlg* Editor();

    // The user's gestures. Each handles the events it causes before it returns.
    void Click(QWidget* w);
    void ClickAt(QWidget* w, QPoint at);
    // Press at `from`, move there in a few steps, release at `to`.
    void Drag(QWidget* w, QPoint from, QPoint to);
    // Clicks into the edit, types over its text and presses the key that commits it (the numeric
    // edits commit on Escape or Return, a plain line edit on Return).
    void Type(QLineEdit* edit, const QString& text, int commitKey = Qt::Key_Return);
    void Key(QWidget* w, int key);
    // Turns the wheel over w by notches (positive away from the user).
    void Wheel(QWidget* w, int notches);
    // Makes the main window the active one again (after a popup or a dialog).
    void Activate();

    std::unique_ptr<AppRig> rig;
};
