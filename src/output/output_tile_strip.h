#pragma once
// The twelve output tiles in one row at the top of the main view, 106 pixels apart. The strip is
// what the view holds of them (OutputTilesPort) and does the window work of the tiles' link
// groups for them (LinkGroupHost): highlights are the tiles' channel-number buttons, copies and
// selections go through the main view and its output editor.
#include <QWidget>

#include <array>

#include "model/link_groups.h"
#include "shell/output_tiles_port.h"

class CKTV_Data;
class COutRoute_Dlg;
class COutputDlg;

class OutputTileStrip : public QWidget, public OutputTilesPort, public LinkGroupHost {
public:
    static constexpr int TileCount = 12;
    static constexpr int Pitch = 106;

    explicit OutputTileStrip(CKTV_Data& model, QWidget* parent = nullptr);
    ~OutputTileStrip() override;

    COutRoute_Dlg* Tile(int j) const;

    // ---- OutputTilesPort
    QWidget* Widget() override { return this; }
    void SetChannelButtonCheck(int tile, bool checked) override;
    bool ChannelButtonChecked(int tile) const override;
    void SetSelectedLook(int tile, bool selected) override;
    void ShowPositionName(int tile) override;
    void KeepGain(int tile, int gain) override;
    void SetBackgroundBitmap(int tile, int id) override;
    void SetChannelNumberBitmap(int tile, int id) override;
    void SetCheckedBitmap(int tile, int id) override;
    void SetPositionButtonEnabled(int tile, bool enabled) override;
    bool PositionButtonEnabled(int tile) const override;
    void SetPositionButtonDisabledBitmaps(int tile, int unchecked, int checked) override;
    void SetSelectButtonEnabled(int tile, bool enabled) override;
    bool SelectButtonEnabled(int tile) const override;
    bool SelectButtonChecked(int tile) const override;
    void SetSelectButtonCheck(int tile, bool checked) override;
    void SetMixRowMark(int tile, int row, bool on) override;
    int LinkGroupBitmap(int tile, int group) const override;

    // ---- LinkGroupHost
    void SetHighlight(int channel, bool on) override;
    bool IsHighlighted(int channel) const override;
    bool IsLinkChecked(int channel) const override;
    void CopyEqFrom(int source, int target) override;
    void SelectChannel(int channel) override;
    void SyncGroupTiles(int channel, unsigned mask) override;

private:
    COutputDlg* Editor() const;

    CKTV_Data& model_;
    std::array<COutRoute_Dlg*, TileCount> tiles_{};
};
