#pragma once
// The view's preset-file commands: load and save a single preset file, load a complete file,
// write the complete file after a read of all machine presets, the preset name a file title
// gives and its displays, the default data of a factory reset and the output-map files. The file
// dialogs, folders, message boxes and the view's own refresh steps come through the host; the
// transfers through the link port.
#include <functional>
#include <string>

#include "presets/folder_kinds.h"
#include "presets/preset_json_file.h"

class PresetLinkPort;

class PresetCommandHost {
public:
    virtual ~PresetCommandHost() = default;

    // The file dialog of a road: save or open, starting in `folder`, filtered on the extension.
    // True with the chosen absolute path; false when cancelled.
    virtual bool ChooseFile(int kind, bool save, const std::string& folder, const std::string& extension,
                            std::string& path) = 0;
    // The remembered folder of a kind (the documents folder when none is).
    virtual std::string ReadFolderSetting(int kind) = 0;
    virtual void WriteFolderSetting(int kind, const std::string& folder) = 0;
    // The user's documents folder.
    virtual std::string DocumentsFolder() = 0;
    // A message box with an OK button (kinds as ViewPort::ShowNotice).
    virtual void ShowMessage(const std::string& text, int kind) = 0;

    // The view's steps around a loaded image.
    virtual void StoreModelToImage() = 0;
    virtual void LoadModelFromImage() = 0;  // the effect block is kept
    virtual void ApplyLinkStateFromImage() = 0;
    virtual void RebuildSpeakerPositions() = 0;
    virtual void AfterImageLoaded() = 0;
    virtual void SelectInputSource(int source, bool send) = 0;
    virtual void ApplyStereoMode() = 0;
    virtual void RefreshAllPanels() = 0;
    virtual void FixSelectionAfterLoad() = 0;
    virtual void StartEchoHold() = 0;
    // Posts WM_LOCK_STATE_CHANGED to the view, whose handler shows or hides the locked picture.
    virtual void PostLockStateChanged() = 0;
    // The preset-name display: the text in the name edit and on the name button, the button checked
    // or not.
    virtual void ShowPresetNameDisplay(const std::string& text, bool checked) = 0;

    // The document's output-map archive, written to or read from a file.
    virtual bool WriteOutputMap(const std::string& path) = 0;
    virtual bool ReadOutputMap(const std::string& path) = 0;
};

// path with "." and the extension added unless its file name already ends in that extension.
std::string CompleteExtension(const std::string& path, const std::string& extension);
// The file title: the name without its folder and its last extension.
std::string FileTitleOf(const std::string& path);
// The folder part of a path (without the trailing separator).
std::string FolderOf(const std::string& path);

class PresetCommands {
public:
    PresetCommands(PresetCommandHost& host, PresetLinkPort& link) : host_(host), link_(link) {}

    CPresetJsonFile& File() { return file_; }

    // Menu commands; each answers 1 when it completed, 0 when cancelled or failed.
    int ReadSinglePresetFile();
    int SaveSinglePresetFile();
    int ReadAllPresetsFile();
    // Command 726: the device read of all presets, which asks for the file first (the link calls
    // ChooseAllPresetsFile) and ends in WriteAllPresetsFile.
    void SaveAllPresets();
    int ChooseAllPresetsFile();
    int WriteAllPresetsFile();

    // The live name from a file title: stored, shown and marked for sending.
    void NameFromFileTitle(const std::string& title);
    void OnPresetNameChanged();
    void ShowLivePresetName();
    void ShowPresetName();
    void ShowLiveNameOrCustom();

    // The default data of a factory reset: written into the documents folder when the file is not
    // there, then read like a complete file; a failure passes silently.
    void LoadDefaultDataFile();
    bool WriteDefaultDataFile();
    const std::string& DefaultDataPath() const { return defaultDataPath_; }

    int SaveOutputMapFile();
    int ReadOutputMapFile();

private:
    // One file road: its dialog kind, direction and extension, whether it remembers the folder,
    // and the message its failure shows.
    struct Road {
        int kind;
        bool save;
        const char* extension;
        bool rememberFolder;
        const char* english;
        const char* chinese;
    };
    bool Choose(int kind, bool save, const char* extension, bool rememberFolder, std::string& path, std::string& title);
    // The road's message in the language in force, with the reason after it where one is known.
    void Fail(const char* english, const char* chinese, const FileProblem& reason);
    // A read's result; a read image that is locked brings its password along.
    bool Took(bool loaded);
    // The road's dialog, then work on the chosen path; a failed work shows the road's message with
    // the reason the work gives. False when cancelled or failed; title is the chosen file's title.
    using Work = std::function<bool(const std::string& path, FileProblem& reason)>;
    bool FileRoad(const Road& road, const Work& work, std::string& title);
    // A complete image taken (a complete file or the default data): the model, the source, the
    // stereo note, the links and positions follow it; the device gets it all; the panels refresh.
    void TakeCompleteImage();
    void AfterCompleteLoad();

    PresetCommandHost& host_;
    PresetLinkPort& link_;
    CPresetJsonFile file_;
    std::string defaultDataPath_;
};
