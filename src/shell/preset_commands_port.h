#pragma once
// The preset and data-lock commands the main view forwards (menus 720..726, buttons 4703, 4704,
// 1415, the end of a read of all presets, the factory reset's default data).
class PresetCommandsPort {
public:
    virtual ~PresetCommandsPort() = default;
    virtual void OnReadPresetFile() = 0;        // 723
    virtual void OnSavePresetFile() = 0;        // 725
    virtual void OnReadAllPresetsFile() = 0;    // 724
    virtual void OnSaveAllPresets() {}          // 726: the read of all presets into a file
    // The file a read of all presets writes; false when the user cancels.
    virtual bool ChooseAllPresetsFile() { return false; }
    // A control refused a value: the slot echo request.
    virtual void QueueSystemItem98() {}
    virtual void MachinePresetDialog(int mode) = 0;  // 720..722 (mode 0..2)
    virtual void RecallMachinePreset() = 0;     // 4703
    virtual void StoreMachinePreset() = 0;      // 4704
    virtual void OnLockButton() = 0;            // 1415
    virtual void WriteAllPresetsFile() = 0;     // after a read of all presets
    virtual void LoadDefaultDataFile() = 0;     // factory reset, 1 s after the confirmation
    // The preset-name field's text for the live data.
    virtual void ShowPresetName() = 0;
    // The change scan renamed the live data "Custom": shows it and has the next scan send the name
    // and clear the current preset, which ends the scan's renaming.
    virtual void OnPresetNameChanged() = 0;
};
