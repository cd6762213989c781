#include "platform/gui/pdf_whole.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads forward through the file; every step fails rather than run past the end.
class Cursor {
public:
    Cursor(std::string_view text, std::size_t at) : text_(text), at_(at) {}
    std::size_t At() const { return at_; }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }
    bool Take(std::string_view word) {
        if (text_.substr(std::min(at_, text_.size()), word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // An unsigned number of at most maxDigits digits (exactly that many when fixed is set).
    bool Number(unsigned long long& value, std::size_t maxDigits = 12, bool fixed = false) {
        std::size_t digits = 0;
        value = 0;
        while (at_ < text_.size() && IsDigit(text_[at_]) && digits < maxDigits) {
            value = value * 10 + static_cast<unsigned>(text_[at_] - '0');
            ++at_;
            ++digits;
        }
        return digits > 0 && (!fixed || digits == maxDigits) && (at_ >= text_.size() || !IsDigit(text_[at_]));
    }
    bool Space() {
        const std::size_t from = at_;
        SkipSpace();
        return at_ > from;
    }

private:
    std::string_view text_;
    std::size_t at_;
};

// "<number> <generation> obj" at offset, the number being the expected one.
bool ObjectAt(std::string_view text, std::size_t offset, unsigned long long number) {
    Cursor c(text, offset);
    unsigned long long n = 0, generation = 0;
    return c.Number(n) && n == number && c.Space() && c.Number(generation) && c.Space() && c.Take("obj");
}

// The classic cross-reference table at c: its sections, each listed object at its offset below
// the table, then the trailer with the document's root.
bool XrefTableWhole(std::string_view text, Cursor c, std::size_t tableAt) {
    if (!c.Take("xref")) return false;
    bool any = false;
    for (;;) {
        c.SkipSpace();
        if (c.Take("trailer")) break;
        unsigned long long first = 0, count = 0;
        if (!c.Number(first) || !c.Space() || !c.Number(count)) return false;
        c.SkipSpace();
        if (count > text.size() / 20) return false;
        for (unsigned long long i = 0; i < count; ++i) {
            unsigned long long offset = 0, generation = 0;
            if (!c.Number(offset, 10, true) || !c.Take(" ") || !c.Number(generation, 5, true) || !c.Take(" ")) return false;
            const bool used = c.Take("n");
            if (!used && !c.Take("f")) return false;
            if (!c.Space()) return false;
            if (used && (offset >= tableAt || !ObjectAt(text, static_cast<std::size_t>(offset), first + i))) return false;
            any = any || used;
        }
    }
    c.SkipSpace();
    if (!any || !c.Take("<<")) return false;
    const std::size_t dictAt = c.At();
    const std::size_t end = text.find("startxref", dictAt);
    return end != std::string_view::npos && text.substr(dictAt, end - dictAt).find("/Root") != std::string_view::npos;
}

}  // namespace

bool PdfIsWhole(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.substr(0, 5) != "%PDF-") return false;

    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) --end;
    constexpr std::string_view Eof = "%%EOF";
    if (end < Eof.size() || text.substr(end - Eof.size(), Eof.size()) != Eof) return false;
    end -= Eof.size();

    // startxref, the table's offset and nothing else before the end marker.
    const std::size_t startxref = text.rfind("startxref", end);
    if (startxref == std::string_view::npos || end - startxref > 64) return false;
    Cursor tail(text, startxref + std::strlen("startxref"));
    unsigned long long tableAt = 0;
    if (!tail.Space() || !tail.Number(tableAt)) return false;
    tail.SkipSpace();
    if (tail.At() != end || tableAt >= startxref) return false;

    const auto at = static_cast<std::size_t>(tableAt);
    if (text.substr(at, 4) == "xref") return XrefTableWhole(text, Cursor(text, at), at);
    // A cross-reference stream: an object of type XRef where startxref points.
    Cursor c(text, at);
    unsigned long long n = 0, generation = 0;
    if (!c.Number(n) || !c.Space() || !c.Number(generation) || !c.Space() || !c.Take("obj")) return false;
    return text.substr(c.At(), std::min<std::size_t>(512, startxref - c.At())).find("/XRef") != std::string_view::npos;
}
