#include "shell/message_box_rules.h"

#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"

namespace {

// A Chinese literal as the language shows it.
std::string Chinese(std::string_view simplified, int language)
{
    return language == 1 ? std::string(simplified) : SimplifiedToTraditional(simplified);
}

std::string Localised(const char* english, const char* chinese, int language)
{
    return language == 0 ? std::string(english) : Chinese(chinese, language);
}

}  // namespace

MessageBoxPlan PlanMessageBox(unsigned style, int msOrKind, std::string_view caption, int language)
{
    MessageBoxPlan plan;
    plan.caption = Chinese(caption, language);
    switch (msOrKind) {
    case 2000: plan.caption = Localised(PromptCaptionEn, PromptCaptionCn, language); break;
    case 2001: plan.caption = Localised(WarningCaptionEn, WarningCaptionCn, language); break;
    case -2: plan.caption = Chinese(PromptCaptionCn, language); break;
    case -3: plan.caption = PromptCaptionEn; break;
    case -4: plan.caption = Chinese(WarningCaptionCn, language); break;
    case -5: plan.caption = WarningCaptionEn; break;
    default: break;
    }
    // A negative code would be a period of more than 24 days: the box waits for the user.
    plan.timeoutMs = msOrKind > 0 ? msOrKind : 0;

    // Every way of closing has an answer, whatever the style: a box that closes without one would
    // hand its caller an undefined result.
    plan.okResult = IDOK;
    plan.cancelResult = IDCANCEL;
    plan.timeoutResult = IDCANCEL;
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        plan.okText = Localised("OK", "确定", language);
        plan.showCancel = false;
        plan.centreOk = true;
        plan.cancelResult = IDOK;
        plan.timeoutResult = IDOK;
        break;
    case MB_OKCANCEL:
        plan.okText = Localised("OK", "确定", language);
        plan.cancelText = Localised("Cancel", "取消", language);
        break;
    case MB_YESNO:
        plan.okText = Localised("YES", "是", language);
        plan.cancelText = Localised("NO", "否", language);
        plan.okResult = IDYES;
        plan.cancelResult = IDNO;
        plan.timeoutResult = IDNO;
        break;
    case MB_QUIT:
        plan.cancelText = Localised("Quit", "退出", language);
        plan.showOk = false;
        plan.centreCancel = true;
        plan.okResult = IDCANCEL;  // Enter closes the box; it still answers Quit
        break;
    default:
        break;  // the template's buttons, answering OK and Cancel
    }
    return plan;
}
