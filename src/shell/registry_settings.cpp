/*
 * Keeps the view's folder, firmware, language and line settings in members and syncs them with a
 * SettingsStore. Every read goes through ReadBounded, which refuses text that is too long or holds
 * a zero byte. Every change goes through Write, which passes the store's result to SettingsSaved.
 * A missing key is created and filled from the members' current values. A stored folder that is
 * not a directory gives way to the documents folder.
 */
#include "shell/registry_settings.h"

#include <cctype>
#include <climits>
#include <filesystem>
#include <system_error>

#include "link/link_state.h"
#include "link/settings_saved.h"
#include "link/settings_store.h"
#include "model/shared_state.h"

namespace {

// Indexed by folder kind: slot 0 is unused, and kind 4 holds FirmwareFolder's value.
constexpr const char* FolderNames[5] = {nullptr, "File_Path", "AllFile_Path", "Map_Path", "Hex"};

}  // namespace

// Example: "  -2147483649x" skips the blanks, takes the sign, and stops at 2147483649, which is
// above INT_MAX + 1; negated, it is below INT_MIN, so the result is INT_MIN. The INT_MAX + 1 bound
// lets "-2147483648" read exactly, and the early break stops long digit runs before long long
// overflows.
int ParseStoredInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

RegistrySettings::RegistrySettings(SettingsStore& store, std::string documentsFolder)
    : store_(store), documents_(std::move(documentsFolder))
{
    FirmwareFolder = documents_;
    folders_.fill(documents_);
}

int RegistrySettings::IsNotDirectory(const std::string& path)
{
    if (path.empty()) return 1;
    // The error_code overload turns a missing or unreadable path into "not a folder" instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_directory(path, error) ? 0 : 1;
}

std::string* RegistrySettings::Folder(int kind)
{
    if (kind >= 1 && kind <= 3) return &folders_[static_cast<std::size_t>(kind - 1)];
    if (kind == FolderFirmware) return &FirmwareFolder;
    return nullptr;
}

bool RegistrySettings::ReadBounded(const char* key, const char* name, std::size_t limit, std::string& out)
{
    std::string data;
    if (!store_.ReadValue(key, name, data)) return false;
    // A value that would not fit its buffer is not taken, rather than cut.
    if (data.size() > limit || data.find('\0') != std::string::npos) return false;
    out = std::move(data);
    return true;
}

bool RegistrySettings::Write(const char* key, const char* name, const std::string& data)
{
    return SettingsSaved(store_, store_.WriteValue(key, name, data));
}

bool RegistrySettings::Create(const char* key) { return SettingsSaved(store_, store_.CreateKey(key)); }

void RegistrySettings::CreateFolderKey()
{
    Create(RegistryKey::PcFile);
    // Resets the in-memory folders as well as the stored ones, so that memory matches the new key.
    for (int kind = 1; kind <= 4; ++kind) {
        *Folder(kind) = documents_;
        Write(RegistryKey::PcFile, FolderNames[kind], documents_);
    }
}

int RegistrySettings::ReadFolderSetting(int kind)
{
    if (!store_.KeyExists(RegistryKey::PcFile)) {
        CreateFolderKey();
        return 1;
    }
    std::string* folder = Folder(kind);
    if (!folder) return 1;
    std::string read;
    // read stays empty when ReadBounded fails, which skips the directory test; the documents
    // folder is then written back, so the next read finds a valid value.
    if (ReadBounded(RegistryKey::PcFile, FolderNames[kind], RegistryLimit::Folder, read) && !IsNotDirectory(read)) {
        *folder = read;
        return 1;
    }
    *folder = documents_;
    Write(RegistryKey::PcFile, FolderNames[kind], documents_);
    return 1;
}

int RegistrySettings::WriteFolderSetting(int kind)
{
    std::string* folder = Folder(kind);
    if (!store_.KeyExists(RegistryKey::PcFile)) {
        // The folder just chosen is kept too, not only the defaults.
        const std::string chosen = folder ? *folder : std::string();
        // CreateFolderKey overwrites every folder with the documents folder, so the chosen one is
        // saved first and put back afterwards.
        CreateFolderKey();
        if (!folder) return 1;
        *folder = chosen;
    }
    if (!folder) return 1;
    // A folder longer than 259 characters, or a write the store refuses, resets this kind to the
    // documents folder both in memory and in the store.
    if (folder->size() > RegistryLimit::Folder || !Write(RegistryKey::PcFile, FolderNames[kind], *folder)) {
        *folder = documents_;
        Write(RegistryKey::PcFile, FolderNames[kind], documents_);
    }
    return 1;
}

int RegistrySettings::ReadDspMcuSettings()
{
    // On a first run, the current in-memory name, folder and language become the key's values.
    if (!store_.KeyExists(RegistryKey::DspMcu)) {
        Create(RegistryKey::DspMcu);
        Write(RegistryKey::DspMcu, "Name", FirmwareFilePath.Get());
        Write(RegistryKey::DspMcu, "Path", FirmwareFolder);
        Write(RegistryKey::DspMcu, "Language", LanguageName.Get());
        return 1;
    }
    std::string text;
    if (ReadBounded(RegistryKey::DspMcu, "Name", RegistryLimit::FirmwareName, text)) FirmwareFilePath = text;
    // A failed read leaves FirmwareFolder untouched; a failure or a path that is not a directory
    // then gives the documents folder, which is not written back here.
    if (!ReadBounded(RegistryKey::DspMcu, "Path", RegistryLimit::Folder, FirmwareFolder) ||
        IsNotDirectory(FirmwareFolder))
        FirmwareFolder = documents_;
    if (ReadBounded(RegistryKey::DspMcu, "Language", RegistryLimit::Language, text)) LanguageName = text;
    return 1;
}

int RegistrySettings::SaveDspMcuSettings()
{
    if (!store_.KeyExists(RegistryKey::DspMcu)) return 1;
    Write(RegistryKey::DspMcu, "Name", FirmwareFilePath.Get());
    Write(RegistryKey::DspMcu, "Path", FirmwareFolder);
    Write(RegistryKey::DspMcu, "Language", LanguageName.Get());
    return 1;
}

int RegistrySettings::ReadLineSetting()
{
    if (!store_.KeyExists(RegistryKey::LineSet)) {
        Create(RegistryKey::LineSet);
        Write(RegistryKey::LineSet, "Line_Set", std::to_string(LineSetting));
        return 1;
    }
    std::string text;
    // Text with no leading digits stores 0, and out-of-range numbers are clamped by
    // ParseStoredInt.
    if (ReadBounded(RegistryKey::LineSet, "Line_Set", RegistryLimit::LineSet, text)) LineSetting = ParseStoredInt(text);
    return 1;
}

int RegistrySettings::WriteLineSetting()
{
    if (store_.KeyExists(RegistryKey::LineSet))
        Write(RegistryKey::LineSet, "Line_Set", std::to_string(LineSetting));
    return 1;
}
