#pragma once
// The document's four binary archive formats: all presets, one preset, one mode row and the output
// map. Each routine stores into or loads from a byte archive in the class library's binary form
// (a magic string as one length byte and its characters, then fixed fields, little-endian).
//
// A load takes a file only when it is whole: the magic, every field and not one byte more. It
// reads into a copy first and changes the program's data only when the whole file passed, so a
// truncated, oversized or out-of-range file leaves every image, system row, flag and the model as
// they were.
#include <cstddef>
#include <cstdint>

class CKTV_Data;
class ModelArchive;

// The magic strings at the front of each format.
inline constexpr const char* ArchiveAllPresetsFile = "TUNER00_ALLFile_2.0";
inline constexpr const char* ArchivePresetFile = "TUNER00_File_2.0";
inline constexpr const char* ArchiveOutputMapFile = "TUNER00_Map";
inline constexpr const char* ArchiveModeFile = "Mode_File";

enum class ArchiveResult {
    Done,
    WrongMagic,   // not this format; nothing else was read
    Truncated,    // the file ends inside a field
    Oversized,    // bytes follow the last field
    BadModeRow,   // a mode row number outside the table's four rows
    OutOfRange,   // an output map with a position, crossover type, slope or frequency the program does not know
    // The file road's own results (the routines below never give them).
    Unreadable,   // the file cannot be opened or read
    Unwritable,   // the file cannot be written; an existing file stays as it was
};

// The system bytes that travel with all presets.
constexpr int AllPresetsSystemBytes = 37;

// Whole sizes of each format, for readers that refuse a larger file before reading it.
std::size_t ArchiveFileSize(const char* magic);

// Storing: the six preset images, the live image (the model stored into it first; a locked image
// gets the lock marker and password and is scrambled from offset 2024 on) and 37 system bytes.
// Loading: the same back, then the model loads from the live image.
ArchiveResult SerializeAllPresets(ModelArchive& archive, CKTV_Data& model);
// Storing: the live image (after the model), every byte scrambled when locked. Loading: the same
// back; a wrong magic also clears StatePresetFileMatched.
ArchiveResult SerializePreset(ModelArchive& archive, CKTV_Data& model);
// The selected mode number and its 24-byte row of the mode table.
ArchiveResult SerializeMode(ModelArchive& archive);
// The two speaker rows and the model's twelve crossover records; loading applies nothing to the
// model's channels.
ArchiveResult SerializeOutputMap(ModelArchive& archive, CKTV_Data& model);
