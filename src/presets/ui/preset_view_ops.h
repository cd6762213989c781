#pragma once
// What the preset side's windows need of the main view: its window, its message box, its stored
// folders, and its own steps around a loaded image. The view implements it and hands it to
// PresetViewCommands; tests use a recording fake.
#include <string>

class QWidget;

class PresetViewOps {
public:
    virtual ~PresetViewOps() = default;

    virtual QWidget* ViewWindow() = 0;
    // The program's message box: style MB_OK or MB_YESNO, kind as ViewPort::ShowNotice (0 plain,
    // 2000 timed prompt, -2/-3 framework box with the Chinese or English prompt caption). Answers
    // the button pressed (IDYES 6 for Yes).
    virtual int MessageBox(const std::string& text, unsigned style, int kind) = 0;

    virtual std::string ReadFolderSetting(int kind) = 0;
    virtual void WriteFolderSetting(int kind, const std::string& folder) = 0;
    virtual std::string DocumentsFolder() = 0;

    virtual void StoreModelToImage() = 0;
    // Points the view's model at the document's and loads it from the live image (effect kept).
    virtual void LoadModelFromImage() = 0;
    virtual void ApplyLinkStateFromImage() = 0;
    virtual void RebuildSpeakerPositions() = 0;
    virtual void AfterImageLoaded() = 0;
    virtual void SelectInputSource(int source, bool send) = 0;
    virtual void ApplyStereoMode() = 0;
    virtual void RefreshAllPanels() = 0;
    virtual void FixSelectionAfterLoad() = 0;
    virtual void StartEchoHold() = 0;
    virtual void PostLockStateChanged() = 0;
    virtual void ShowPresetNameDisplay(const std::string& text, bool checked) = 0;
    // Locked: the picture over the output editor and the mixer, the lock button checked.
    virtual void ShowLockState(bool locked) = 0;
    virtual bool LockButtonChecked() = 0;

    virtual bool WriteOutputMap(const std::string& path) = 0;
    virtual bool ReadOutputMap(const std::string& path) = 0;
};
