#include "link_fakes.h"

void RecordingViewPort::PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    std::lock_guard lock(mutex_);
    posted_.push_back({msg, wParam, lParam});
    cv_.notify_all();
}

std::intptr_t RecordingViewPort::SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    std::unique_lock lock(mutex_);
    posted_.push_back({msg, wParam, lParam});
    cv_.notify_all();
    if (answerAtOnce_) return 0;
    const unsigned serial = ++sentSerial_;
    ++waiting_;
    cv_.wait(lock, [&] { return answered_ >= serial; });
    --waiting_;
    return 0;
}

void RecordingViewPort::ShowNotice(const std::string& text, int kind)
{
    std::lock_guard lock(mutex_);
    notices_.emplace_back(text, kind);
}

void RecordingViewPort::PumpSent()
{
    std::lock_guard lock(mutex_);
    answered_ = sentSerial_;
    cv_.notify_all();
}

std::vector<PostedMessage> RecordingViewPort::Posted() const
{
    std::lock_guard lock(mutex_);
    return posted_;
}

int RecordingViewPort::CountPosted(unsigned msg) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& m : posted_) n += m.msg == msg;
    return n;
}

bool RecordingViewPort::WaitForPosted(unsigned msg, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] {
        for (const auto& m : posted_)
            if (m.msg == msg) return true;
        return false;
    });
}

std::vector<std::pair<std::string, int>> RecordingViewPort::Notices() const
{
    std::lock_guard lock(mutex_);
    return notices_;
}

int RecordingViewPort::SentWaiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

void RecordingViewPort::Clear()
{
    std::lock_guard lock(mutex_);
    posted_.clear();
    notices_.clear();
}

void RecordingLinkHost::MuteMasterDuringTransfer(int restore)
{
    calls.push_back("Mute " + std::to_string(restore));
    if (mute) mute(restore);
}
