#pragma once
// What other pages ask of the input equaliser page when they change the input source: re-validate
// the second-source choice for the source and AUX layout and re-skin its button. The page also
// takes WM_INPUT_SOURCE_SYNC (wParam the lock byte, lParam the source before the change).
#include "platform/gui/messages.h"

// Between the input page and the level-and-delay page when one of them changes the input source:
// wParam byte 4 of the level row, lParam the input source before the change.
constexpr unsigned WM_INPUT_SOURCE_SYNC = 1625;

class InputSourcePage : public MessageTarget {
public:
    virtual void RefreshSourceButton(int source, int subMode) = 0;
};

// The existing input equaliser page, set by its initialisation and cleared with it; null while
// there is none. UI thread only.
extern InputSourcePage* InputEqPage;
