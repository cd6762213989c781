#include "controls/control_prompt.h"

#include <QMessageBox>

#include "model/globals.h"

namespace {
ControlPromptHandler& Handler() {
    static ControlPromptHandler handler;
    return handler;
}

int PlainBox(const ControlPromptRequest& r) {
    const QString caption = QString::fromUtf8(r.captionCode == -2 ? PromptCaptionCn : PromptCaptionEn);
    if (r.style == ControlPromptYesNo) {
        return QMessageBox::question(nullptr, caption, r.text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? ControlAnswerYes
                   : ControlAnswerNo;
    }
    QMessageBox::information(nullptr, caption, r.text);
    return ControlAnswerOk;
}
}  // namespace

void SetControlPromptHandler(ControlPromptHandler handler) { Handler() = std::move(handler); }

int AskControlPrompt(const QString& text, unsigned style, int captionCode) {
    const ControlPromptRequest request{text, style, captionCode};
    return Handler() ? Handler()(request) : PlainBox(request);
}
