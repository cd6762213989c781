#pragma once
// What the in-process front ends share on their reading side: a reader that waits, through the
// link clock, for a change (a reply queued, the link closed) or for a moment of link time; and the
// endless stream of an answer gone wrong. Both are used under the front end's own lock.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace devsim {

class ReaderWake {
public:
    // Something a reader may wait for happened (lock held).
    void Changed()
    {
        ++changes_;
        cv_.notify_all();
    }
    // Waits (lock held) until the next change or until link time reaches untilMs.
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::int64_t untilMs);
    std::condition_variable& Cv() { return cv_; }

private:
    std::condition_variable cv_;
    std::uint64_t changes_ = 0;
};

// Bytes that never start a frame, one chunk every pace milliseconds of link time, from a moment on
// until stopped.
class GarbageStream {
public:
    void Start(std::int64_t at) { next_ = at; }
    void Stop() { next_ = -1; }
    bool On() const { return next_ >= 0; }
    // When the next chunk is due (only while on).
    std::int64_t Due() const { return next_; }
    // Fills a due chunk of n bytes and schedules the next one pace later; false when none is due.
    bool Take(std::int64_t now, std::uint8_t* out, std::size_t n, std::int64_t pace);
    // Forgets chunks due by now (a discard of the input).
    void Skip(std::int64_t now, std::int64_t pace)
    {
        if (On() && next_ <= now) next_ = now + pace;
    }

private:
    std::int64_t next_ = -1;
};

}  // namespace devsim
