#pragma once
// TMPDIR names a folder of the test's choosing while this lives; the earlier value (or none) comes
// back after. The process reads TMPDIR afresh whenever it looks for its temporary folder.
#include <stdlib.h>

#include <optional>
#include <string>

class TmpdirScope {
public:
    explicit TmpdirScope(const std::string& folder) {
        if (const char* now = ::getenv("TMPDIR")) earlier_ = now;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TmpdirScope() {
        if (earlier_)
            ::setenv("TMPDIR", earlier_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TmpdirScope(const TmpdirScope&) = delete;
    TmpdirScope& operator=(const TmpdirScope&) = delete;

private:
    std::optional<std::string> earlier_;
};
