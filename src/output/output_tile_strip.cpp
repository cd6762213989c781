/*
 * Builds twelve route tiles side by side and passes the main view's per-tile requests on to them;
 * any tile index outside 0..11 changes nothing and reads as false. Each tile gets its output
 * record, its channel index, its artwork and the strip as its link-group host. Link-group work
 * arriving from the tiles becomes calls on the main view and its output editor. Both are looked up
 * at call time, so either may be missing. An equaliser copy is wrapped in a mute and an unmute of
 * the source's group.
 */
#include "output/output_tile_strip.h"

#include "model/ktv_data.h"
#include "model/view_selection.h"
#include "output/jo_de_set_dlg.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "resources/tile_art.h"
#include "shell/tuner_view.h"

OutputTileStrip::OutputTileStrip(CKTV_Data& model, QWidget* parent) : QWidget(parent), model_(model) {
    // The width is eleven pitches plus one full tile width, so the last tile fits exactly.
    setFixedSize(Pitch * (TileCount - 1) + COutRoute_Dlg::Width, COutRoute_Dlg::Height);
    for (int j = 0; j < TileCount; ++j) {
        auto* tile = new COutRoute_Dlg(this);
        tile->move(Pitch * j, 0);
        tile->SetOutputRecord(model_.GetOutput(j));
        tile->SetChannel(j);
        tile->SetBackgroundBitmap(TileArt::BackgroundChinese);
        tile->SetChannelButtonBitmaps(TileArt::ChannelNormal(j), TileArt::ChannelHover(j), TileArt::ChannelPressed(j));
        tile->SetLinkGroupHost(this);
        // A tile's link-settings request opens RunJointDebugDialog for that tile and the given
        // mode.
        tile->runLinkSettings = [](COutRoute_Dlg& owner, int mode) { RunJointDebugDialog(owner, mode); };
        tile->SetChannelButtonCheck(false);
        tile->SetSelectedLook(false);
        tile->ShowPositionName();
        tile->show();
        // The tiles are children of the strip, so Qt deletes them with it. The array only holds
        // pointers to them.
        tiles_[static_cast<std::size_t>(j)] = tile;
    }
}

OutputTileStrip::~OutputTileStrip() = default;

COutRoute_Dlg* OutputTileStrip::Tile(int j) const {
    return j >= 0 && j < TileCount ? tiles_[static_cast<std::size_t>(j)] : nullptr;
}

COutputDlg* OutputTileStrip::Editor() const {
    CTunerView* view = MainView();
    // Null when there is no main view or its output page is not a COutputDlg.
    return view ? dynamic_cast<COutputDlg*>(&view->Output()) : nullptr;
}

// ---- what the view asks (a tile out of range changes nothing)

void OutputTileStrip::SetChannelButtonCheck(int tile, bool checked) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetChannelButtonCheck(checked);
}
// An out-of-range tile reads as unchecked.
bool OutputTileStrip::ChannelButtonChecked(int tile) const { return Tile(tile) && Tile(tile)->ChannelButtonChecked(); }
void OutputTileStrip::SetSelectedLook(int tile, bool selected) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetSelectedLook(selected);
    // The red frame follows the selected channel.
    update();
    // Every tile repaints, not only the one changed, so the frame leaves the previously selected
    // tile.
    for (COutRoute_Dlg* t : tiles_) t->update();
}
void OutputTileStrip::ShowPositionName(int tile) {
    if (COutRoute_Dlg* t = Tile(tile)) t->ShowPositionName();
}
void OutputTileStrip::KeepGain(int tile, int gain) {
    if (COutRoute_Dlg* t = Tile(tile)) t->ShowGain(gain);
}
void OutputTileStrip::SetBackgroundBitmap(int tile, int id) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetBackgroundBitmap(id);
}
void OutputTileStrip::SetChannelNumberBitmap(int tile, int id) {
    // The channel-number bitmap goes to the tile's link button.
    if (COutRoute_Dlg* t = Tile(tile)) t->SetLinkButtonBitmap(id);
}
void OutputTileStrip::SetCheckedBitmap(int tile, int id) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetLinkCheckedBitmap(id);
}
void OutputTileStrip::SetPositionButtonEnabled(int tile, bool enabled) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetPositionButtonEnabled(enabled);
}
bool OutputTileStrip::PositionButtonEnabled(int tile) const { return Tile(tile) && Tile(tile)->PositionButtonEnabled(); }
void OutputTileStrip::SetPositionButtonDisabledBitmaps(int tile, int unchecked, int checked) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetPositionButtonDisabledBitmaps(unchecked, checked);
}
void OutputTileStrip::SetSelectButtonEnabled(int tile, bool enabled) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetChannelButtonEnabled(enabled);
}
bool OutputTileStrip::SelectButtonEnabled(int tile) const { return Tile(tile) && Tile(tile)->ChannelButtonEnabled(); }
bool OutputTileStrip::SelectButtonChecked(int tile) const { return ChannelButtonChecked(tile); }
void OutputTileStrip::SetSelectButtonCheck(int tile, bool checked) { SetChannelButtonCheck(tile, checked); }
void OutputTileStrip::SetMixRowMark(int tile, int row, bool on) {
    if (COutRoute_Dlg* t = Tile(tile)) t->SetMixRowMark(row, on);
}
// The bitmap depends only on the group; the tile index is ignored.
int OutputTileStrip::LinkGroupBitmap(int, int group) const { return COutRoute_Dlg::LinkGroupBitmap(group); }

// ---- the link groups' window work

void OutputTileStrip::SetHighlight(int channel, bool on) { SetChannelButtonCheck(channel, on); }
bool OutputTileStrip::IsHighlighted(int channel) const { return ChannelButtonChecked(channel); }
bool OutputTileStrip::IsLinkChecked(int channel) const { return Tile(channel) && Tile(channel)->LinkButtonChecked(); }

void OutputTileStrip::CopyEqFrom(int source, int target) {
    CTunerView* view = MainView();
    COutputDlg* editor = Editor();
    // The source's group is muted around the copy and restored afterwards. Each step is skipped
    // when its editor or view is missing.
    if (editor) editor->MuteGroupForCopy(source, 1);
    if (view) view->CopyChannelEq(source, target);
    if (editor) editor->MuteGroupForCopy(source, 0);
    // The view resyncs the group's tiles, with the source's ChannelLinkTable entry passed as the
    // mask.
    if (view && source >= 0 && source < 12) view->SyncLinkGroupTiles(source, ChannelLinkTable[static_cast<std::size_t>(source)]);
    if (editor) editor->RedrawGraphNoHighlight();
}

void OutputTileStrip::SelectChannel(int channel) {
    // One way to change the selection: the view's, which refreshes the editor and the mixer too.
    if (CTunerView* view = MainView()) {
        view->SelectOutputChannel(channel);
        view->update();
    } else if (channel >= 0 && channel < 12) {
        // Without a view, only the shared selection index is set, and only for channels 0 to 11.
        SelectedOutputChannel = channel;
    }
    for (COutRoute_Dlg* t : tiles_) t->update();
}

void OutputTileStrip::SyncGroupTiles(int channel, unsigned mask) {
    // Without an editor, nothing is synced.
    if (COutputDlg* editor = Editor()) editor->SyncGroupTiles(channel, mask);
}
