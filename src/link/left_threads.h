#pragma once
// Threads whose owner has gone while they still finish a wait of the operating system (a ping, a
// connect): the owner does not wait for them; the link's shut-down joins them after it has cut
// such waits short, and the program's end joins whatever is still left, whichever road ends the
// program (a return from main, exit()). A std::thread still joinable when its object goes ends
// the process, so no left thread may ever be dropped unjoined.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class LeftThreads {
public:
    LeftThreads() = default;
    ~LeftThreads();  // joins what is still left
    LeftThreads(const LeftThreads&) = delete;
    LeftThreads& operator=(const LeftThreads&) = delete;

    // awaitEnd waits until the thread's body has returned, through the link clock where the thread
    // is one of the link's (a plain join would stop a stepped clock); it may be empty.
    void Leave(std::thread thread, std::function<void()> awaitEnd);
    // Joins every thread left so far, and those that the joined ones leave in turn. A thread that
    // joins the list it is in cannot wait for itself: it is let go, as its own body is ending.
    void JoinAll();

private:
    struct Left {
        std::thread thread;
        std::function<void()> awaitEnd;
    };
    static void Join(Left& left);

    std::mutex mutex_;
    std::vector<Left> left_;
};

// The program's list.
void LeaveLinkThread(std::thread thread, std::function<void()> awaitEnd);
void JoinLeftLinkThreads();
