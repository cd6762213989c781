#pragma once
// The main view as tests see it: every message the core posts or sends and every notice it shows
// is recorded. It installs itself as the main view port while it lives. Its waits are link time
// (link/link_clock.h): a sender that waits for the UI thread waits through the clock.
//
// Two ways to answer sent messages:
// - without a handler, a sent message returns at once (or, with SetAnswerSentAtOnce(false), when
//   the test calls PumpSent), and messages are only recorded;
// - with a handler (HandleWith), the port is the view's message queue: posted and sent messages
//   wait until the UI thread runs them through RunPending (sent ones through RunSent as well), and a
//   sender is answered once its handler has run.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "protocol/view_port.h"

struct PostedMessage {
    unsigned msg = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool sent = false;  // sent and waited for, not posted
    bool operator==(const PostedMessage&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PostedMessage& m);

class RecordingViewPort : public ViewPort {
public:
    using Handler = std::function<void(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)>;

    RecordingViewPort();
    ~RecordingViewPort() override;
    RecordingViewPort(const RecordingViewPort&) = delete;
    RecordingViewPort& operator=(const RecordingViewPort&) = delete;

    void PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    void ShowNotice(const std::string& text, int kind) override;

    // Without a handler: sent messages are answered at once (the default), or wait for PumpSent.
    void SetAnswerSentAtOnce(bool on) { answerAtOnce_ = on; }
    // Answers every sent message waiting now.
    void PumpSent();
    // Runs on the sending thread before a sent message is answered (the UI's work during a send).
    void OnSend(std::function<void()> hook);

    // From now on messages wait for the UI thread, which runs them through the handler.
    void HandleWith(Handler handler);
    // Runs every waiting message in order (UI thread); answers how many ran.
    int RunPending();
    // Runs only the waiting sent messages (a stop's pump).
    void RunSent();
    // Waits until a message waits for the UI thread or link time reaches untilMs.
    void WaitForWork(std::int64_t untilMs);

    std::vector<PostedMessage> Posted() const;
    int CountPosted(unsigned msg) const;
    // Waits up to timeout of link time for msg to have been posted.
    bool WaitForPosted(unsigned msg, std::chrono::milliseconds timeout) const;
    std::vector<std::pair<std::string, int>> Notices() const;
    // Senders waiting for PumpSent.
    int SentWaiting() const;
    // Forgets the recorded messages and notices.
    void Clear();

private:
    struct Waiting {
        PostedMessage message;
        std::uint64_t serial = 0;
    };
    bool Next(bool sentOnly, Waiting& out);
    void Answer(std::uint64_t serial);

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::vector<PostedMessage> posted_;
    std::vector<std::pair<std::string, int>> notices_;
    std::function<void()> onSend_;
    Handler handler_;
    std::deque<Waiting> queue_;
    std::vector<std::uint64_t> answered_;
    std::uint64_t nextSerial_ = 1;
    int waiting_ = 0;
    std::uint64_t pumpedUpTo_ = 0;
    std::atomic<bool> answerAtOnce_{true};
};
