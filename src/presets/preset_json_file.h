#pragma once
// The preset files: a single preset (".qpjs", the live name, input and output rows and the system
// tables) and a complete set (".qpja", the system tables and seven groups: the live image and the
// six machine presets). Both are JSON texts printed by cJSON's formatted printer and scrambled by
// position before they are written; a brand code, the machine type and the file type must match
// for a file to be read. While the data is locked the live output rows travel XORed with 0x83
// and the lock marker in output row 0 says so.
//
// A read parses into a copy of the program's data and changes the program only when the whole file
// passed every check; the header values are the exception: they are taken over first, also from a
// file that is then refused. Nothing shows messages here: the commands do (preset_commands.h).
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "files/file_problem.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "presets/file_scramble.h"
#include "presets/preset_data.h"
#include "presets/preset_headers.h"

struct cJSON;

// The machine type a file must name; complete files may also name the sibling model.
inline constexpr const char* JsonModelName = MachineTypeName;
inline constexpr const char* SiblingModelName = "VOXA216K";
inline constexpr const char* SinglePresetFileType = "single";
inline constexpr const char* CompletePresetFileType = "complete";

constexpr int FileInputRowBytes = 112;  // of the 288 of an input row
constexpr int FileModeTableBytes = 50;  // of the 98 of the mode table
constexpr int FileGroupCount = 7;       // live image and six machine presets

// Why the last read refused its file.
enum class PresetFileError {
    None,
    Unreadable,      // no such file, unreadable or too large
    NotJson,         // the unscrambled text is no JSON
    BadHeader,       // "kld", "client" or "data_info" missing or incomplete
    NoFileType,
    WrongBrand,
    WrongMachine,
    WrongFileType,
    MissingData,     // "data", a group, a name, the rows or "system" missing or of the wrong kind
    Oversized,       // an array longer than its field, or too many rows or groups
    BadElement,      // an array element that is not a number
    Unwritable,      // a write that did not complete
};

class CPresetJsonFile {
public:
    CPresetJsonFile();

    // Whole-file roads: the program's data in and out. Each returns false on any failure.
    bool SaveSingle(const std::string& path);
    bool LoadSingle(const std::string& path);
    bool SaveComplete(const std::string& path);
    bool LoadComplete(const std::string& path);

    // The same on bytes in memory (the file's content as written: printed and scrambled).
    std::vector<std::uint8_t> WriteSingleBytes();
    std::vector<std::uint8_t> WriteCompleteBytes();
    bool ReadSingleBytes(const std::uint8_t* bytes, std::size_t size);
    bool ReadCompleteBytes(const std::uint8_t* bytes, std::size_t size);

    // The same on an explicit copy of the data instead of the program's own (tests, benchmarks).
    // The writers leave data's live image unchanged except its lock record (bytes 1736..1743); the
    // readers fill data and answer which parts (PresetPart bits) they stored, 0 on refusal, after
    // which data holds a half-read state that must not be used.
    std::vector<std::uint8_t> WriteSingleBytes(PresetFileData& data);
    std::vector<std::uint8_t> WriteCompleteBytes(PresetFileData& data);
    unsigned ReadSingleBytes(const std::uint8_t* bytes, std::size_t size, PresetFileData& data);
    unsigned ReadCompleteBytes(const std::uint8_t* bytes, std::size_t size, PresetFileData& data);

    // Tree builders and parsers.
    void BuildSingle(cJSON* root, PresetFileData& data);
    unsigned ParseSingle(const cJSON* root, PresetFileData& data);
    void BuildComplete(cJSON* root, PresetFileData& data);
    void AddGroup(cJSON* dataArray, int group, PresetFileData& data);
    unsigned ParseComplete(const cJSON* root, PresetFileData& data);
    unsigned ParseGroup(const cJSON* dataArray, int group, PresetFileData& data);
    // Older forms that no road uses: the live group as an array carrying the named members, and an
    // element of such an array read with its own "system" object.
    void BuildLiveGroupArray(cJSON* parentArray, PresetFileData& data);
    unsigned ParseLiveGroupWithSystem(const cJSON* array, int n, PresetFileData& data);
    // One live group object with its own "system" object (the single file's "data" and the older
    // array element alike).
    unsigned ParseLiveObject(const cJSON* object, PresetFileData& data);

    // The local time that "data_upload_time" takes at every build (tests set a fixed one).
    void SetClock(std::function<std::tm()> clock) { clock_ = std::move(clock); }

    PresetFileError LastError() const { return lastError_; }
    // Why the last whole-file road failed, for the user's message (kind None after a success): the
    // file's own problem, or what the read found in it.
    const FileProblem& Problem() const { return problem_; }

    CompanyHeader kldHeader;
    CompanyHeader clientHeader;
    DataInfoHeader dataInfo;
    std::string fileType = SinglePresetFileType;
    std::array<int, 16> effGroupName{};
    std::array<int, 16> outLed{};
    std::array<int, 16> systemGroupName{};
    int blockSize = FileScrambleBlock;
    std::string brandCode = "17";

private:
    std::vector<std::uint8_t> Print(cJSON* root);
    cJSON* Unscramble(const std::uint8_t* bytes, std::size_t size);
    bool TakeHeaders(const cJSON* root);
    void AddHeaders(cJSON* root);
    void AddSystem(cJSON* parent, const PresetFileData& data);
    void AddGroupMembers(cJSON* group, const std::uint8_t* image, PresetFileData* lockedLive);
    unsigned Refuse(PresetFileError error);
    bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
    bool Load(const std::string& path, bool complete);

    std::function<std::tm()> clock_;
    PresetFileError lastError_ = PresetFileError::None;
    FileProblem problem_;
};
