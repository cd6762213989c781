// Threads left by their owners are joined by whoever outlives them: the list they were left in,
// when it goes, and a stepped clock before it goes, since such a thread is counted by it and waits
// through it to its end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "link/left_threads.h"
#include "link/link_clock.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

TEST(LeftThreads, WhatIsLeftHasEndedWhenTheListGoes)
{
    std::atomic<int> ended{0};
    std::atomic<bool> secondLeft{false};
    {
        LeftThreads list;
        // Still at work when the list goes; the second one is left by the first as it ends.
        list.Leave(std::thread([&] {
                       std::this_thread::sleep_for(20ms);
                       list.Leave(std::thread([&] {
                                      std::this_thread::sleep_for(20ms);
                                      ++ended;
                                  }),
                                  {});
                       secondLeft = true;
                       ++ended;
                   }),
                   {});
    }
    EXPECT_TRUE(secondLeft);
    EXPECT_EQ(ended.load(), 2);
}

TEST(LeftThreads, ALinkThreadLeftUnderASteppedClockHasEndedBeforeTheClockGoes)
{
    struct Waits {
        std::mutex m;
        std::condition_variable cv;
        bool ended = false;
    };
    auto w = std::make_shared<Waits>();
    {
        SteppedLinkClock clock;
        // A wait of link time that only the clock's steps end, left at once.
        LeaveLinkThread(StartLinkThread([w] {
                            LinkSleep(1000);
                            std::lock_guard l(w->m);
                            w->ended = true;
                            w->cv.notify_all();
                        }),
                        [w] {
                            std::unique_lock l(w->m);
                            LinkWait(w->cv, l, [&] { return w->ended; });
                        });
    }
    std::lock_guard l(w->m);
    EXPECT_TRUE(w->ended);
}
