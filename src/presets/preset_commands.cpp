/*
 * Runs the view's preset-file commands: it picks a file through the host's dialog, reads or writes
 * single, complete and default-data files through file_, and output maps through the host. It then
 * pushes what was loaded to the device through link_ and updates the preset-name display. File
 * commands go through FileRoad, which chooses the path, runs the work and, on failure, shows a
 * message in the current language with the file problem's reason. After a load, Took adopts the
 * image's lock password before anything is sent. Then the model, input source, link and speaker
 * state are rebuilt from the image, and the device is sent what changed.
 */
#include "presets/preset_commands.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <system_error>

#include "model/system_rows.h"
#include "model/default_image.h"
#include "model/file_problem_text.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "presets/data_lock.h"
#include "presets/default_data.h"
#include "files/file_bytes.h"
#include "presets/preset_link_port.h"
#include "presets/preset_names.h"
#include "protocol/device_frame.h"

namespace {

constexpr int PromptChinese = -2;
constexpr int PromptEnglish = -3;
constexpr const char* CustomChinese = "自定义";

bool Chinese() { return LanguageFlag.load() != 0; }

std::string LiveName() { return FieldToString(LiveParameterImage + PresetNameOffset, PresetNameSize); }

// Compares byte by byte, ignoring ASCII case, so an extension typed in capitals still counts as
// present.
bool SameLetters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// The part before the last slash: "/a/b.x" gives "/a", "/b.x" gives "/" and a name with no slash
// gives an empty folder.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Drops the folder and the last extension, but a leading dot belongs to the name: "/d/p.a.b" gives
// "p.a", while ".x" stays ".x".
std::string FileTitleOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0) name.resize(dot);
    return name;
}

// Appends the extension unless the name already ends in it, in any case: with "x", "p.X" stays as
// it is and "p.y" becomes "p.y.x".
std::string CompleteExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && SameLetters(name.substr(dot + 1), extension)) return path;
    return path + "." + extension;
}

bool PresetCommands::Choose(int kind, bool save, const char* extension, bool rememberFolder, std::string& path,
                            std::string& title)
{
    const std::string folder = host_.ReadFolderSetting(kind);
    std::string chosen;
    // A cancelled dialog or an empty choice ends the command without a message. Only a save gets
    // its extension completed, and the remembered folder is taken from the chosen path.
    if (!host_.ChooseFile(kind, save, folder, extension, chosen) || chosen.empty()) return false;
    title = FileTitleOf(chosen);
    path = save ? CompleteExtension(chosen, extension) : chosen;
    if (rememberFolder) host_.WriteFolderSetting(kind, FolderOf(chosen));
    return true;
}

void PresetCommands::Fail(const char* english, const char* chinese, const FileProblem& reason)
{
    // The reason speaks the language of the words before it, which stay as they are.
    const int language = LanguageFlag.load();
    // Nothing is appended when the problem holds no failure.
    const std::string why = reason.Failed() ? " " + FileProblemText(reason, language) : std::string();
    if (Chinese()) host_.ShowMessage(UiText(chinese) + why, PromptChinese);
    else host_.ShowMessage(english + why, PromptEnglish);
}

bool PresetCommands::FileRoad(const Road& road, const Work& work, std::string& title)
{
    std::string path;
    if (!Choose(road.kind, road.save, road.extension, road.rememberFolder, path, title)) return false;
    FileProblem reason;
    // The work reports through reason, which Fail turns into the message; a cancelled dialog
    // returned false earlier with no message.
    if (work(path, reason)) return true;
    Fail(road.english, road.chinese, reason);
    return false;
}

bool PresetCommands::Took(bool loaded)
{
    // The output rows are sent from the image at once, and a locked image's frames carry
    // LockPassword: it must be the file's before anything is queued.
    if (loaded) TakeLockPasswordFromImage(LiveParameterImage);
    return loaded;
}

// The model is taken from the image first. The input source comes from input row byte 0, then the
// stereo, link and speaker state are applied. Only after that are all presets sent and every panel
// refreshed.
void PresetCommands::TakeCompleteImage()
{
    host_.LoadModelFromImage();
    host_.SelectInputSource(InputSourceFromByte(SystemRows.inputRow[0]), false);
    host_.ApplyStereoMode();
    host_.ApplyLinkStateFromImage();
    host_.RebuildSpeakerPositions();
    host_.AfterImageLoaded();
    link_.SendAllPresets();
    host_.RefreshAllPanels();
}

int PresetCommands::SaveSinglePresetFile()
{
    std::string title;
    // The single save remembers no folder.
    const Road road{FolderSingleFiles, true, SingleFileExt, false, "Save presets file error!", "保存场景文件错误!"};
    const bool saved = FileRoad(road, [this](const std::string& path, FileProblem& reason) {
        // The model is written into the image first, so the file holds the window's current
        // values.
        host_.StoreModelToImage();
        const bool ok = file_.SaveSingle(path);
        reason = file_.Problem();
        return ok;
    }, title);
    if (!saved) return 0;
    // A saved file names the live preset after its title and clears the changed flag.
    NameFromFileTitle(title);
    ImageChangedFlag = 0;
    return 1;
}

int PresetCommands::ReadSinglePresetFile()
{
    std::string title;
    const Road road{FolderSingleFiles, false, SingleFileExt, true, "Read presets file  error!", "读场景文件错误!"};
    const Work work = [this](const std::string& path, FileProblem& reason) {
        const bool loaded = Took(file_.LoadSingle(path));
        reason = file_.Problem();
        return loaded;
    };
    if (!FileRoad(road, work, title)) return 0;
    // Unlike the complete read, no stereo mode is applied and the presets are not all sent; only
    // the live image is sent, with slot 0.
    host_.StartEchoHold();
    host_.LoadModelFromImage();
    host_.ApplyLinkStateFromImage();
    host_.RebuildSpeakerPositions();
    host_.AfterImageLoaded();
    // The current source follows the input row after every read, as after a complete one.
    CurrentInputSource = InputSourceFromByte(SystemRows.inputRow[0]);
    host_.SelectInputSource(CurrentInputSource.load(), false);
    NameFromFileTitle(title);
    link_.SendLiveImage(0, false);
    // The file's input and option rows were taken as well: the device gets them too, as after a
    // complete file, or the window would show levels the device does not have.
    link_.SendSystemItem(SysInputRow, 0);
    link_.SendSystemItem(SysOptionRow, 0);
    host_.FixSelectionAfterLoad();
    ChannelStateRecord::Reset();
    host_.PostLockStateChanged();
    return 1;
}

int PresetCommands::ReadAllPresetsFile()
{
    std::string title;
    const Road road{FolderCompleteFiles, false, CompleteFileExt, true, "Read all presets file error!", "读整机场景文件错误!"};
    const Work work = [this](const std::string& path, FileProblem& reason) {
        const bool loaded = Took(file_.LoadComplete(path));
        reason = file_.Problem();
        return loaded;
    };
    if (!FileRoad(road, work, title)) return 0;
    // Values from a file are only taken within their ranges.
    CurrentInputSource = InputSourceFromByte(SystemRows.inputRow[0]);
    // Both are taken before TakeCompleteImage, which selects the input source from the same row
    // byte.
    SetInputChoiceFromOptionByte(SystemRows.optionRow[4]);
    host_.StartEchoHold();
    TakeCompleteImage();
    host_.FixSelectionAfterLoad();
    ChannelStateRecord::Reset();
    ShowLiveNameOrCustom();
    host_.PostLockStateChanged();
    return 1;
}

void PresetCommands::SaveAllPresets() { link_.ReadAllPresets(); }

int PresetCommands::ChooseAllPresetsFile()
{
    std::string path, title;
    if (!Choose(FolderCompleteFiles, true, CompleteFileExt, true, path, title)) return 0;
    PresetFilePathA.Set(path);
    return 1;
}

int PresetCommands::WriteAllPresetsFile()
{
    // Saves to the path ChooseAllPresetsFile stored in PresetFilePathA; on success PresetFilePathB
    // is emptied.
    if (!file_.SaveComplete(PresetFilePathA.Get())) {
        Fail("Save all presets file error!", "保存整机场景文件错误!", file_.Problem());
        return 0;
    }
    PresetFilePathB.Set("");
    return 1;
}

void PresetCommands::NameFromFileTitle(const std::string& title)
{
    // The title gives two names: the shown one goes to the display and to ShownPresetName, the
    // stored one into the live name field, and PresetNameSendPending is set.
    const TitleName name = ::NameFromFileTitle(title);
    host_.ShowPresetNameDisplay(name.shown, !name.shown.empty());
    StringToField(LiveParameterImage + PresetNameOffset, PresetNameSize, name.stored);
    ShownPresetName.Set(name.shown);
    PresetNameSendPending = 1;
}

void PresetCommands::OnPresetNameChanged()
{
    // Only the display and the pending flag change; the live name field keeps its bytes.
    host_.ShowPresetNameDisplay(Chinese() ? UiText(CustomChinese) : CustomPresetName, true);
    PresetNameSendPending = 1;
}

void PresetCommands::ShowLivePresetName()
{
    const std::string name = LiveName();
    host_.ShowPresetNameDisplay(name, !name.empty());
}

void PresetCommands::ShowPresetName()
{
    const std::string name = LiveName();
    if (name.empty()) {
        host_.ShowPresetNameDisplay(name, false);
        return;
    }
    // The Chinese custom label replaces the name only when it is the custom name, no machine
    // preset is current and the language is Chinese.
    const bool custom = name == CustomPresetName && SystemRows.currentPreset == 0 && Chinese();
    host_.ShowPresetNameDisplay(custom ? UiText(CustomChinese) : name, true);
}

void PresetCommands::ShowLiveNameOrCustom()
{
    const std::string name = LiveName();
    std::string shown = name;
    // Unlike ShowPresetName, the custom name is replaced whatever preset is current, and the name
    // is marked for sending.
    if (name == CustomPresetName) shown = Chinese() ? UiText(CustomChinese) : CustomPresetName;
    host_.ShowPresetNameDisplay(shown, !name.empty());
    PresetNameSendPending = 1;
}

bool PresetCommands::WriteDefaultDataFile()
{
    const std::string folder = host_.DocumentsFolder();
    // Without a documents folder no file is written and the path stays as it was.
    if (folder.empty()) return false;
    // Made where missing as every folder the program writes in is walked: through no link that
    // the rule refuses; a failure here is the write's to tell.
    Descriptor made;
    FileProblem ignored;
    ReachFolder(folder, made, ignored, true);
    // The path is kept so LoadDefaultDataFile can find the file later.
    defaultDataPath_ = folder + "/" + DefaultDataFileName;
    const std::vector<std::uint8_t>& bytes = DefaultDataBytes();
    // DefaultDataBytes is built once, so every write produces the same file.
    return WriteFileReplacing(defaultDataPath_, bytes.data(), bytes.size());
}

void PresetCommands::LoadDefaultDataFile()
{
    std::error_code ignored;
    // The file is written when no path is known yet or the file has gone. If that write fails, the
    // load below fails too, and nothing is taken.
    if (defaultDataPath_.empty() || !std::filesystem::exists(defaultDataPath_, ignored)) WriteDefaultDataFile();
    host_.StartEchoHold();
    // Took adopts the file's lock password before TakeCompleteImage sends anything.
    if (defaultDataPath_.empty() || !Took(file_.LoadComplete(defaultDataPath_))) return;
    TakeCompleteImage();
    // The factory setting is no machine preset. The device goes on naming the preset it last
    // recalled until it is told otherwise, and the memory dialog would then disagree with it.
    SystemRows.currentPreset = 0;
    link_.SendSystemItem(SysCurrentPreset, 0);
    ImageChangedFlag = 1;
    // The default data may end a lock the program was in: the view shows the state it now has.
    host_.PostLockStateChanged();
}

int PresetCommands::SaveOutputMapFile()
{
    std::string title;
    const Road road{FolderOutputMaps, true, MapFileExt, true, "Save output map error!", "保存输出配置错误!"};
    // Output maps report no FileProblem, so a failure shows the message without a reason.
    return FileRoad(road, [this](const std::string& path, FileProblem&) { return host_.WriteOutputMap(path); }, title) ? 1 : 0;
}

int PresetCommands::ReadOutputMapFile()
{
    std::string title;
    const Road road{FolderOutputMaps, false, MapFileExt, true, "Read output map error!", "读输出配置错误!"};
    return FileRoad(road, [this](const std::string& path, FileProblem&) { return host_.ReadOutputMap(path); }, title) ? 1 : 0;
}
