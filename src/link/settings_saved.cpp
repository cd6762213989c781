/*
 * Turns a settings save into a notice at most once per run: a save that worked, or that the store
 * reports no failure for, answers at once, and only the first reported failure is worded in the
 * chosen language and handed to the main view port.
 */
#include "link/settings_saved.h"

#include "link/link_state.h"
#include "model/file_problem_text.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/view_port.h"

namespace {
constexpr const char* NotSavedEn = "The settings could not be saved: ";
constexpr const char* NotSavedCn = "设置无法保存: ";
constexpr const char* LostEn = ". Changes made now are lost when the program ends.";
constexpr const char* LostCn = "。现在所做的更改在程序结束后将丢失。";
}  // namespace

bool SettingsSaved(const SettingsStore& store, bool saved)
{
    if (saved) return true;
    const FileProblem problem = store.SaveFailure();
    // exchange sets the told mark and returns its old value, so only the first failing call gets
    // past here, and a merely refused change leaves the mark unset.
    if (!problem.Failed() || SettingsFailureTold.exchange(1) != 0) return false;
    const int language = LanguageFlag.load();
    const bool chinese = language != 0;
    // The reason speaks the language of the sentence around it.
    const std::string reason = FileProblemText(problem, language);
    const std::string text =
        chinese ? UiText(NotSavedCn) + reason + UiText(LostCn) : std::string(NotSavedEn) + reason + LostEn;
    MainViewPort().ShowNotice(text, chinese ? NoticePromptChinese : NoticePromptEnglish);
    return false;
}
