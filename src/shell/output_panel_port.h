#pragma once
// What the main view asks of the output-channel editor (page 1 of the page host).
class QWidget;

class OutputPanelPort {
public:
    virtual ~OutputPanelPort() = default;
    virtual QWidget* Widget() = 0;

    virtual void ShowEditor(bool show) = 0;
    // Complete refresh of the selected channel; false when the user stopped it (a refused value).
    virtual bool RefreshAll() = 0;
    virtual bool RefreshAndMarkPositions() = 0;
    virtual void RefreshCrossover() = 0;
    virtual void RefreshEqBands() = 0;
    virtual void RedrawGraphNoHighlight() = 0;
    // Tab in the view: moves the focus to the first band edit; false (nothing done) while a
    // numeric edit has the focus, which steps by its own keys.
    virtual bool FocusFirstBandEdit() = 0;
    virtual void FillLanguageLists() = 0;

    // Speaker-position markers on the car picture.
    virtual void SetPositionMarkerSelected(int position, bool selected) = 0;
    virtual void HidePositionMarker(int position) = 0;
    virtual void ShowPositionMarker(int position, bool selected, int channel) = 0;

    virtual void SetChannelOutputOn(int channel, int on) = 0;
    virtual void SetChannelPolarity(int channel, int polarity) = 0;
    virtual void ReadLinkSourceOutputOn(int direction) = 0;
    virtual void SetLinkIndicators(bool checked) = 0;

    // The editor's per-channel gain copies and its mute button.
    virtual int GainCopy(int channel) const = 0;
    virtual void SetGainCopy(int channel, int gain) = 0;
    virtual bool MuteChecked() const = 0;
    virtual void SetMuteChecked(bool checked) = 0;
};
