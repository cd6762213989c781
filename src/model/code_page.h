#pragma once
// Conversions between the program's UTF-8 texts and the 8-bit code pages in which Chinese text
// leaves the program: 936 (simplified, the device's names and the stored literals) and 950
// (traditional). Wide strings hold one code point per element.
#include <string>
#include <string_view>

std::wstring GbkToWide(std::string_view cp936);
std::wstring Big5ToWide(std::string_view cp950);
// A character the code page cannot hold comes out as '?'.
std::string WideToGbk(std::wstring_view wide);
std::string WideToBig5(std::wstring_view wide);

// UTF-8 to code page 936. ok (when given) tells whether every character could be stored; the
// ones that could not come out as '?'.
std::string Utf8ToGbk(std::string_view utf8, bool* ok = nullptr);
// Code page 936 to UTF-8; a byte sequence that is not code page 936 comes out as U+FFFD, a lead
// byte cut off by the end of the text is dropped.
std::string GbkToUtf8(std::string_view cp936);
std::string Utf8ToBig5(std::string_view utf8, bool* ok = nullptr);
std::string Big5ToUtf8(std::string_view cp950);

// A simplified-Chinese UTF-8 text as traditional Chinese in code page 950.
std::string SimplifiedToBig5(std::string_view utf8);
// A traditional-Chinese code page 950 text as simplified Chinese in UTF-8.
std::string Big5ToSimplified(std::string_view cp950);
