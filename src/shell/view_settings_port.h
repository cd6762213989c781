#pragma once
// The stored settings the main view reads and writes itself: the language name, the folders'
// key and the line setting.
#include <string>

class ViewSettingsPort {
public:
    virtual ~ViewSettingsPort() = default;
    virtual std::string ReadLanguageName() = 0;
    virtual void SaveLanguageName(const std::string& name) = 0;
    // Creates the folders' key with its defaults when it is missing.
    virtual void EnsureFolderSettings() = 0;
    virtual int ReadLineSetting() = 0;
    // The remembered folder of a file kind (1 single presets, 2 complete sets, 3 output maps,
    // 4 firmware), the documents folder when none is; and storing one.
    virtual std::string ReadFolder(int kind) { (void)kind; return DocumentsFolder(); }
    virtual void WriteFolder(int kind, const std::string& folder) { (void)kind; (void)folder; }
    virtual std::string DocumentsFolder() { return {}; }
};
