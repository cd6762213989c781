#pragma once
// The device's six machine-preset memories: recall one into the live settings, store the live
// settings into one under a name, delete a name. The memory dialog and the machine-preset list
// run these; the dialogs, message boxes and transfers come through the host.
#include <string>

class PresetLinkPort;

// Refusals of a name typed for a store.
enum class PresetNameCheck {
    Accepted,
    Empty,
    Blank,        // nothing but white space
    Taken,        // another preset's name starts with the same 13 bytes
    Unstorable,   // a character the device's code page cannot hold, or more than the field takes
};

// Checks a name for machine preset `slot` (1..6) against the other five presets' names.
PresetNameCheck CheckPresetName(const std::string& name, int slot);

// Message box kinds (the view's message box: 0 plain, 2000 prompt closing after 2000 ms, -2/-3
// framework box with the Chinese or English prompt caption).
constexpr int MessagePlain = 0;
constexpr int MessageTimedPrompt = 2000;
constexpr int MessagePromptChinese = -2;
constexpr int MessagePromptEnglish = -3;

class MachinePresetHost {
public:
    virtual ~MachinePresetHost() = default;
    // The preset-name dialog for `slot`, starting with its current name; true with the typed name
    // on OK.
    virtual bool AskPresetName(int slot, std::string& name) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    virtual void ShowMessage(const std::string& text, int kind) = 0;
    // Shows the live preset name in the view's name display.
    virtual void ShowLivePresetName() = 0;
};

// The memory dialog's two default names: "Memory<slot>" or "场景<slot>" by language.
std::string DefaultMemoryName(int slot);
// The delete question for a slot and its caption, by language.
std::string DeleteQuestion(int slot);
std::string PromptCaption();

class MachinePresets {
public:
    MachinePresets(MachinePresetHost& host, PresetLinkPort& link) : host_(host), link_(link) {}

    // Memory dialog (button 4703 recall, 4704 store). Mode non-zero recalls slot s and answers an
    // empty text; mode 0 asks for a name and stores the live settings as preset s, answering the
    // name stored or an empty text.
    std::string RecallOrStoreMachinePreset(int mode, int s);
    // Asks, then empties preset s's name (when synchronised); 0 when the user declined, else 1.
    int DeleteMachinePreset(std::string name, int s);

    // Machine-preset list. Load recalls silently when synchronised; save takes an already typed
    // name; delete asks first and leaves the live preset's custom mark alone. Each answers whether
    // it changed anything.
    bool LoadSelectedPreset(int s);
    bool SaveSelectedPreset(int s, const std::string& name);
    bool DeleteSelectedPreset(int s);

private:
    bool StoreUnderName(int s, const std::string& name, bool listTexts);
    void ClearName(int s);

    MachinePresetHost& host_;
    PresetLinkPort& link_;
};
