#include "model/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "model/ui_text.h"

namespace {

enum class Enc { Utf8, Wide, Gbk, Big5 };
constexpr int EncCount = 4;

const char* EncName(Enc e) {
    switch (e) {
    case Enc::Utf8: return "UTF-8";
    case Enc::Wide: return "WCHAR_T";
    case Enc::Gbk: return "CP936";
    case Enc::Big5: return "CP950";
    }
    return "UTF-8";
}

// iconv descriptors carry shift state, so each thread keeps its own, opened on first use.
class ConverterCache {
public:
    ConverterCache() { handles_.fill(invalid()); }
    ~ConverterCache() {
        for (iconv_t h : handles_)
            if (h != invalid()) iconv_close(h);
    }
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;

    iconv_t Get(Enc from, Enc to) {
        iconv_t& h = handles_[static_cast<std::size_t>(static_cast<int>(from) * EncCount + static_cast<int>(to))];
        if (h == invalid()) h = iconv_open(EncName(to), EncName(from));
        else iconv(h, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return h;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    std::array<iconv_t, EncCount * EncCount> handles_{};
};

ConverterCache& Cache() {
    thread_local ConverterCache cache;
    return cache;
}

// The length of the UTF-8 sequence that starts with lead (1 for a byte that starts none).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

void AppendReplacement(std::string& out, Enc to) {
    switch (to) {
    case Enc::Utf8: out += "\xEF\xBF\xBD"; break;
    case Enc::Wide: {
        const wchar_t r = L'\uFFFD';
        out.append(reinterpret_cast<const char*>(&r), sizeof r);
        break;
    }
    case Enc::Gbk:
    case Enc::Big5: out += '?'; break;
    }
}

bool AllAscii(const char* data, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

// Converts len bytes of `from` into `to`. A sequence the source does not hold or the target
// cannot store becomes the target's replacement (and clears ok); a multi-byte character cut off
// by the end of a code page text is dropped.
std::string Transcode(Enc from, Enc to, const char* data, std::size_t len, bool* ok) {
    std::string out;
    bool clean = true;
    iconv_t h = Cache().Get(from, to);
    if (h == reinterpret_cast<iconv_t>(-1)) {
        if (ok) *ok = false;
        return out;
    }
    out.reserve(len * (to == Enc::Wide ? sizeof(wchar_t) : 2) + 8);
    std::array<char, 512> chunk{};
    char* in = const_cast<char*>(data);
    std::size_t inLeft = len;
    while (inLeft > 0) {
        char* dst = chunk.data();
        std::size_t dstLeft = chunk.size();
        const std::size_t r = iconv(h, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk.data(), chunk.size() - dstLeft);
        if (r != static_cast<std::size_t>(-1)) {
            // glibc counts irreversible conversions; any means a character had no exact form.
            if (r > 0) clean = false;
            continue;
        }
        if (errno == E2BIG) continue;
        clean = false;
        if (errno == EINVAL) {
            // An incomplete sequence at the end.
            if (from == Enc::Gbk || from == Enc::Big5) break;
            AppendReplacement(out, to);
            break;
        }
        // EILSEQ: skip one source character.
        std::size_t skip = 1;
        if (from == Enc::Utf8) skip = Utf8Length(static_cast<unsigned char>(*in));
        else if (from == Enc::Wide) skip = sizeof(wchar_t);
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        AppendReplacement(out, to);
        iconv(h, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any pending shift state.
    char* dst = chunk.data();
    std::size_t dstLeft = chunk.size();
    iconv(h, nullptr, nullptr, &dst, &dstLeft);
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (ok) *ok = clean;
    return out;
}

std::string Narrow(Enc from, Enc to, std::string_view text, bool* ok) {
    if (AllAscii(text.data(), text.size())) {
        if (ok) *ok = true;
        return std::string(text);
    }
    return Transcode(from, to, text.data(), text.size(), ok);
}

std::wstring ToWide(Enc from, std::string_view text) {
    const std::string bytes = Transcode(from, Enc::Wide, text.data(), text.size(), nullptr);
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

std::string FromWide(Enc to, std::wstring_view wide) {
    return Transcode(Enc::Wide, to, reinterpret_cast<const char*>(wide.data()),
                     wide.size() * sizeof(wchar_t), nullptr);
}

}  // namespace

std::wstring GbkToWide(std::string_view cp936) { return ToWide(Enc::Gbk, cp936); }
std::wstring Big5ToWide(std::string_view cp950) { return ToWide(Enc::Big5, cp950); }
std::string WideToGbk(std::wstring_view wide) { return FromWide(Enc::Gbk, wide); }
std::string WideToBig5(std::wstring_view wide) { return FromWide(Enc::Big5, wide); }

std::string Utf8ToGbk(std::string_view utf8, bool* ok) { return Narrow(Enc::Utf8, Enc::Gbk, utf8, ok); }
std::string GbkToUtf8(std::string_view cp936) { return Narrow(Enc::Gbk, Enc::Utf8, cp936, nullptr); }
std::string Utf8ToBig5(std::string_view utf8, bool* ok) { return Narrow(Enc::Utf8, Enc::Big5, utf8, ok); }
std::string Big5ToUtf8(std::string_view cp950) { return Narrow(Enc::Big5, Enc::Utf8, cp950, nullptr); }

std::string SimplifiedToBig5(std::string_view utf8) {
    return Utf8ToBig5(SimplifiedToTraditional(utf8));
}

std::string Big5ToSimplified(std::string_view cp950) {
    return TraditionalToSimplified(Big5ToUtf8(cp950));
}
