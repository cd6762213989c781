#pragma once
// The preset side as the main view sees it: the preset-file commands, the memory dialogs, the
// machine-preset list, the data lock and the slot echo, each behind one call the view forwards.
// It plays the hosts of the core's roads with the view's own steps (PresetViewOps) and its own
// dialogs.
#include <functional>
#include <string>

#include "presets/data_lock.h"
#include "presets/machine_presets.h"
#include "presets/preset_commands.h"

class PresetLinkPort;
class PresetViewOps;

class PresetViewCommands : public PresetCommandHost, public DataLockHost, public MachinePresetHost {
public:
    PresetViewCommands(PresetViewOps& view, PresetLinkPort& link);

    // Menu 723, 725, 724 and 726 of the preset-file popup.
    int OnReadPresetFile() { return commands_.ReadSinglePresetFile(); }
    int OnSavePresetFile() { return commands_.SaveSinglePresetFile(); }
    int OnReadAllPresetsFile() { return commands_.ReadAllPresetsFile(); }
    void OnSaveAllPresets() { commands_.SaveAllPresets(); }
    // The link asks for the file of a read of all presets, and hands the end of the read over.
    bool ChooseAllPresetsFile() { return commands_.ChooseAllPresetsFile() != 0; }
    int WriteAllPresetsFile() { return commands_.WriteAllPresetsFile(); }
    // Timer 10000 after a confirmed factory reset.
    void LoadDefaultDataFile() { commands_.LoadDefaultDataFile(); }
    void ShowPresetName() { commands_.ShowPresetName(); }
    void OnPresetNameChanged() { commands_.OnPresetNameChanged(); }

    // Buttons 4703 (recall) and 4704 (store): the memory dialog in its mode.
    void OnRecallMemory();
    void OnStoreMemory();
    // Menu entries 720..722 (no command reaches them): the machine-preset list in mode 0..2.
    void MachinePresetDialog(int mode);
    // Button 1415.
    void OnDataLockCommand();
    // A control refused a value: the slot echo.
    void QueueSystemItem98();

    PresetCommands& Commands() { return commands_; }
    DataLock& Lock() { return lock_; }
    MachinePresets& Memories() { return memories_; }

    // The file dialog; tests answer it here instead of a window.
    std::function<bool(int kind, bool save, const std::string& folder, const std::string& extension, std::string& path)>
        fileChooser;

    // The question before a save replaces an existing file: true to replace it.
    bool AskReplace(const std::string& path);

    // ---- PresetCommandHost
    bool ChooseFile(int kind, bool save, const std::string& folder, const std::string& extension,
                    std::string& path) override;
    std::string ReadFolderSetting(int kind) override;
    void WriteFolderSetting(int kind, const std::string& folder) override;
    std::string DocumentsFolder() override;
    void ShowMessage(const std::string& text, int kind) override;
    void StoreModelToImage() override;
    void LoadModelFromImage() override;
    void ApplyLinkStateFromImage() override;
    void RebuildSpeakerPositions() override;
    void AfterImageLoaded() override;
    void SelectInputSource(int source, bool send) override;
    void ApplyStereoMode() override;
    void RefreshAllPanels() override;
    void FixSelectionAfterLoad() override;
    void StartEchoHold() override;
    void PostLockStateChanged() override;
    void ShowPresetNameDisplay(const std::string& text, bool checked) override;
    bool WriteOutputMap(const std::string& path) override;
    bool ReadOutputMap(const std::string& path) override;

    // ---- DataLockHost
    PasswordDialogResult RunPasswordDialog(int mode) override;
    void ShowNotice(const std::string& text, int kind) override { ShowMessage(text, kind); }
    void ReloadModelFromImage() override { LoadModelFromImage(); }
    void ShowLockState(bool locked) override;

    // ---- MachinePresetHost
    bool AskPresetName(int slot, std::string& name) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    void ShowLivePresetName() override { commands_.ShowLivePresetName(); }

private:
    PresetViewOps& view_;
    PresetLinkPort& link_;
    PresetCommands commands_;
    DataLock lock_;
    MachinePresets memories_;
};
