/*
 * Fakes of the preset link port and of the machine-preset, data-lock and command hosts, used by
 * the preset tests. Each override appends a record of its call and arguments to a public list. It
 * returns an answer the test sets beforehand: connected, typed, answerYes, answer, chosen,
 * documents or mapOk. Tests compare those lists with exact strings in call order, so changing a
 * format string or the record order changes what every expectation must read.
 */
#pragma once
// Fakes of the preset side's hosts and link port: each records what it is asked, in order.
#include <deque>
#include <string>
#include <vector>

#include "presets/data_lock.h"
#include "presets/machine_presets.h"
#include "presets/preset_commands.h"
#include "presets/preset_link_port.h"

// DeviceConnected returns connected and records nothing; every other call appends its name and
// integer arguments separated by single spaces.
class FakeLinkPort : public PresetLinkPort {
public:
    bool DeviceConnected() const override { return connected; }
    void ReadLiveImage(int slot) override { calls.push_back("ReadLiveImage " + std::to_string(slot)); }
    // The bool is written as "store" or "mute", so a store to slot 3 reads "SendLiveImage 3
    // store".
    void SendLiveImage(int slot, bool store) override
    {
        calls.push_back("SendLiveImage " + std::to_string(slot) + (store ? " store" : " mute"));
    }
    void SendAllPresets() override { calls.push_back("SendAllPresets"); }
    void ReadAllPresets() override { calls.push_back("ReadAllPresets"); }
    void SendSystemItem(int item, int slot) override
    {
        calls.push_back("SendSystemItem " + std::to_string(item) + " " + std::to_string(slot));
    }
    void SendPresetNameAndClearCurrent(int slot) override { calls.push_back("SendPresetNameAndClearCurrent " + std::to_string(slot)); }
    void AppendSystemWrite(int item, int slot) override
    {
        calls.push_back("AppendSystemWrite " + std::to_string(item) + " " + std::to_string(slot));
    }

    bool connected = true;
    std::vector<std::string> calls;
};

// One message box as a test sees it. The defaulted == compares both text and kind, so the right
// text with the wrong kind still fails.
struct Shown {
    std::string text;
    int kind;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class FakePresetHost : public MachinePresetHost {
public:
    // Records the slot and the name the dialog starts with, then takes the next queued typed name.
    // With the queue empty it returns false and leaves name as it was passed in.
    bool AskPresetName(int slot, std::string& name) override
    {
        asked.push_back(slot);
        offered = name;
        if (typed.empty()) return false;
        name = typed.front();
        typed.pop_front();
        return true;
    }
    // Records "text | caption" and returns answerYes, which is true unless a test sets it.
    bool AskYesNo(const std::string& text, const std::string& caption) override
    {
        questions.push_back(text + " | " + caption);
        return answerYes;
    }
    void ShowMessage(const std::string& text, int kind) override { messages.push_back({text, kind}); }
    // Only counts calls, so tests can check how often the live name was shown.
    void ShowLivePresetName() override { ++nameShown; }

    std::deque<std::string> typed;  // names typed into successive name dialogs; empty: cancel
    std::vector<int> asked;
    std::string offered;
    bool answerYes = true;
    std::vector<std::string> questions;
    std::vector<Shown> messages;
    int nameShown = 0;
};

// RunPasswordDialog records the mode and returns answer; notices and steps record the other calls
// in order.
class FakeLockHost : public DataLockHost {
public:
    PasswordDialogResult RunPasswordDialog(int mode) override
    {
        modes.push_back(mode);
        return answer;
    }
    void ShowNotice(const std::string& text, int kind) override { notices.push_back({text, kind}); }
    void ReloadModelFromImage() override { steps.push_back("Reload"); }
    void ApplyLinkStateFromImage() override { steps.push_back("LinkState"); }
    void RefreshAllPanels() override { steps.push_back("Refresh"); }
    void ShowLockState(bool locked) override { steps.push_back(locked ? "ShowLocked" : "ShowOpen"); }

    PasswordDialogResult answer;
    std::vector<int> modes;
    std::vector<Shown> notices;
    std::vector<std::string> steps;
};

class FakeCommandHost : public PresetCommandHost {
public:
    // Records "kind save|open folder extension". An empty chosen means cancel and leaves path
    // unchanged.
    bool ChooseFile(int kind, bool save, const std::string& folder, const std::string& extension, std::string& path) override
    {
        dialogs.push_back(std::to_string(kind) + (save ? " save " : " open ") + folder + " " + extension);
        if (chosen.empty()) return false;
        path = chosen;
        return true;
    }
    // Returns "/folder" plus the kind, so the expected dialog record for kind 1 names "/folder1".
    std::string ReadFolderSetting(int kind) override { return "/folder" + std::to_string(kind); }
    // Folder writes, model loads and stores, and the other host callbacks share steps, so one list
    // shows their relative order.
    void WriteFolderSetting(int kind, const std::string& folder) override
    {
        steps.push_back("Folder " + std::to_string(kind) + " " + folder);
    }
    // Returns an empty folder unless a test sets documents.
    std::string DocumentsFolder() override { return documents; }
    void ShowMessage(const std::string& text, int kind) override { messages.push_back({text, kind}); }
    void StoreModelToImage() override { steps.push_back("Store"); }
    void LoadModelFromImage() override { steps.push_back("Load"); }
    void ApplyLinkStateFromImage() override { steps.push_back("LinkState"); }
    void RebuildSpeakerPositions() override { steps.push_back("Speakers"); }
    void AfterImageLoaded() override { steps.push_back("AfterLoad"); }
    void SelectInputSource(int source, bool send) override
    {
        steps.push_back("Source " + std::to_string(source) + (send ? " send" : ""));
    }
    void ApplyStereoMode() override { steps.push_back("Stereo"); }
    void RefreshAllPanels() override { steps.push_back("Refresh"); }
    void FixSelectionAfterLoad() override { steps.push_back("FixSelection"); }
    void StartEchoHold() override { steps.push_back("EchoHold"); }
    void PostLockStateChanged() override { steps.push_back("LockStateChanged"); }
    // Keeps only the last text and checked flag, so tests see the final display state.
    void ShowPresetNameDisplay(const std::string& text, bool checked) override
    {
        display = text;
        displayChecked = checked;
    }
    // Both map calls record their path and return mapOk.
    bool WriteOutputMap(const std::string& path) override
    {
        steps.push_back("WriteMap " + path);
        return mapOk;
    }
    bool ReadOutputMap(const std::string& path) override
    {
        steps.push_back("ReadMap " + path);
        return mapOk;
    }

    std::string chosen;  // the path the next dialog returns; empty: cancel
    std::string documents;
    bool mapOk = true;
    std::vector<std::string> dialogs;
    std::vector<std::string> steps;
    std::vector<Shown> messages;
    std::string display;
    bool displayChecked = false;
};
