#pragma once
// The main view's preset and data-lock commands: the view forwards them here, and the preset side
// (presets/ui) gets the view's own steps, message box and stored folders through PresetViewOps.
#include <memory>

#include "presets/ui/preset_view_ops.h"
#include "shell/preset_commands_port.h"

class CTunerView;
class LinkPresetPort;
class PresetViewCommands;
class ViewSettingsPort;

class ViewPresetCommands : public PresetCommandsPort, public PresetViewOps {
public:
    ViewPresetCommands(CTunerView& view, ViewSettingsPort& settings);
    ~ViewPresetCommands() override;

    // ---- PresetCommandsPort
    void OnReadPresetFile() override;
    void OnSavePresetFile() override;
    void OnReadAllPresetsFile() override;
    void OnSaveAllPresets() override;
    bool ChooseAllPresetsFile() override;
    void MachinePresetDialog(int mode) override;
    void RecallMachinePreset() override;
    void StoreMachinePreset() override;
    void OnLockButton() override;
    void WriteAllPresetsFile() override;
    void LoadDefaultDataFile() override;
    void ShowPresetName() override;
    void OnPresetNameChanged() override;
    void QueueSystemItem98() override;

    // ---- PresetViewOps
    QWidget* ViewWindow() override;
    int MessageBox(const std::string& text, unsigned style, int kind) override;
    std::string ReadFolderSetting(int kind) override;
    void WriteFolderSetting(int kind, const std::string& folder) override;
    std::string DocumentsFolder() override;
    void StoreModelToImage() override;
    void LoadModelFromImage() override;
    void ApplyLinkStateFromImage() override;
    void RebuildSpeakerPositions() override;
    void AfterImageLoaded() override;
    void SelectInputSource(int source, bool send) override;
    void ApplyStereoMode() override;
    void RefreshAllPanels() override;
    void FixSelectionAfterLoad() override {}  // the output editor's own fix-up comes with the editor
    void StartEchoHold() override;
    void PostLockStateChanged() override;
    void ShowPresetNameDisplay(const std::string& text, bool checked) override;
    void ShowLockState(bool locked) override;
    bool LockButtonChecked() override;
    // The document's output-map archive: the speaker rows and the crossover table.
    bool WriteOutputMap(const std::string& path) override;
    bool ReadOutputMap(const std::string& path) override;

    // The preset side, made at its first use (the view's link exists by then).
    PresetViewCommands& Presets();

private:
    CTunerView& view_;
    ViewSettingsPort& settings_;
    std::unique_ptr<LinkPresetPort> link_;
    std::unique_ptr<PresetViewCommands> presets_;
};
