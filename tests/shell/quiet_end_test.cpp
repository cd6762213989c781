// Once the program has begun to end, nothing more is shown: not when a stop signal has come and
// the link's report of a lost device is handled beside the stop, nor when the user has closed the
// window while a notice was on its way. Such a box would only flash up in a program that is going,
// over the desktop the user has turned to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "controls/bit_button.h"
#include "link/link_state.h"
#include "link/transfer_worker.h"
#include "link/transport.h"
#include "platform/gui/close_on_signal.h"
#include "protocol/view_port.h"
#include "shell/device_link.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/program_loop.h"

namespace {

using namespace std::chrono_literals;

constexpr int CloseButton = 2773;

// Waits on this thread without handling the window's events; false after a generous guard.
template <class Done>
bool WaitAside(Done done) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Handles every event posted so far, and those they post in turn before a mark posted now.
bool HandlePosted(AppRig& rig) {
    bool reached = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { reached = true; }, Qt::QueuedConnection);
    return rig.PumpUntil([&] { return reached; });
}

// The program shown and connected over USB, as the user has it when the end comes.
class QuietEnd : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.ShowWindow());
        ASSERT_TRUE(rig.Connect());
    }
    AppRig rig;
};

TEST_F(QuietEnd, NothingIsShownOnceAStopSignalHasCome) {
    const std::string path = rig.hid.Path();
    TransferWorker& worker = rig.View().Link().worker;
    // The device's next read breaks: the worker reports the device lost to the window and waits
    // to be stopped. The report waits in the window's queue.
    rig.bus.FaultNextReads(path, IoStatus::Failed, 1);
    ASSERT_TRUE(WaitAside([&] { return rig.bus.FaultedReadsLeft(path) == 0 && !worker.IsResumed(); }));

    // The program's stop, with a grace no test outlasts: only the program's loop ends it. The
    // window's thread takes the report, then the stop, in the program's loop as main() runs it.
    const CloseOnSignal stop(std::chrono::hours(1));
    ASSERT_EQ(::raise(SIGTERM), 0);
    // The end has begun once the watcher has taken the signal.
    ASSERT_TRUE(WaitAside([] { return CloseOnSignal::Stopping(); }));
    const LoopEnd end = RunProgramLoop();
    ASSERT_FALSE(end.hung) << "the program did not end";
    EXPECT_EQ(end.code, 0);
    EXPECT_FALSE(rig.App().Frame()->isVisible());
    EXPECT_EQ(DeviceConnected.load(), 0) << "the report was never handled";
    // Whatever the loop left posted is handled as well.
    ASSERT_TRUE(HandlePosted(rig));
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;
}

TEST_F(QuietEnd, NothingIsShownOnceTheWindowIsClosed) {
    // A notice from the link's side, on its way to the window as the user closes it.
    std::thread([] { MainViewPort().ShowNotice("Connection failure!", 2000); }).join();
    QTest::mouseClick(rig.View().Button(CloseButton), Qt::LeftButton);
    ASSERT_EQ(rig.View().ShutdownCount(), 1);
    ASSERT_TRUE(HandlePosted(rig));
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;
}

}  // namespace
