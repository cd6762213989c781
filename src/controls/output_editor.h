#pragma once
// What the controls beside the output-channel editor's graph need of the editor itself.

class OutputEditor {
public:
    // Shows every control of the editor from the selected output channel's record and shows that
    // channel in the editor's response graph (with the extra curves that are switched on).
    virtual bool RefreshAll() = 0;

protected:
    ~OutputEditor() = default;
};
