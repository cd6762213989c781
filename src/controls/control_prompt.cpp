/*
 * Routes every control prompt through one process-wide handler, and falls back to a plain Qt
 * message box while the handler is empty. A ResetAllStep empties the handler, so after a reset the
 * plain box answers again.
 */
#include "controls/control_prompt.h"

#include <QMessageBox>

#include "core/reset_all.h"
#include "model/ui_text.h"

namespace {
// A function-local static, so the handler exists on first use even when another static, such as
// resetPromptHandler, reaches it during startup.
ControlPromptHandler& Handler() {
    static ControlPromptHandler handler;
    return handler;
}

int PlainBox(const ControlPromptRequest& r) {
    // Caption code -2 picks the Chinese caption and any other value the English one. Only MB_YESNO
    // asks a question; every other style shows a notice and answers IDOK.
    const QString caption = QString::fromUtf8(r.captionCode == -2 ? PromptCaptionCn : PromptCaptionEn);
    if (r.style == MB_YESNO) {
        return QMessageBox::question(nullptr, caption, r.text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? IDYES
                   : IDNO;
    }
    QMessageBox::information(nullptr, caption, r.text);
    return IDOK;
}

const ResetAllStep resetPromptHandler{[] { Handler() = nullptr; }};
}  // namespace

void SetControlPromptHandler(ControlPromptHandler handler) { Handler() = std::move(handler); }

int AskControlPrompt(const QString& text, unsigned style, int captionCode) {
    const ControlPromptRequest request{text, style, captionCode};
    return Handler() ? Handler()(request) : PlainBox(request);
}
