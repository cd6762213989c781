#pragma once
// Stand-ins for the panels that come with their own work: they draw the skin, keep the state the
// view sets and show a few of the model's values, so the window is whole and testable meanwhile.
#include <QWidget>

#include <array>

#include "shell/gain_panel_port.h"
#include "shell/output_tiles_port.h"

class CKTV_Data;

// The tile strip: twelve tiles of 99 x 47 pixels, 106 pixels apart.
class PlaceholderTiles : public QWidget, public OutputTilesPort {
public:
    explicit PlaceholderTiles(CKTV_Data& model);
    QWidget* Widget() override { return this; }
    void SetChannelButtonCheck(int tile, bool checked) override { At(tile).channelChecked = checked; update(); }
    bool ChannelButtonChecked(int tile) const override { return At(tile).channelChecked; }
    void SetSelectedLook(int tile, bool selected) override { At(tile).selected = selected; update(); }
    void ShowPositionName(int tile) override;
    void KeepGain(int tile, int gain) override { At(tile).gain = gain; update(); }
    void SetBackgroundBitmap(int tile, int id) override { At(tile).background = id; update(); }
    void SetChannelNumberBitmap(int tile, int id) override { At(tile).number = id; update(); }
    void SetCheckedBitmap(int tile, int id) override { At(tile).checkedBitmap = id; }
    void SetPositionButtonEnabled(int tile, bool enabled) override { At(tile).positionEnabled = enabled; update(); }
    bool PositionButtonEnabled(int tile) const override { return At(tile).positionEnabled; }
    void SetPositionButtonDisabledBitmaps(int tile, int a, int) override { At(tile).positionDisabled = a; }
    void SetSelectButtonEnabled(int tile, bool enabled) override { At(tile).selectEnabled = enabled; update(); }
    bool SelectButtonEnabled(int tile) const override { return At(tile).selectEnabled; }
    bool SelectButtonChecked(int tile) const override { return At(tile).selectChecked; }
    void SetSelectButtonCheck(int tile, bool checked) override { At(tile).selectChecked = checked; }
    void SetMixRowMark(int tile, int row, bool on) override;
    int LinkGroupBitmap(int tile, int group) const override;

    struct Tile {
        bool channelChecked = false, selected = false, positionEnabled = true, selectEnabled = true,
             selectChecked = false;
        int gain = 0, background = 1151, number = 1018, checkedBitmap = 0, positionDisabled = 0;
        unsigned mixRows = 0;
        QString positionName;
    };
    const Tile& At(int tile) const { return tiles_.at(static_cast<std::size_t>(tile)); }
    Tile& At(int tile) { return tiles_.at(static_cast<std::size_t>(tile)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CKTV_Data& model_;
    std::array<Tile, 12> tiles_{};
};

// The level panel stand-in: shows the level and the mute state on its art; a click on its right
// half steps up, on its left half steps down (and posts WM_GAIN_CHANGED to the view).
class PlaceholderGainPanel : public QWidget, public GainPanelPort {
public:
    PlaceholderGainPanel() = default;
    QWidget* Widget() override { return this; }
    void SetLevel(int level) override { level_ = level; update(); }
    int Level() const override { return level_; }
    void SetMuteChecked(bool checked) override { mute_ = checked; update(); }
    bool MuteChecked() const override { return mute_; }
    void SetBackgroundBitmap(int id) override { background_ = id; update(); }
    void RefreshLanguage() override { update(); }
    // What the user's change does: store the level (0..66) and tell the view.
    void UserSetLevel(int level);
    int BackgroundBitmap() const { return background_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int level_ = 60;
    bool mute_ = false;
    int background_ = 739;
};
