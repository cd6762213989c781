#pragma once
// A string that the UI thread sets and the transfer worker reads; every access takes its own
// small lock, so a reader never sees a half-written text.
#include <mutex>
#include <string>
#include <utility>

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string initial) : text_(std::move(initial)) {}
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    std::string Get() const {
        std::lock_guard<std::mutex> hold(lock_);
        return text_;
    }
    void Set(std::string text) {
        std::lock_guard<std::mutex> hold(lock_);
        text_ = std::move(text);
    }
    SharedText& operator=(std::string text) {
        Set(std::move(text));
        return *this;
    }
    operator std::string() const { return Get(); }  // NOLINT: reads like the plain text it guards
    bool empty() const { return Get().empty(); }

private:
    mutable std::mutex lock_;
    std::string text_;
};
