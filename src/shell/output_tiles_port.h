#pragma once
// What the main view asks of the strip of twelve output tiles at the top of the window.
class QWidget;

class OutputTilesPort {
public:
    virtual ~OutputTilesPort() = default;
    virtual QWidget* Widget() = 0;

    virtual void SetChannelButtonCheck(int tile, bool checked) = 0;
    virtual bool ChannelButtonChecked(int tile) const = 0;
    virtual void SetSelectedLook(int tile, bool selected) = 0;
    virtual void ShowPositionName(int tile) = 0;
    // The gain the tile keeps (its display shows nothing of it).
    virtual void KeepGain(int tile, int gain) = 0;
    virtual void SetBackgroundBitmap(int tile, int id) = 0;
    // The channel-number button's bitmap for all states, then its checked bitmap.
    virtual void SetChannelNumberBitmap(int tile, int id) = 0;
    virtual void SetCheckedBitmap(int tile, int id) = 0;
    virtual void SetPositionButtonEnabled(int tile, bool enabled) = 0;
    virtual bool PositionButtonEnabled(int tile) const = 0;
    virtual void SetPositionButtonDisabledBitmaps(int tile, int unchecked, int checked) = 0;
    virtual void SetSelectButtonEnabled(int tile, bool enabled) = 0;
    virtual bool SelectButtonEnabled(int tile) const = 0;
    virtual bool SelectButtonChecked(int tile) const = 0;
    virtual void SetSelectButtonCheck(int tile, bool checked) = 0;
    virtual void SetMixRowMark(int tile, int row, bool on) = 0;
    // The tile's own bitmap for link group g (0..11) in the current language.
    virtual int LinkGroupBitmap(int tile, int group) const = 0;
};
