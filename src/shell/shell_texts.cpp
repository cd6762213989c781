/*
 * Holds the view's fixed texts as Simplified, Traditional and English triples, and picks one by
 * LanguageFlag. Menu items are found by command id through a linear search. The two source lists
 * are indexed by entry.
 */
#include "shell/shell_texts.h"

#include <array>

#include "model/ui_text.h"
#include "shell/language_rules.h"

// Any language other than 0 or 2 gets Simplified. A null Traditional text is converted from the
// Simplified one by UiText.
std::string PickText(const ShellText& text, int language) {
    if (language == 0) return text.english;
    if (language == 2) return text.traditional ? std::string(text.traditional) : UiText(text.simplified);
    return text.simplified;
}

namespace {
struct MenuRow {
    unsigned command;
    ShellText text;
};
// Command 32776 has no row, so MenuItemText returns null for it.
const std::array<MenuRow, 14> MenuRows{{
    {720, {"加载 机器预置场景(&E)", "加載 机器預置場景(&E)", "Load Machine Preset(&E)"}},
    {721, {"另存为 机器预置场景(&I)", "另存為 机器預置場景(&I) ", "Save As Machine Preset(&I)"}},
    {722, {"删除 机器预置场景(&D)", "擦除 机器預置場景(&D)", "Delete Machine Preset(&D)"}},
    {723, {"加载 电脑上场景文件(&O)", "加載 電腦上場景文件(&O)", "Load PC Presets File(&O)"}},
    {724, {"加载 整机场景", "加載 整机場景", "Load All Presets"}},
    {725, {"另存为 电脑上场景文件(&S)", "另存為 電腦上場景文件(&S)", "Save As PC Presets File(&S)"}},
    {726, {"保存 整机场景", "保存 整机場景", "Save All Presets"}},
    {727, {"固件更新", "固件更新", "Firmware Update"}},
    {728, {"高级", "高級", "Advanced"}},
    {729, {"English", "English", "Chinese"}},
    {730, {"帮助(&F)", "幫助(&F)", "Help(&F)"}},
    {731, {"关于(&A)...", "關於(&A)...", "About(&A)"}},
    {32775, {"恢复出厂设置", nullptr, "Restore factory settings"}},
    {32777, {"开机默认音源", "開機默認音源", "Boot default source"}},
}};

const std::array<ShellText, InputSourceEntries> InputSources{{
    {"数字", nullptr, "S/PDIF"},
    {"蓝牙", nullptr, "Phone"},
    {"低电平", nullptr, "AUX"},
    {"高电平", nullptr, "Hi.Level"},
}};
// These Traditional slots repeat the Simplified strings rather than holding null, so PickText
// returns them unconverted.
const std::array<ShellText, SecondSourceEntries> SecondSources{{
    {"数字", "数字", "S/PDIF"},
    {"蓝牙", "蓝牙", "Phone"},
    {"低电平", "低电平", "AUX"},
    {"高电平", "高电平", "Hi.Level"},
    {"关闭", "关闭", "OFF"},
}};
}  // namespace

const ShellText* MenuItemText(unsigned command) {
    for (const MenuRow& row : MenuRows)
        if (row.command == command) return &row.text;
    return nullptr;
}

// The item names the other language: any Chinese interface shows "English". The English interface
// shows the native name only when the system locale is LocaleSimplifiedChinese.
std::string LanguageItemText(int language, int localeId) {
    if (language != 0) return "English";
    return localeId == LocaleSimplifiedChinese ? "中文" : "Chinese";
}

// at() throws std::out_of_range for an entry outside 0..3 here, or outside 0..4 for the second
// list.
const ShellText& InputSourceText(int entry) { return InputSources.at(static_cast<std::size_t>(entry)); }
const ShellText& SecondSourceText(int entry) { return SecondSources.at(static_cast<std::size_t>(entry)); }

const ShellText HelpMissingText{"没有发现帮助文件!", nullptr, "Not find help file!"};
const ShellText HelpCaption{"帮助", nullptr, "Help"};
const ShellText NoLrPairText{"没有左右通道可以联调!", nullptr, "No link L&R output !"};
const ShellText StereoNoteText{
    "注意：立体声模式下，请不要桥接连接机器，\n否则机器可能出现工作不正常。", nullptr,
    "Note: In stereo mode, please do not bridge the \nconnection to the machine, otherwise the machine\n may not work properly."};
const ShellText CustomPresetName{"自定义", nullptr, "Custom"};
const ShellText SocketFailureText{"网络初始化失败!", nullptr, "The network could not be initialised!"};
