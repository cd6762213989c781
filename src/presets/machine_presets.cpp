/*
 * Checks, stores, recalls and deletes the names of the six machine presets kept in PresetImages,
 * copying a slot's name into the live image. Transfers go to the link port, and dialogs and
 * messages go to the host. A store runs CheckPresetName, then StoreUnderName writes the name into
 * the slot, copies it to live, shows it and sends the live image for that slot. The memory-dialog
 * and list entry points differ in their message texts and, for an empty name, in the message kind.
 * Each MachinePresets entry point rejects slots outside 1..PresetSlotCount, and transfers happen
 * only while SyncedFlag is non-zero.
 */
#include "presets/machine_presets.h"

#include <cstdint>
#include <cstring>

#include "model/system_rows.h"
#include "model/code_page.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "presets/preset_link_port.h"
#include "presets/preset_names.h"

namespace {

constexpr int NameItem = 0;  // system item 0: a slot's preset name

bool ValidSlot(int s) { return s >= 1 && s <= PresetSlotCount; }
bool Chinese() { return LanguageFlag.load() != 0; }

// Slot 1's image starts at PresetImages and each later slot ImageSize bytes further on, so slot
// 3's name is at 2 * ImageSize + PresetNameOffset; s must already be checked.
std::uint8_t* PresetName(int s) { return PresetImages + static_cast<std::size_t>(s - 1) * ImageSize + PresetNameOffset; }

void CopyNameToLive(int s) { std::memcpy(LiveParameterImage + PresetNameOffset, PresetName(s), PresetNameSize); }

struct NameTexts {
    const char* english;
    const char* chinese;
};
constexpr NameTexts NotConnected{"Not connected to device!", "未连接设备!"};
constexpr NameTexts EmptyInList{"The machine preset name can not be empty!", "机器预置场景名不能为空!"};
constexpr NameTexts BlankName{"The machine preset name can not be all spaces!", "机器预置场景名不能全为空格!"};
constexpr NameTexts TakenName{"Have been the same machine preset name!", "已有相同的机器预置场景名!"};
constexpr NameTexts UnstorableName{"The machine preset name holds characters the device cannot keep!",
                                   "机器预置场景名含有设备无法保存的字符!"};
// The memory dialog shows this Chinese text in every language.
constexpr const char* EmptyInMemoryDialog = "请输入场景名!";

// The list dialog shows its Simplified Chinese texts unconverted; the memory dialog converts them.
std::string Text(const NameTexts& t, bool listTexts)
{
    if (!Chinese()) return t.english;
    return listTexts ? std::string(t.chinese) : UiText(t.chinese);
}

int CaptionKind() { return Chinese() ? MessagePromptChinese : MessagePromptEnglish; }

}  // namespace

PresetNameCheck CheckPresetName(const std::string& name, int slot)
{
    if (name.empty()) return PresetNameCheck::Empty;
    if (IsBlankName(name)) return PresetNameCheck::Blank;
    bool encodable = true;
    const std::string bytes = Utf8ToGbk(name, &encodable);
    // The encoded bytes must be shorter than the field, leaving at least one zero byte after them.
    // A name of PresetNameSize bytes or more is refused, as is any character Utf8ToGbk cannot
    // encode.
    if (!encodable || bytes.size() >= static_cast<std::size_t>(PresetNameSize)) return PresetNameCheck::Unstorable;
    // The field is zeroed first so the bytes after the name are zero in the comparison; the slot
    // is passed zero-based.
    std::uint8_t field[PresetNameSize] = {};
    std::memcpy(field, bytes.data(), bytes.size());
    if (IsPresetNameTaken(slot - 1, field, 1, PresetNameTypedBytes) != 0) return PresetNameCheck::Taken;
    return PresetNameCheck::Accepted;
}

std::string DefaultMemoryName(int slot)
{
    const std::string n = std::to_string(slot);
    return Chinese() ? UiText("场景" + n) : "Memory" + n;
}

std::string DeleteQuestion(int slot)
{
    const std::string n = std::to_string(slot);
    return Chinese() ? UiText("是否删除第" + n + "组场景?") : "Are you delete No." + n + " preset?";
}

std::string PromptCaption() { return Chinese() ? UiText(PromptCaptionCn) : PromptCaptionEn; }

bool MachinePresets::StoreUnderName(int s, const std::string& name, bool listTexts)
{
    const NameTexts* refusal = nullptr;
    // An empty name is handled by dialog: the list shows its own refusal with the prompt caption,
    // while the memory dialog shows one fixed Chinese timed prompt in either language.
    switch (CheckPresetName(name, s)) {
    case PresetNameCheck::Accepted: break;
    case PresetNameCheck::Empty:
        if (listTexts) {
            refusal = &EmptyInList;
            break;
        }
        host_.ShowMessage(EmptyInMemoryDialog, MessageTimedPrompt);
        return false;
    case PresetNameCheck::Blank: refusal = &BlankName; break;
    case PresetNameCheck::Taken: refusal = &TakenName; break;
    case PresetNameCheck::Unstorable: refusal = &UnstorableName; break;
    }
    if (refusal != nullptr) {
        host_.ShowMessage(Text(*refusal, listTexts), CaptionKind());
        return false;
    }
    // The name goes into the slot before it is copied to live, so the live image, the view and the
    // image sent for slot s all carry the new name.
    StringToField(PresetName(s), PresetNameSize, name);
    CopyNameToLive(s);
    host_.ShowLivePresetName();
    link_.SendLiveImage(s, true);
    return true;
}

std::string MachinePresets::RecallOrStoreMachinePreset(int mode, int s)
{
    if (!ValidSlot(s)) return {};
    if (SyncedFlag.load() == 0) {
        host_.ShowMessage(Text(NotConnected, false), MessagePlain);
        return {};
    }
    // Any non-zero mode recalls: the slot's name is copied into the live image first, then the
    // link reads the slot's image.
    if (mode != 0) {
        CopyNameToLive(s);
        link_.ReadLiveImage(s);
        return {};
    }
    std::string name = FieldToString(PresetName(s), PresetNameSize);
    // The dialog starts from the slot's stored name; Cancel stores nothing and answers an empty
    // text.
    if (!host_.AskPresetName(s, name)) return {};
    return StoreUnderName(s, name, false) ? name : std::string();
}

void MachinePresets::ClearName(int s)
{
    std::memset(PresetName(s), 0, PresetNameSize);
    // For the current preset the link sends the name and clears the current mark together; any
    // other slot only has its name item (system item 0) sent.
    if (s == SystemRows.currentPreset) {
        link_.SendPresetNameAndClearCurrent(s);
    } else {
        link_.SendSystemItem(NameItem, s);
    }
}

int MachinePresets::DeleteMachinePreset(std::string name, int s)
{
    if (!ValidSlot(s)) return 0;
    if (!host_.AskYesNo(DeleteQuestion(s), PromptCaption())) return 0;
    // The button's text goes; the field always ends as sixteen zero bytes.
    name.clear();
    // Yes answers 1 even with no device in step, in which case nothing is cleared; deleting the
    // current preset also marks the image changed.
    if (SyncedFlag.load() != 0) {
        if (s == SystemRows.currentPreset) ImageChangedFlag = 1;
        ClearName(s);
    }
    return 1;
}

bool MachinePresets::LoadSelectedPreset(int s)
{
    if (!ValidSlot(s) || SyncedFlag.load() == 0) return false;
    CopyNameToLive(s);
    link_.ReadLiveImage(s);
    return true;
}

bool MachinePresets::SaveSelectedPreset(int s, const std::string& name)
{
    if (!ValidSlot(s)) return false;
    // A name changed while no device is in step would never reach it: say so and keep the names.
    if (SyncedFlag.load() == 0) {
        host_.ShowMessage(Text(NotConnected, true), MessagePlain);
        return false;
    }
    return StoreUnderName(s, name, true);
}

bool MachinePresets::DeleteSelectedPreset(int s)
{
    if (!ValidSlot(s)) return false;
    const std::string n = std::to_string(s);
    // The question is built here without UiText, and ImageChangedFlag is left alone. It is asked
    // before the sync check, so without a device the answer is false only after Yes.
    const std::string question = Chinese() ? "是否删除第" + n + "组场景?" : "Are you delete No." + n + " preset?";
    if (!host_.AskYesNo(question, Chinese() ? PromptCaptionCn : PromptCaptionEn)) return false;
    if (SyncedFlag.load() == 0) return false;
    ClearName(s);
    return true;
}
