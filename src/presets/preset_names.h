#pragma once
// Preset names as the device and the files keep them: code page 936 bytes, where a Chinese
// character takes two. The byte limits (13 typed bytes of a 16-byte field, 13 bytes per line of a
// memory button) are counted on those bytes, and every cut falls between characters, so that no
// name ends in half a character.
#include <cstddef>
#include <string>
#include <string_view>

// Bytes of the name field a typed name may use, and a memory button's line width.
constexpr int PresetNameTypedBytes = 13;

// The byte length of the character starting at bytes[at] (1, or 2 for a lead byte followed by
// another byte).
std::size_t CharacterBytes(std::string_view bytes, std::size_t at);

// The longest leading part of a code page 936 text that fits `limit` bytes, cut between
// characters.
std::string_view CutAtCharacter(std::string_view bytes, std::size_t limit);

// The preset name a file title gives: the stored name keeps only the single-byte characters of the
// title's first 13 bytes ("Custom" when none are left), the shown name those 13 bytes, or 12 when
// the character at byte 11 is single-byte. Both in UTF-8.
struct TitleName {
    std::string stored;
    std::string shown;
};
TitleName NameFromFileTitle(std::string_view title);

// A memory button's caption: a text of more than `width` bytes is cut into lines of at most
// `width` bytes, each followed by a line feed, and what remains follows (so a text of exactly twice
// the width ends with a line feed). UTF-8 in and out.
std::string WrapText(std::string_view text, int width = PresetNameTypedBytes);
