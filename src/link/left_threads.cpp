#include "link/left_threads.h"

#include <atomic>

LeftThreads::~LeftThreads() { JoinAll(); }

void LeftThreads::Leave(std::thread thread, std::function<void()> awaitEnd)
{
    if (!thread.joinable()) return;
    std::lock_guard lock(mutex_);
    left_.push_back({std::move(thread), std::move(awaitEnd)});
}

void LeftThreads::Join(Left& left)
{
    if (left.thread.get_id() == std::this_thread::get_id()) {
        left.thread.detach();
        return;
    }
    if (left.awaitEnd) left.awaitEnd();
    left.thread.join();
}

void LeftThreads::JoinAll()
{
    for (;;) {
        std::vector<Left> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(left_);
        }
        if (left.empty()) return;
        for (Left& l : left) Join(l);
    }
}

namespace {

// Constant-initialised, so it holds its value through every static destructor.
std::atomic<bool> programListGone{false};

// The program's list, made at the first leave. Statics go in the reverse order of their making,
// so the list goes, and joins what is left, before everything that existed when the first thread
// was left: the link clock and every state the thread could reach then. A static made after the
// first leave goes before the list when the program ends through exit() (on the return from main
// the link's shut-down has joined every left thread before any static goes): so a static that a
// left thread may reach and that is made at its first use is never destroyed (the text
// converters, model/ui_text.cpp).
struct ProgramList {
    LeftThreads threads;
    ~ProgramList()
    {
        threads.JoinAll();
        programListGone = true;
    }
};

LeftThreads& Program()
{
    static ProgramList list;
    return list.threads;
}

}  // namespace

void LeaveLinkThread(std::thread thread, std::function<void()> awaitEnd)
{
    if (!programListGone) {
        Program().Leave(std::move(thread), std::move(awaitEnd));
        return;
    }
    // Left by a static destructor after the program's list has gone: no one else would join it.
    LeftThreads here;
    here.Leave(std::move(thread), std::move(awaitEnd));
}

void JoinLeftLinkThreads()
{
    if (!programListGone) Program().JoinAll();
}
