#pragma once
// What one message box shows and answers, decided from its style, its caption code and the
// language before any widget exists, so that the whole table can be checked without a screen.
//
// The caption code: 0 the given caption; 2000 the prompt caption and closing after 2000 ms; 2001
// the warning caption and closing after 2001 ms; any other positive value the given caption and
// closing after that many ms; -2/-3 the prompt caption in Chinese/English and -4/-5 the warning
// caption in Chinese/English, whatever the language. Negative codes never close by themselves.
#include <string>
#include <string_view>

struct MessageBoxPlan {
    std::string caption;
    bool showOk = true;
    bool showCancel = true;
    std::string okText = "OK";        // the template's texts unless the button set names others
    std::string cancelText = "Cancel";
    bool centreOk = false;            // the one visible button is centred in the box
    bool centreCancel = false;
    int timeoutMs = 0;                // 0: the box waits for the user
    // The box's answer to each way of closing it.
    int okResult = 0;                 // OK button or Enter
    int cancelResult = 0;             // Cancel button, Escape or closing the window
    int timeoutResult = 0;            // the time-out
};

// language: 0 English, 1 Simplified, 2 Traditional Chinese (Chinese texts are given in their
// simplified form and shown in the traditional one for 2). Icon bits in the style do not change
// the buttons.
MessageBoxPlan PlanMessageBox(unsigned style, int msOrKind, std::string_view caption, int language);

// The name every box shows when its caption code picks no caption of its own.
inline constexpr const char* MessageBoxAppName = "VOXA218K";
