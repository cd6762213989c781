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
};
