#pragma once
// What the core needs of the main view: numbered messages posted to it (FIFO, any thread), the one
// message the worker sends and waits for, and notices for the user. The shell implements it over
// the window layer; tests install a fake. The core never includes Qt.
#include <cstdint>
#include <string>

class ViewPort {
public:
    virtual ~ViewPort() = default;
    // Posts msg to the main view's window; returns at once.
    virtual void PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) = 0;
    // Sends msg to the main view and waits for its handler; returns the handler's result, or 0 when
    // the wait was interrupted by a stop.
    virtual std::intptr_t SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) = 0;
    // A message box for the user, shown on the UI thread (none once the program began to end). kind:
    // 2000/2001 prompt/warning closing after that many ms, -2/-3 box with the Chinese/English caption.
    virtual void ShowNotice(const std::string& text, int kind) = 0;
};

// The installed view port; never null (a silent one is installed until the view exists).
ViewPort& MainViewPort();
void SetMainViewPort(ViewPort* port);  // null puts the silent one back
