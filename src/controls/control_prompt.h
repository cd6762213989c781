#pragma once
// The questions and notices that controls put to the user: the numeric spin's restore question
// and a font that cannot be made. The shell installs the program's own message box; until then a
// plain Qt box asks. Tests install an answer of their own.
#include <QString>
#include <functional>

#include "platform/gui/dialog_results.h"

struct ControlPromptRequest {
    QString text;
    unsigned style = MB_OK;  // MB_* of dialog_results.h
    int captionCode = 0;  // -2 the Chinese prompt caption, -3 the English one
};

using ControlPromptHandler = std::function<int(const ControlPromptRequest&)>;

// An empty handler restores the plain box.
void SetControlPromptHandler(ControlPromptHandler handler);
// Asks on the UI thread and returns the answer.
int AskControlPrompt(const QString& text, unsigned style, int captionCode);
