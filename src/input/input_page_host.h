#pragma once
// What the input equaliser page needs of the main view: the system items and rows it sends, the
// reset of an input's bands, the restore request after a refused value, its questions and the
// drain of the view's waiting messages. The view's adapter (input_view_host.h) implements it;
// tests give a recording one.
#include <string>

class InputPageHost {
public:
    virtual ~InputPageHost() = default;
    // System item `item` to the device (nothing while disconnected).
    virtual void SendSystemItem(int item) = 0;
    // The whole row of music input `input` (nothing while disconnected).
    virtual void SendInputRow(int input) = 0;
    // Every band of the input back to its start frequency, 0 dB, bypassed; sent while connected.
    virtual void ResetInputEqFrequencies(int input) = 0;
    virtual void QueueSystemItem98() = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption, int captionKind) = 0;
    // Handles the messages waiting for the view, dropping the system blocks among them.
    virtual void DrainPendingMessages() = 0;
};
