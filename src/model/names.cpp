/*
 * Converts between fixed-size byte fields of the image and UTF-8 strings, using Utf8ToGbk and
 * GbkToUtf8. Reading stops at the first zero byte, decodes the bytes and trims ASCII whitespace.
 * Writing encodes the text, refuses text that will not fit (showing the length notice) and pads
 * the rest of the field. FitTextToField cuts text at a character boundary so that it will fit.
 * IsPresetNameTaken compares a name's raw bytes with every other preset image or name record.
 */
#include "model/names.h"

#include <algorithm>
#include <cstring>

#include "model/code_page.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "protocol/view_port.h"

SharedText ShownPresetName;

namespace {

bool IsSpace(char c) {
    // Only the six ASCII whitespace characters count; the result never depends on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    return text;
}

// The text of `count` field bytes up to the first zero, decoded and trimmed.
std::string FieldText(const std::uint8_t* field, int count) {
    // A count of 0 or less reads nothing and gives an empty string.
    if (field == nullptr || count <= 0) return {};
    const auto* begin = reinterpret_cast<const char*>(field);
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, static_cast<std::size_t>(count)));
    // With no zero among the first count bytes, all count bytes are read.
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - begin) : static_cast<std::size_t>(count);
    const std::string text = GbkToUtf8(std::string_view(begin, length));
    // Trimming comes after decoding, so only whitespace in the decoded text is removed.
    return std::string(Trim(text));
}

void ShowCharLenError() {
    // The language is read when the notice is shown, so the notice follows the current language
    // setting.
    const bool chinese = LanguageFlag.load() != 0;
    MainViewPort().ShowNotice(chinese ? CharLenErrorCn : CharLenErrorEn,
                              chinese ? NoticePromptChinese : NoticePromptEnglish);
}

// The field form of text, or a refusal.
FieldStore Encode(std::string_view text, std::string& bytes) {
    bool ok = true;
    bytes = Utf8ToGbk(text, &ok);
    // On a refusal the converted bytes are ignored by every caller and the field is not touched.
    return ok ? FieldStore::Stored : FieldStore::NotEncodable;
}

}  // namespace

// This reads n - 1 bytes and WholeFieldToString reads all n: for an 8-byte field that is 7 bytes
// against 8.
std::string FieldToString(const std::uint8_t* field, int n) { return FieldText(field, n - 1); }
std::string FieldToString(const char* field, int n) {
    return FieldToString(reinterpret_cast<const std::uint8_t*>(field), n);
}

std::string WholeFieldToString(const std::uint8_t* field, int n) { return FieldText(field, n); }
std::string WholeFieldToString(const char* field, int n) {
    return WholeFieldToString(reinterpret_cast<const std::uint8_t*>(field), n);
}

FieldStore StringToField(std::uint8_t* field, int n, std::string_view text) {
    // A null or empty field is refused as TooLong without any notice.
    if (field == nullptr || n <= 0) return FieldStore::TooLong;
    std::string bytes;
    // Text that cannot be encoded is refused without a notice, and the field keeps its old bytes.
    if (Encode(text, bytes) != FieldStore::Stored) return FieldStore::NotEncodable;
    // One byte must be left for the zero: an 8-byte field takes at most 7 encoded bytes.
    if (bytes.size() >= static_cast<std::size_t>(n)) {
        ShowCharLenError();
        return FieldStore::TooLong;
    }
    std::memcpy(field, bytes.data(), bytes.size());
    std::memset(field + bytes.size(), 0, static_cast<std::size_t>(n) - bytes.size());
    return FieldStore::Stored;
}

FieldStore StringToField(char* field, int n, std::string_view text) {
    return StringToField(reinterpret_cast<std::uint8_t*>(field), n, text);
}

FieldStore StringToFieldAlt(std::uint8_t* field, std::string_view text, int n) {
    return StringToField(field, n, text);
}

FieldStore StringToPaddedField(std::uint8_t* field, int n, std::string_view text, bool pad) {
    if (field == nullptr || n <= 0) return FieldStore::TooLong;
    std::string bytes;
    if (Encode(text, bytes) != FieldStore::Stored) return FieldStore::NotEncodable;
    // Here the text may fill the field exactly: an 8-byte field takes 8 encoded bytes and no
    // terminator.
    if (bytes.size() > static_cast<std::size_t>(n)) {
        ShowCharLenError();
        return FieldStore::TooLong;
    }
    std::memcpy(field, bytes.data(), bytes.size());
    // The rest of the field is filled with spaces (0x20) or with zeros.
    std::memset(field + bytes.size(), pad ? 0x20 : 0, static_cast<std::size_t>(n) - bytes.size());
    return FieldStore::Stored;
}

int FieldByteLength(std::string_view text) {
    bool ok = true;
    const std::string bytes = Utf8ToGbk(text, &ok);
    // -1 means the text cannot be encoded; otherwise the result is its length in field bytes.
    return ok ? static_cast<int>(bytes.size()) : -1;
}

std::string FitTextToField(std::string_view text, int n) {
    if (n <= 1) return {};
    const std::size_t room = static_cast<std::size_t>(n - 1);
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = 1;
        // The length of a character is judged from its first byte alone; a stray continuation byte
        // counts as one.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        if (pos + length > text.size()) break;
        const int bytes = FieldByteLength(text.substr(pos, length));
        // Stops at the first character that is cut off, cannot be encoded or would go past n - 1
        // bytes. Example: n = 8 leaves room for 7, so four characters of 2 field bytes each keep
        // the first three (6 bytes).
        if (bytes < 0 || used + static_cast<std::size_t>(bytes) > room) break;
        used += static_cast<std::size_t>(bytes);
        pos += length;
    }
    return std::string(text.substr(0, pos));
}

int IsPresetNameTaken(int skip, const std::uint8_t* name, int mode, int length,
                      const std::uint8_t* records) {
    if (name == nullptr || length < 0) return 0;
    if (mode == 1) {
        // The compare never runs past one slot, since count is at most the slot size; slot skip is
        // left out, and a skip outside the slots checks them all.
        const int count = std::min(length, ImageSize);
        for (int j = 0; j < PresetSlotCount; ++j) {
            if (j == skip) continue;
            if (std::memcmp(name, PresetImages + static_cast<std::size_t>(j) * ImageSize,
                            static_cast<std::size_t>(count)) == 0)
                return 1;
        }
        return 0;
    }
    // Mode 0 needs the records; any other mode, or null records in mode 0, gives 0.
    if (mode == 0 && records != nullptr) {
        const int count = std::min(length, NameRecordSize);
        for (int j = 0; j < NameRecordCount; ++j) {
            if (j == skip) continue;
            if (std::memcmp(name, records + static_cast<std::size_t>(j) * NameRecordSize,
                            static_cast<std::size_t>(count)) == 0)
                return 1;
        }
    }
    return 0;
}

// An empty or whitespace-only name gives 1.
int IsBlankName(std::string_view text) { return Trim(text).empty() ? 1 : 0; }

void ResetNames() { ShownPresetName = ""; }
