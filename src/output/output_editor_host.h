#pragma once
// What the output editor needs of the main view that owns it: the send helpers, the view's one
// selection function, its questions, the tiles and its level panel. The view's own adapter
// (view_editor_host.h) implements it; tests give a recording one.
#include <string>

#include "protocol/send_data.h"

class OutputEditorHost {
public:
    virtual ~OutputEditorHost() = default;

    // The restore request after a refused value (system item 98).
    virtual void QueueSystemItem98() = 0;
    // Whole-row writes of an output channel (nothing while no device is connected). The caller
    // holds SendLock when it keeps several rows together.
    virtual void QueueOutputRow(int channel) = 0;
    // Appends one built frame to the send queue.
    virtual void PushSendItem(SendItemPtr item) = 0;

    // The view's equaliser operations on the selected channel and its link group.
    virtual void ResetOutputEqFrequencies() = 0;
    virtual void CopyChannelEq(int from, int to) = 0;
    virtual void PasteChannelEq(int from, int to) = 0;

    // The one way the selected output channel changes: every panel that shows it follows
    // (editor, markers, tiles, mixer).
    virtual void SelectOutputChannel(int channel) = 0;

    // A channel's new speaker position reaches its record (crossover defaults) and, while
    // connected, the device's speaker rows.
    virtual void ApplySpeakerPositionChange(int channel) = 0;

    // The left/right link as switched on in the view; a preset load can end it.
    virtual bool LrLinkActive() = 0;
    virtual void SetLrLinkActive(bool on) = 0;

    // Posts one of the view's channel messages (WM_SET_CHANNEL_GAIN, ...).
    virtual void PostToView(unsigned msg, int wParam, int lParam) = 0;

    // A Yes/No question with the prompt caption of the shown language; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;

    // The level panel's edit, where the editor's keyboard ring leaves the editor.
    virtual void FocusLevelPanelEdit() = 0;

    // The main view's tiles.
    virtual void SetTileSelected(int tile, bool selected) = 0;
    virtual bool TileChecked(int tile) = 0;
    virtual void SetTileChecked(int tile, bool checked) = 0;
    virtual void SetTileMixRowMark(int tile, int row, bool on) = 0;
    virtual void RefreshTiles() = 0;
};
