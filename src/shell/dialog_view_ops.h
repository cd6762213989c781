#pragma once
// What the settings dialogs and the level panel ask of the main view: sending a system item,
// the echo hold, the row requests of the change scan, the slot-echo restore, storing the line
// setting and moving the focus to the output editor. The view implements it (ViewDialogOps over
// the running view); tests hand the dialogs their own.
class DialogViewOps {
public:
    virtual ~DialogViewOps() = default;
    // System item `item` to the device (nothing while disconnected).
    virtual void SendSystemItem(int item, int argument) = 0;
    // Device echoes of levels are ignored for 1.5 s from now.
    virtual void StartEchoHold() = 0;
    // The change scan sends the level row (item 5) / the input row (item 2).
    virtual void RequestSystemRow5(int on) = 0;
    virtual void RequestSystemRow2(int on) = 0;
    // The device re-reports the current values (after a refused value).
    virtual void QueueSystemItem98() = 0;
    // The stored line setting; storing it redraws the response graph.
    virtual int ReadLineSetting() = 0;
    virtual void WriteLineSetting(int value) = 0;
    // Puts the keyboard focus on the output editor's edit with this id (2817 or 1004).
    virtual void FocusOutputEdit(int id) = 0;
};
