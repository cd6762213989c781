// A program whose firmware dialog goes while a reconnect attempt is still at work, and which then
// ends at once: it returns from main, or with "--exit" calls exit(). The attempt's own wait (a
// ping or a connect of the operating system) ends by itself a moment later. The program must end
// with code 0: whatever was left is joined before the process goes.
//
// With "--convert" the left attempt converts a text to traditional Chinese once the program's end
// has begun, as a left attempt may (its status text): the program first converts only after the
// attempt was left, so the converters are statics made after the program's list of left threads,
// and they go before that list joins the attempt; the attempt converts just after they went.
//
// Exit codes of its own: 3 the attempt never began, 4 the left attempt's result reached the
// dialog that had gone, 5 the left attempt's conversion came out wrong.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "link/firmware_reconnect.h"
#include "link/link_clock.h"
#include "model/ui_text.h"

namespace {

// What the attempt reaches: its own, kept alive by the attempt itself, as the dialog's contract
// asks of everything that may outlive the dialog.
struct AttemptState {
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    bool ended = false;
    bool endBegun = false;  // the statics made after the end mark have gone
    bool converted = false;
};

// Made after the attempt was left and before the first conversion, so it goes after the
// converters and before the list of left threads: in between, the left attempt converts.
struct EndMark {
    std::shared_ptr<AttemptState> state;
    ~EndMark()
    {
        std::unique_lock lock(state->mutex);
        state->endBegun = true;
        state->cv.notify_all();
        state->cv.wait(lock, [this] { return state->converted; });
    }
};

void ConvertOnceTheEndHasBegun(AttemptState& state)
{
    std::unique_lock lock(state.mutex);
    state.cv.wait(lock, [&] { return state.endBegun; });
    lock.unlock();
    // "Device" in simplified and in traditional characters.
    if (SimplifiedToTraditional("设备") != "設備") std::_Exit(5);
    lock.lock();
    state.converted = true;
    state.cv.notify_all();
}

}  // namespace

int main(int argc, char** argv)
{
    bool callExit = false, convert = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        callExit = callExit || arg == "--exit";
        convert = convert || arg == "--convert";
    }
    auto state = std::make_shared<AttemptState>();
    {
        CUpData_Thread dialogThread(
            [state, convert](bool, const std::atomic<bool>& cancel) {
                {
                    std::lock_guard lock(state->mutex);
                    state->started = true;
                }
                state->cv.notify_all();
                // The operating system's wait goes on a little after the dialog has gone.
                while (!cancel) LinkSleep(1);
                if (convert) ConvertOnceTheEndHasBegun(*state);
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
    if (convert) {
        static EndMark mark{state};
        // The converters' first use: they are made now, after the mark.
        if (SimplifiedToTraditional("设备") != "設備") return 5;
    }
    if (callExit) std::exit(0);
    return 0;
}
