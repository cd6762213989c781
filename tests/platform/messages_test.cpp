// Numbered messages: FIFO posts from any thread, sends that block across threads and can be
// stopped without a deadlock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include "platform/gui/messages.h"
#include "support/ui/controls_support.h"

namespace {

// Records each handled message and the thread it ran on, and returns msg * 1000 + w, so a send's
// result shows which call produced it: message 9 with w 42 gives 9042.
class Recorder : public MessageTarget {
public:
    std::intptr_t OnMessage(unsigned msg, std::intptr_t w, std::intptr_t l) override {
        got.push_back({msg, w, l});
        onThread = std::this_thread::get_id();
        return std::intptr_t(msg) * 1000 + w;
    }
    std::vector<RecordedMessage> got;
    // The thread of the latest handler call; tests compare it with their own thread to show that a
    // worker's posts and sends run on the target's thread.
    std::thread::id onThread;
};

// The limits below only keep a broken build from hanging; a working one never comes near them.
constexpr int HangGuardMs = 60000;

// Pumps the event loop in slices of at most 5 ms until done holds or HangGuardMs passes; it does
// not say which, so callers check the outcome themselves.
void PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < HangGuardMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits, without handling anything, until n senders wait for target.
bool WaitForSenders(MessageTarget* target, int n) {
    QElapsedTimer t;
    t.start();
    // Spins without processing events, so a blocked send stays queued and unhandled while this
    // waits for the count to reach n.
    while (WaitingSends(target) < n)
        if (t.elapsed() > HangGuardMs) return false;
        else std::this_thread::yield();
    return true;
}

class MessagesTest : public ::testing::Test, public WithControlsApp {};

TEST_F(MessagesTest, PostsArriveInOrderAfterTheCurrentHandler) {
    Recorder r;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(PostMessage(&r, 1000 + i, i, -i));
    EXPECT_TRUE(r.got.empty()) << "a post is never handled inside the caller";
    ProcessEvents();
    ASSERT_EQ(r.got.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.got[i], (RecordedMessage{1000u + i, i, -i}));
    // A post to no target is refused at once.
    EXPECT_FALSE(PostMessage(nullptr, 1, 0, 0));
}

TEST_F(MessagesTest, DrainHandlesWhatIsQueuedNowAndDropsOneMessage) {
    Recorder r, other;
    for (unsigned m : {1000u, 1137u, 1001u, 1137u, 1002u}) PostMessage(&r, m, 0, 0);
    PostMessage(&other, 1137, 0, 0);
    // Of the five messages queued for r, the two 1137s are dropped and the other three are handled
    // inside this call.
    DrainPostedMessages(&r, 1137);
    ASSERT_EQ(r.got.size(), 3u) << "handled inside the drain, without an event loop";
    EXPECT_EQ(r.got[0].msg, 1000u);
    EXPECT_EQ(r.got[1].msg, 1001u);
    EXPECT_EQ(r.got[2].msg, 1002u);
    EXPECT_TRUE(other.got.empty()) << "another window's queue is left alone";
    // The drop holds only during the drain.
    PostMessage(&r, 1137, 1, 0);
    ProcessEvents();
    ASSERT_EQ(r.got.size(), 4u);
    EXPECT_EQ(r.got[3].msg, 1137u);
    ASSERT_EQ(other.got.size(), 1u);
    DrainPostedMessages(nullptr, 1137);
}

TEST_F(MessagesTest, PostsFromAnotherThreadKeepTheirOrderAndRunOnTheTargetThread) {
    Recorder r;
    std::thread worker([&] {
        // The worker's wParam runs 0 to 1999, so the check below finds any message out of order or
        // lost.
        for (int i = 0; i < 2000; ++i) PostMessage(&r, 7, i, 0);
    });
    // The target's thread handles them while the worker is still posting.
    PumpUntil([&] { return r.got.size() == 2000; });
    worker.join();
    ASSERT_EQ(r.got.size(), 2000u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(r.got[i].wParam, i);
    EXPECT_EQ(r.onThread, std::this_thread::get_id());
}

TEST_F(MessagesTest, SendOnTheSameThreadIsADirectCall) {
    Recorder r;
    EXPECT_EQ(SendMessage(&r, 3, 4, 0), 3004);
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_EQ(SendMessage(nullptr, 3, 4, 0), 0);
}

TEST_F(MessagesTest, SendFromAWorkerWaitsForTheHandlerAndReturnsItsResult) {
    Recorder r;
    std::atomic<std::intptr_t> result{-1};
    // -1 marks "not yet": the handler returns 9042 and a given-up send returns 0, so neither is
    // ever -1.
    std::thread worker([&] { result = SendMessage(&r, 9, 42, 0); });
    PumpUntil([&] { return result.load() != -1; });
    worker.join();
    EXPECT_EQ(result.load(), 9042);
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_EQ(r.onThread, std::this_thread::get_id());
}

TEST_F(MessagesTest, AStopFlagEndsAWaitingSendAndTheMessageIsDropped) {
    Recorder r;
    std::atomic<bool> stop{false};
    std::atomic<std::intptr_t> result{-1};
    std::thread worker([&] { result = SendMessage(&r, 9, 1, 0, &stop); });
    // The UI thread does not pump (it is "stopping the worker"); the stop must free the sender.
    stop = true;
    worker.join();
    EXPECT_EQ(result.load(), 0);
    ProcessEvents();
    EXPECT_TRUE(r.got.empty()) << "a given-up send must not run later with a dangling lParam";
}

TEST_F(MessagesTest, InterruptSendsFreesASenderWhileTheTargetThreadWaitsForIt) {
    Recorder r;
    std::atomic<std::intptr_t> result{-1};
    std::thread worker([&] { result = SendMessage(&r, 5, 1, 0); });
    // Waiting first makes sure the send is already blocked, so the interrupt frees a waiting
    // sender rather than running before the send starts.
    EXPECT_TRUE(WaitForSenders(&r, 1));
    InterruptSends(&r);  // what the view does before it joins the worker
    worker.join();
    EXPECT_EQ(result.load(), 0);
    ProcessEvents();
    EXPECT_TRUE(r.got.empty());
}

TEST_F(MessagesTest, DestroyingTheTargetFreesWaitingSenders) {
    auto r = std::make_unique<Recorder>();
    MessageTarget* target = r.get();
    std::atomic<std::intptr_t> result{-1};
    // The raw pointer is captured by value because the worker still holds it after r is destroyed.
    std::thread worker([&, target] { result = SendMessage(target, 5, 1, 0); });
    EXPECT_TRUE(WaitForSenders(target, 1));
    // Destroying the target while the worker waits must wake the sender with 0.
    r.reset();
    worker.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(MessagesTest, ParentHelpersReachTheHoldingWindow) {
    RecordingWindow parent;
    QWidget child(&parent);
    EXPECT_TRUE(PostToParent(&child, 11, 1, 2));
    // The send reaches the parent at once and returns 0; the post only arrives after
    // ProcessEvents.
    EXPECT_EQ(SendToParent(&child, 12, 3, 4), 0);
    ASSERT_EQ(parent.messages.size(), 1u) << "the send is handled at once, the post later";
    EXPECT_EQ(parent.messages[0].msg, 12u);
    ProcessEvents();
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[1], (RecordedMessage{11, 1, 2}));
    QWidget orphan;
    // A widget with no parent has nobody to post to, so the post fails.
    EXPECT_FALSE(PostToParent(&orphan, 11, 0, 0));
}

}  // namespace
