#pragma once
// No file descriptor can be opened while this lives, as when a process has used up its share: the
// limit is lowered to just past the highest descriptor in use and every free number below it is
// taken, so any open, a memory file's among them, fails with EMFILE. Everything comes back after.
// Meant for a test's one thread at work.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class DescriptorsRunOut {
public:
    DescriptorsRunOut() {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        int highest = 2;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        rlimit none = before_;
        none.rlim_cur = static_cast<rlim_t>(highest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &none);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    }
    ~DescriptorsRunOut() {
        for (const int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before_);
    }
    DescriptorsRunOut(const DescriptorsRunOut&) = delete;
    DescriptorsRunOut& operator=(const DescriptorsRunOut&) = delete;

private:
    rlimit before_{};
    std::vector<int> taken_;
};
