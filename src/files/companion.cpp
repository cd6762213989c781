#include "files/companion.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdint>

#include "files/file_fault.h"
#include "files/leftover.h"
#include "files/new_entry.h"

// Telling a stale companion from one being written right now is the rule of leftover.h: every
// write marks its companion at work from just after creating it until the companion has replaced
// the file or been removed. A writer that created its companion while a tidy-up was looking finds
// its mark refused and starts over with a new name.

namespace {

constexpr std::size_t TagSize = 8;
const char TagLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const std::string Mark = ".~part";

// The start of the short form of the companion names of a file called base: a digest of the
// whole name (64-bit FNV-1a), so that it belongs to this file alone.
std::string ShortPrefix(const std::string& base) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : base) h = (h ^ c) * 0x100000001b3ull;
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += "0123456789abcdef"[(h >> shift) & 0xF];
    return Mark + "-" + hex + "-";
}

bool IsTag(const std::string& s, std::size_t from) {
    if (s.size() != from + TagSize) return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'z'))) return false;
    return true;
}

bool Starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string RandomTag() {
    static std::atomic<unsigned> counter{0};
    const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long n = clock ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                           (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    std::string tag;
    for (std::size_t i = 0; i < TagSize; ++i, n /= 36) tag += TagLetters[n % 36];
    return tag;
}

// The longest name the folder takes, in bytes. Some file systems report their limit in other
// units (a FAT stick says 1530: 255 UTF-16 units of up to six bytes each), so a companion's name
// is also held to NAME_MAX, the 255 bytes the system's own headers promise.
std::size_t NameMax(int folder) {
    const NameLimitScope* seam = NameLimitScope::Active();
    const long max = seam != nullptr ? seam->Reported() : ::fpathconf(folder, _PC_NAME_MAX);
    return static_cast<std::size_t>(max > 0 && max < NAME_MAX ? max : NAME_MAX);
}

int CreateExclusive(int folder, const std::string& name, mode_t mode, const std::optional<FileOwner>& owner) {
    const NameLimitScope* seam = NameLimitScope::Active();
    if (seam != nullptr && seam->Kept() != 0 && name.size() > seam->Kept()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return MakeFile(folder, name, O_WRONLY, mode, owner);
}

}  // namespace

Companion::Companion(int folder, const std::string& target, mode_t mode, const std::optional<FileOwner>& owner)
    : folder_(folder), target_(target) {
    if (!Create(mode, owner)) name_.clear();
}

bool Companion::Create(mode_t mode, const std::optional<FileOwner>& owner) {
    const std::string& base = target_;
    std::string stem = base.size() + Mark.size() + TagSize <= NameMax(folder_) ? base + Mark : ShortPrefix(base);
    const std::string* fixed = CompanionTagScope::Active();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = stem + (attempt == 0 && fixed != nullptr ? *fixed : RandomTag());
        Descriptor file(CreateExclusive(folder_, name_, mode, owner));
        if (file.Get() < 0) {
            // The folder's limit as reported was more than it keeps to: the short form fits.
            if (errno == ENAMETOOLONG && stem != ShortPrefix(base)) {
                stem = ShortPrefix(base);
                continue;
            }
            if (errno == EEXIST) continue;
            return false;
        }
        if (!mark_.Take(file.Get(), folder_, name_)) continue;  // a tidy-up of another process took it for a leftover
        file_.Reset(file.Release());
        return true;
    }
    errno = EEXIST;
    return false;
}

Companion::~Companion() {
    file_.Close();
    if (name_.empty()) return;
    if (!replaced_) ::unlinkat(folder_, name_.c_str(), 0);
    mark_.Drop();
}

bool Companion::Close() {
    // The lock belongs to the open file, not to one descriptor: a second one keeps it.
    hold_.Reset(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
    return file_.Close();
}

bool Companion::Replace() {
    replaced_ = ::renameat(folder_, name_.c_str(), folder_, target_.c_str()) == 0;
    return replaced_;
}

void RemoveStaleCompanions(int folder, const std::string& target) {
    const std::string& base = target;
    const std::string longPrefix = base + Mark;
    const std::string shortPrefix = ShortPrefix(base);
    RemoveLeftovers(
        folder,
        [&](const std::string& name) {
            return (Starts(name, longPrefix) && IsTag(name, longPrefix.size())) || (Starts(name, shortPrefix) && IsTag(name, shortPrefix.size()));
        });
}
