#pragma once
// The view's settings: the last folders of the file dialogs ("PC_File"), the firmware file with
// its folder and the interface language ("DspMcu"), and the line option ("Line_Set"), kept in the
// settings store below the program's own key. The USB in-use marks live in the same store but
// belong to the device link.
//
// Everything stored is untrusted: a value longer than the text it stands for, a folder that no
// longer exists, or text that is not a number falls back to its default; a failure to read
// is silent, as a missing setting is; a change that the store cannot save is told to the user
// once per run (link/settings_saved.h) and the value lives on in memory.
#include <array>
#include <cstddef>
#include <string>

#include "presets/folder_kinds.h"

class SettingsStore;

namespace RegistryKey {
inline constexpr const char* PcFile = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/PC_File";
inline constexpr const char* DspMcu = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";
inline constexpr const char* LineSet = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/Line_Set";
}  // namespace RegistryKey

// The longest text each value may hold: its read buffer less the terminating zero.
namespace RegistryLimit {
inline constexpr std::size_t Folder = 259;
inline constexpr std::size_t FirmwareName = 299;
inline constexpr std::size_t Language = 14;
inline constexpr std::size_t LineSet = 9;
}  // namespace RegistryLimit


class RegistrySettings {
public:
    RegistrySettings(SettingsStore& store, std::string documentsFolder);

    // "PC_File": fills the folder of the kind from the store (documents folder when it is missing
    // or no folder), creating the key with its defaults when missing. Returns 1.
    int ReadFolderSetting(int kind);
    // Stores the folder of the kind; a missing key is created with its defaults first.
    int WriteFolderSetting(int kind);
    // "DspMcu": FirmwareFilePath, FirmwareFolder and LanguageName from the store, or the key
    // created with them. Returns 1.
    int ReadDspMcuSettings();
    // Writes the three "DspMcu" values when the key exists. Returns 1.
    int SaveDspMcuSettings();
    // "Line_Set": LineSetting from the store, or the key created with it. Returns 1.
    int ReadLineSetting();
    // Writes LineSetting when the key exists (the view redraws its graph after it). Returns 1.
    int WriteLineSetting();

    // 1 when path is not an existing folder.
    static int IsNotDirectory(const std::string& path);

    // The folder buffer of kind 1..4 (kind 4 is FirmwareFolder); null for other kinds.
    std::string* Folder(int kind);
    const std::string& DocumentsFolder() const { return documents_; }

    std::string FirmwareFolder;
    int LineSetting = 1;

private:
    void CreateFolderKey();
    bool ReadBounded(const char* key, const char* name, std::size_t limit, std::string& out);
    // A change of the store, told to the user when it cannot be saved.
    bool Write(const char* key, const char* name, const std::string& data);
    bool Create(const char* key);

    SettingsStore& store_;
    std::string documents_;
    std::array<std::string, 3> folders_;  // kinds 1..3
};

// The stored number as the C library reads it: optional blanks and sign, then digits up to the
// first other character; 0 when there are none. Clamped to the int range.
int ParseStoredInt(const std::string& text);
