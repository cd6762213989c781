#pragma once
// Stand-ins a test or a bare program can give the view: message boxes through Qt's own box, no
// preset commands, settings in memory or in a settings store.
#include <QWidget>

#include <string>

#include "link/settings_store.h"
#include "shell/registry_settings.h"
#include "shell/preset_commands_port.h"
#include "shell/view_dialogs_port.h"
#include "shell/view_settings_port.h"

class DefaultViewDialogs : public ViewDialogsPort {
public:
    explicit DefaultViewDialogs(QWidget* owner) : owner_(owner) {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned style, int code) override;
    void ShowProgress(int) override {}
    void HideProgress() override {}
    void SetProgressRange(int) override {}
    void SetProgressPos(int) override {}
    void SetProgressFactoryMode() override {}
    void DestroyProgress() override {}
    bool ConfirmFactoryReset() override;
    int LrLinkPrompt() override { return 0; }
    int OutputMapPrompt() override { return 0; }
    void OpenFirmwareDialog() override {}
    void SetFirmwareStatus(const std::string&) override {}
    void OpenAdvancedDialog() override {}
    void OpenVersionDialog() override {}
    void OpenBootSourceDialog() override {}
    void RefreshAdvancedDialog() override {}
    bool AdvancedDialogOpen() const override { return false; }
    void ShowAdvancedTcpAddress() override {}
    void AdvancedTransferRunning(bool) override {}
    bool ChooseAllPresetsFile() override { return false; }

private:
    QWidget* owner_;
};

class NoPresetCommands : public PresetCommandsPort {
public:
    void OnReadPresetFile() override {}
    void OnSavePresetFile() override {}
    void OnReadAllPresetsFile() override {}
    void MachinePresetDialog(int) override {}
    void RecallMachinePreset() override {}
    void StoreMachinePreset() override {}
    void OnLockButton() override {}
    void WriteAllPresetsFile() override {}
    void LoadDefaultDataFile() override {}
    void ShowPresetName() override {}
    // Nothing to show, but the scan's renaming must still end.
    void OnPresetNameChanged() override;
};

// The view's settings through the stored settings (language, folders' key, line setting).
class StoreViewSettings : public ViewSettingsPort {
public:
    StoreViewSettings(SettingsStore& store, std::string documentsFolder) : settings_(store, std::move(documentsFolder)) {}
    std::string ReadLanguageName() override;
    void SaveLanguageName(const std::string& name) override;
    void EnsureFolderSettings() override;
    int ReadLineSetting() override;
    std::string ReadFolder(int kind) override;
    void WriteFolder(int kind, const std::string& folder) override;
    std::string DocumentsFolder() override { return settings_.DocumentsFolder(); }

private:
    RegistrySettings settings_;
};

// Settings that live as long as the view (tests, a program without a settings file).
class MemoryViewSettings : public StoreViewSettings {
public:
    explicit MemoryViewSettings(std::string documentsFolder = {}) : StoreViewSettings(memory_, std::move(documentsFolder)) {}
    MemorySettingsStore& Store() { return memory_; }

private:
    MemorySettingsStore memory_;
};
