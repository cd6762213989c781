// A program whose firmware dialog goes while a reconnect attempt is still at work, and which then
// ends at once: it returns from main, or with "--exit" calls exit(). The attempt's own wait (a
// ping or a connect of the operating system) ends by itself a moment later. The program must end
// with code 0: whatever was left is joined before the process goes.
//
// Exit codes of its own: 3 the attempt never began, 4 the left attempt's result reached the
// dialog that had gone.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "link/firmware_reconnect.h"
#include "link/link_clock.h"

namespace {

// What the attempt reaches: its own, kept alive by the attempt itself, as the dialog's contract
// asks of everything that may outlive the dialog.
struct AttemptState {
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    bool ended = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool callExit = argc > 1 && std::string(argv[1]) == "--exit";
    auto state = std::make_shared<AttemptState>();
    {
        CUpData_Thread dialogThread(
            [state](bool, const std::atomic<bool>& cancel) {
                {
                    std::lock_guard lock(state->mutex);
                    state->started = true;
                }
                state->cv.notify_all();
                // The operating system's wait goes on a little after the dialog has gone.
                while (!cancel) LinkSleep(1);
                LinkSleep(50);
                std::lock_guard lock(state->mutex);
                state->ended = true;
                return true;
            },
            [](bool) { std::_Exit(4); });
        dialogThread.StartTimer(1);
        std::unique_lock lock(state->mutex);
        // A guard against hanging, not a measure.
        if (!state->cv.wait_for(lock, std::chrono::seconds(30), [&] { return state->started; })) return 3;
    }
    if (callExit) std::exit(0);
    return 0;
}
