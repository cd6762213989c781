#pragma once
// What the main view asks of the input-mix editor (shares the page host with the output editor).
class QWidget;

class MixPanelPort {
public:
    virtual ~MixPanelPort() = default;
    virtual QWidget* Widget() = 0;
    virtual void InitControls() = 0;
    // As InitControls, the panel's own controls made when it is first shown or reached (the view
    // starts on another page).
    virtual void PrepareControls() { InitControls(); }
    // Shows the selected output channel's mix; false when the user stopped it.
    virtual bool RefreshFromOutput() = 0;
    virtual void ApplyLanguageToTiles() = 0;
    virtual void ShowRowsForSource(int source) = 0;
    // The sixteen default mix levels of speaker position p for channel c.
    virtual void ApplyDefaultRouting(int channel, int position) = 0;
    // Before the selected output channel changes (channel is the one it leaves) and after.
    virtual void InvalidateChannel(int channel) = 0;
    virtual void OutputSelected() = 0;
    // Channel's sixteen mix levels from its output row of the live image into its record.
    virtual void LoadLevelsFromImage(int channel) = 0;
};
