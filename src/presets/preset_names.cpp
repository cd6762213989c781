/*
 * Cuts code page 936 text only between characters: CharacterBytes steps one character,
 * CutAtCharacter walks those steps up to a byte limit, and the name and caption functions convert
 * UTF-8 to those bytes, cut them there and convert back.
 */
#include "presets/preset_names.h"

#include "model/code_page.h"
#include "model/names.h"

std::size_t CharacterBytes(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // A lead byte at the very end counts as one byte.
    return lead >= 0x81 && lead <= 0xFE && at + 1 < bytes.size() ? 2 : 1;
}

std::string_view CutAtCharacter(std::string_view bytes, std::size_t limit)
{
    std::size_t n = 0;
    while (n < bytes.size()) {
        const std::size_t next = n + CharacterBytes(bytes, n);
        // E.g. "ab" and a two-byte character with limit 3: n goes 1, 2, then next is 4, so "ab" is
        // kept.
        if (next > limit) break;
        n = next;
    }
    return bytes.substr(0, n);
}

TitleName NameFromFileTitle(std::string_view title)
{
    const std::string bytes = Utf8ToGbk(title);
    const std::string_view head = CutAtCharacter(bytes, PresetNameTypedBytes);
    std::string single;
    std::size_t shown = head.size();
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t n = CharacterBytes(head, at);
        // Only ASCII bytes go into the stored name; two-byte characters and other single bytes are
        // dropped.
        if (n == 1 && static_cast<unsigned char>(head[at]) < 0x80) {
            single += head[at];
            // Thirteen bytes whose twelfth is a character of its own show as twelve.
            if (head.size() == PresetNameTypedBytes && at == PresetNameTypedBytes - 2) shown = PresetNameTypedBytes - 1;
        }
        at += n;
    }
    TitleName name;
    name.stored = single.empty() ? std::string(CustomPresetName) : single;
    name.shown = GbkToUtf8(head.substr(0, shown));
    return name;
}

std::string WrapText(std::string_view text, int width)
{
    const std::string bytes = Utf8ToGbk(text);
    if (width <= 0 || bytes.size() <= static_cast<std::size_t>(width)) return std::string(text);
    std::string_view rest = bytes;
    std::string out;
    while (rest.size() >= static_cast<std::size_t>(width)) {
        std::string_view line = CutAtCharacter(rest, static_cast<std::size_t>(width));
        // Nothing fits only for width 1 before a two-byte character; one byte is then taken so the
        // loop always advances.
        if (line.empty()) line = rest.substr(0, 1);
        out += GbkToUtf8(line);
        out += '\n';
        rest.remove_prefix(line.size());
    }
    out += GbkToUtf8(rest);
    return out;
}
