#pragma once
// Fixed-length 8-bit name fields of the parameter image and the device's records. A field holds
// code page 936 bytes (two per Chinese character), zero-padded; the program's texts are UTF-8, so
// every read and write of a field goes through these conversions.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/shared_text.h"

// The preset name that edited live data takes.
inline constexpr const char* CustomPresetName = "Custom";
// The preset name that the view showed last (the change scan reads it on the worker).
extern SharedText ShownPresetName;
// The serial port the serial link would open.
inline constexpr const char* ComPortName = "NULL";

// The outcome of a store into a field; the field is unchanged unless Stored.
enum class FieldStore {
    Stored,
    TooLong,       // the text's code page 936 form needs n or more bytes ("Char len error!")
    NotEncodable,  // the text holds a character that code page 936 cannot store
};

// The text of the first n - 1 bytes of an n-byte field, up to its first zero, without white space
// at either end. A two-byte character cut by the end of the field is dropped.
std::string FieldToString(const std::uint8_t* field, int n);
std::string FieldToString(const char* field, int n);
// The same over all n bytes.
std::string WholeFieldToString(const std::uint8_t* field, int n);
std::string WholeFieldToString(const char* field, int n);

// Stores text into an n-byte field: its bytes, then zeros up to the end (the last byte is always
// 0). A text of n or more bytes is refused: the field is left as it was and the user is told
// "Char len error!" (or its Chinese twin) on the UI thread.
FieldStore StringToField(std::uint8_t* field, int n, std::string_view text);
FieldStore StringToField(char* field, int n, std::string_view text);
// The same rule with the arguments in another order.
FieldStore StringToFieldAlt(std::uint8_t* field, std::string_view text, int n);
// Accepts up to n bytes (n exactly leaves no zero) and pads the rest with blanks when pad is set,
// else with zeros; a longer text is refused as by StringToField.
FieldStore StringToPaddedField(std::uint8_t* field, int n, std::string_view text, bool pad);

// The number of bytes text takes in a field, or -1 when code page 936 cannot hold it.
int FieldByteLength(std::string_view text);
// The longest leading part of text that fits an n-byte field with its terminating zero, cut only
// between characters. Characters that code page 936 cannot hold end the text.
std::string FitTextToField(std::string_view text, int n);

// 1 when a machine preset other than skip (0..5, slots 1..6 of PresetImages) starts with the same
// `length` bytes as name, else 0. Mode 1 compares with the presets' name fields; mode 0 compares
// with a table of twenty 168-byte records (records may be null: then nothing matches).
int IsPresetNameTaken(int skip, const std::uint8_t* name, int mode, int length,
                      const std::uint8_t* records = nullptr);
constexpr int NameRecordCount = 20;
constexpr int NameRecordSize = 168;

// 1 when text is empty after trimming white space at both ends, else 0.
int IsBlankName(std::string_view text);

// The notice texts of a refused store.
inline constexpr const char* CharLenErrorCn = "字符长度错误!";
inline constexpr const char* CharLenErrorEn = "Char len error!";
// ShowNotice kinds for the framework box with the Chinese or English prompt caption.
constexpr int NoticePromptChinese = -2;
constexpr int NoticePromptEnglish = -3;

// Puts ShownPresetName back to empty.
void ResetNames();
