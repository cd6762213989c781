#pragma once
// The main view as the preset windows see it, recorded; and a modal runner that answers dialogs
// by their type.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/dialog_results.h"
#include "presets/preset_fakes.h"
#include "presets/ui/modal_run.h"
#include "presets/ui/preset_view_ops.h"

class FakeViewOps : public PresetViewOps {
public:
    QWidget* ViewWindow() override { return nullptr; }
    // Records the text and kind but not the style. Style 4 is answered from answerYes; any other
    // style gets IDOK.
    int MessageBox(const std::string& text, unsigned style, int kind) override
    {
        boxes.push_back({text, kind});
        return style == 4 ? (answerYes ? IDYES : IDNO) : IDOK;
    }
    // Derived from the kind: kind 2 gives "/folder2". Writes are only logged in steps, so a later
    // read never sees them.
    std::string ReadFolderSetting(int kind) override { return "/folder" + std::to_string(kind); }
    void WriteFolderSetting(int kind, const std::string& folder) override { steps.push_back("Folder " + std::to_string(kind) + " " + folder); }
    std::string DocumentsFolder() override { return documents; }
    void StoreModelToImage() override { steps.push_back("Store"); }
    void LoadModelFromImage() override { steps.push_back("Load"); }
    void ApplyLinkStateFromImage() override { steps.push_back("LinkState"); }
    void RebuildSpeakerPositions() override { steps.push_back("Speakers"); }
    void AfterImageLoaded() override {}
    void SelectInputSource(int, bool) override {}
    void ApplyStereoMode() override {}
    void RefreshAllPanels() override { steps.push_back("Refresh"); }
    void FixSelectionAfterLoad() override {}
    void StartEchoHold() override {}
    void PostLockStateChanged() override { steps.push_back("LockStateChanged"); }
    void ShowPresetNameDisplay(const std::string& text, bool checked) override
    {
        display = text;
        displayChecked = checked;
    }
    void ShowLockState(bool locked) override
    {
        lockShown = locked;
        steps.push_back(locked ? "ShowLocked" : "ShowOpen");
    }
    // Reports whatever the last ShowLockState call set, false until one is made.
    bool LockButtonChecked() override { return lockShown; }
    // Output-map reads and writes always fail here.
    bool WriteOutputMap(const std::string&) override { return false; }
    bool ReadOutputMap(const std::string&) override { return false; }

    std::vector<Shown> boxes;
    std::vector<std::string> steps;
    bool answerYes = true;
    bool lockShown = false;
    std::string display;
    bool displayChecked = false;
    std::string documents;
};

// Answers every modal dialog with `answer` for as long as it lives.
class ScopedModalRunner {
public:
    // Keeps the runner that SetModalRunner returns, and the destructor puts it back. Nested guards
    // therefore unwind in reverse order.
    explicit ScopedModalRunner(ModalRunner answer) { old_ = SetModalRunner(std::move(answer)); }
    ~ScopedModalRunner() { SetModalRunner(std::move(old_)); }

private:
    ModalRunner old_;
};
