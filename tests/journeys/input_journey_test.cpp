// Journey d: the input side picked from the main window while the link polls: the input source,
// the second source and a mixer row's level. A pick made while a poll is being answered reaches
// the device and stays in the window, however the poll's echo of the old source falls.
#include <QTest>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "input/mix_in_put_com.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_tile_strip.h"
#include "shell/gain_dlg.h"
#include "shell/tuner_view.h"
#include "support/ui/journey.h"

namespace {

constexpr int InputList = 4705, SecondList = 4706, MixToggle = 2823;
// Input list entries: S/PDIF, Bluetooth, AUX, high level.
constexpr int EntrySource[] = {0, 2, 3, 1};

class InputJourney : public Journey {
protected:
    // Turns the wheel over a list one notch at a time until it shows `entry`, handling what the
    // link posts between the notches, as a user's hand would give it time to.
    void WheelTo(int listId, int entry)
    {
        CComBoxBtn* list = View().DropList(listId);
        for (int guard = 0; guard < 8 && list->GetCurSel() != entry; ++guard)
            Wheel(list, list->GetCurSel() < entry ? -1 : 1);
        ASSERT_EQ(list->GetCurSel(), entry);
    }
};

TEST_P(InputJourney, SourcesAndAMixLevelPickedWhileTheLinkPolls)
{
    // The device starts on AUX (entry 2).
    for (int entry : {3, 0, 1, 2, 3}) {
        WheelTo(InputList, entry);
        ASSERT_TRUE(Settled("input source entry " + std::to_string(entry)));
        EXPECT_EQ(rig->device.Row(2)[0], EntrySource[entry]);
        EXPECT_EQ(View().DropList(InputList)->GetCurSel(), entry) << "the window keeps the pick";
    }
    // Second-source entries: S/PDIF, Bluetooth, AUX, high level, off; those the source allows.
    for (int entry : {4, 2, 4}) {
        WheelTo(SecondList, entry);
        ASSERT_TRUE(Settled("second source entry " + std::to_string(entry)));
    }
    EXPECT_EQ(rig->device.Row(8)[4], 255) << "off";

    Click(View().Button(MixToggle));
    auto* mix = dynamic_cast<CMixInPutCom*>(&View().Mix());
    ASSERT_NE(mix, nullptr);
    ASSERT_TRUE(mix->isVisible());
    const int before = View().Model().GetOutput(SelectedOutputChannel)->GetMixLevel(3);
    Type(mix->Edit(3), before == 40 ? "60" : "40", Qt::Key_Tab);
    EXPECT_NE(View().Model().GetOutput(SelectedOutputChannel)->GetMixLevel(3), before);
    ASSERT_TRUE(Settled("mix row 3 level typed"));
}

// A poll that the device answers while the user picks a source carries the old source; the
// reply to the poll after the pick's write carries the new one. The device's two poll replies are
// held back in turn (which holds the link's time), the user picks between them and then turns
// the level: the pick is shown throughout and is what the device keeps.
TEST_P(InputJourney, APickMadeWhileAPollIsAnsweredIsNotUndoneByItsEcho)
{
    ASSERT_EQ(rig->device.Row(2)[0], 3);
    std::mutex m;
    std::condition_variable cv;
    int entered = 0, released = 0;
    rig->device.SetMangle([&](const devsim::SimFrame& req, devsim::SimFrame&) {
        if (!IsPoll(req)) return;
        std::unique_lock lock(m);
        const int n = ++entered;
        cv.notify_all();
        if (n <= 2) cv.wait(lock, [&] { return released >= n; });
    });
    auto waitEntered = [&](int n) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(20), [&] { return entered >= n; });
    };
    auto release = [&](int n) {
        std::lock_guard lock(m);
        released = n;
        cv.notify_all();
    };

    // Whatever fails, the device answers again before the program stops.
    struct Unblock {
        std::function<void()> run;
        ~Unblock() { run(); }
    } unblock{[&] {
        release(1000);
        rig->device.SetMangle({});
    }};

    ASSERT_TRUE(waitEntered(1));  // a poll is being answered with the old source
    CComBoxBtn* list = View().DropList(InputList);
    Wheel(list, -1);              // AUX to high level
    ASSERT_EQ(list->GetCurSel(), 3);
    release(1);
    ASSERT_TRUE(waitEntered(2));  // the pick's write went through; the next poll is held
    ProcessEvents();              // the first reply's echo of the old source reaches the view
    EXPECT_EQ(list->GetCurSel(), 3) << "the window keeps the pick";
    EXPECT_EQ(SystemRows.inputRow[0], 1);
    Click(rig->GainPanel()->StepUpButton());
    release(2);
    rig->device.SetMangle({});
    ASSERT_TRUE(Settled("source picked while a poll was answered, then the level stepped"));
    EXPECT_EQ(rig->device.Row(2)[0], 1) << "the device keeps the picked source";
    EXPECT_EQ(list->GetCurSel(), 3);
}

INSTANTIATE_JOURNEY(InputJourney);

}  // namespace
