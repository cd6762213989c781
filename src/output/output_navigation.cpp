// The speaker-position markers on the car picture, the keyboard ring over the editor's edits,
// and the link-group apply with its equaliser copy.
#include <QApplication>
#include <QCursor>
#include <mutex>

#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "controls/response_graph.h"
#include "model/channel_links.h"
#include "model/ktv_data.h"
#include "model/link_values.h"
#include "model/output_focus_ring.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "output/delay_dlg.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "platform/gui/control_messages.h"
#include "shell/view_messages.h"

using namespace output_layout;

// ---- markers

void COutputDlg::PlaceCentreMarkers() {
    // Lays out the two centre markers. When both are visible, the woofer goes to its own point and
    // the tweeter sits beside it. When only the tweeter is visible, it moves to the middle point.
    // When only the woofer is visible, nothing moves.
    CBtnPng* woofer = Marker(20);
    CBtnPng* tweeter = Marker(19);
    if (woofer->isVisibleTo(this) && tweeter->isVisibleTo(this)) {
        woofer->move(CentreWooferPoint);
        tweeter->move(CentreTweeterBesidePoint);
    } else if (tweeter->isVisibleTo(this)) {
        tweeter->move(CentreMiddlePoint);
    }
}

void COutputDlg::MarkAllPositions() {
    // Every marker is unchecked and hidden first, so a position that no channel uses stays hidden.
    for (CBtnPng* m : markers_) {
        m->SetCheck(false);
        m->ShowButton(false);
    }
    // If two channels share a position, the later channel's check and item index win, because both
    // go to the same marker.
    for (int c = 0; c < 12; ++c) ShowPositionMarker(SpeakerAssignment(c), c == Selected(), c);
}

void COutputDlg::ShowPositionMarker(int position, bool selected, int channel) {
    CBtnPng* m = Marker(position);
    // A position without a marker, or a channel outside 0..11, leaves everything unchanged.
    if (!m || channel < 0 || channel > 11) return;
    m->SetCheck(selected);
    m->SetItemIndex(channel);
    m->SetPartnerButtons(nullptr, nullptr);
    m->ShowButton(true);
    // Showing either centre marker can change which of the two are visible, so the centre pair is
    // placed again.
    if (position == 19 || position == 20) PlaceCentreMarkers();
}

void COutputDlg::HidePositionMarker(int position) {
    CBtnPng* m = Marker(position);
    if (!m) return;
    m->ShowButton(false);
    // Only hiding the woofer triggers the layout again, which moves a still-visible tweeter to the
    // middle point.
    if (position == 20) PlaceCentreMarkers();
}

void COutputDlg::SetPositionMarkerSelected(int position, bool selected) {
    if (CBtnPng* m = Marker(position)) m->SetCheck(selected);
}

void COutputDlg::OnPositionMarker(int position) {
    CBtnPng* m = Marker(position);
    // The checked marker is the selected channel's own.
    if (!m || m->GetCheck()) return;
    const int c = m->GetItemIndex();
    // The item index was stored by ShowPositionMarker. An index that is out of range or already
    // selected, or a missing host, ends the click here.
    if (c < 0 || c > 11 || c == Selected() || !host_) return;
    // The view's selection moves every panel that shows the selected channel along: markers,
    // tiles, this editor and the mixer.
    host_->SelectOutputChannel(c);
    host_->RefreshTiles();
}

// Runs only while the left/right link is active. With no position assigned anywhere, the link is
// turned off and the lock button is unchecked. Otherwise, a selected channel with position 0 hands
// the selection to the first channel that has a position. For example, if channels 0 to 2 have no
// position and channel 3 has one, channel 3 is selected.
void COutputDlg::FixSelectionAfterLoad() {
    if (!host_ || !host_->LrLinkActive()) return;
    if (!AnySpeakerPositionAssigned()) {
        host_->SetLrLinkActive(false);
        if (CBitButton* b = delayPanel_->Button(CDelayDlg::LockButton)) b->SetCheck(false);
        return;
    }
    if (SpeakerAssignment(Selected()) != 0) return;
    for (int c = 0; c < 12; ++c)
        if (SpeakerAssignment(c) != 0) {
            SelectChannelByMask(c);
            return;
        }
}

void COutputDlg::SelectChannelByMask(int channel) {
    // Channels outside 0..11, the current channel and a missing host are ignored. The selection
    // itself goes through the host.
    if (channel < 0 || channel > 11 || channel == Selected() || !host_) return;
    host_->SelectOutputChannel(channel);
}

// ---- keyboard ring

void COutputDlg::FocusEdit(int id) {
    // This id stands for an edit owned by the host's level panel, so the host moves focus there.
    if (id == LevelPanelEditId) {
        if (host_) host_->FocusLevelPanelEdit();
        return;
    }
    CNumEdit* e = Edit(id);
    // A disabled or hidden edit leaves focus where it is.
    if (e && e->isEnabled() && e->isVisibleTo(this)) e->setFocus(Qt::TabFocusReason);
}

void COutputDlg::ApplyFocusMove(const FocusMove& move) {
    // The marks are cleared before the move. A move whose next id is 0 therefore only clears and
    // then stops.
    if (move.clearMarks) ClearBandMarks();
    if (move.next == 0) return;
    FocusEdit(move.next);
    // A marked band redraws the graph with that band, through MarkBandLabelAndGraph. Otherwise the
    // graph is redrawn only when the move asks for something other than GraphKeep.
    if (move.markedBand >= 0) MarkBandLabelAndGraph(move.markedBand);
    else if (move.graph != GraphKeep) graph_->Redraw(move.graph);
}

QPoint COutputDlg::PointerParking() const {
    const GraphRect plot = graph_->PlotRect();
    // Combines the graph's top-left in this dialog with a point one pixel right of the plot's left
    // edge and two pixels above its bottom. For example, a graph at (100, 50) whose plot has left
    // 10 and bottom 200 gives (111, 248).
    return graph_->geometry().topLeft() + QPoint(plot.left + 1, plot.bottom - 2);
}

void COutputDlg::ParkPointer() {
    // A pointer left over the graph would pick up the band under it: it moves to a quiet corner
    // of the plot.
    const QPoint at = graph_->mapFromGlobal(QCursor::pos());
    // A pointer outside the graph is left alone.
    if (!graph_->rect().contains(at)) return;
    QCursor::setPos(mapToGlobal(PointerParking()));
}

void COutputDlg::OnEditFocusStep(int id, int dir) {
    ApplyFocusMove(FocusStep(id, dir, GraphicMode()));
    ParkPointer();
}

void COutputDlg::OnEditFocusNext(int id) { ApplyFocusMove(FocusNext(id, GraphicMode())); }

bool COutputDlg::FocusFirstBandEdit() {
    // When a numeric edit already holds focus, nothing happens and false tells the caller so.
    if (dynamic_cast<CNumEdit*>(QApplication::focusWidget())) return false;
    // The step is posted, not applied now, so it runs after the current event. The edit id depends
    // on the EQ mode.
    PostMessage(this, WM_EDIT_FOCUS_STEP, GraphicMode() ? 4999 : 5199, 39);
    // The band-edit highlight is cleared immediately, before the posted step arrives.
    HighlightBandEdit(0, 0, false);
    return true;
}

// ---- link groups

void COutputDlg::OnApplyLinkGroups(int channel) {
    if (channel < 0 || channel > 11) return;
    // Each tile's member mask becomes its channel's link value. A channel always belongs to its
    // own group, so a tile without a mask (or one that forgot its own bit) never joins others; the
    // masks have a value range of their own, apart from channel indexes.
    for (int i = 0; i < 12; ++i)
        ChannelLinkTable[static_cast<std::size_t>(i)] = MaskLinkValue(TileLinkMask(i) | (1u << i));
    // SendLock is held for the rest of the call, so the mute, the copy, the unmute and the tile
    // sync run together under it.
    std::lock_guard lock(SendLock);
    // The group is silenced while its equaliser is copied, then each member's saved on state is
    // put back.
    MuteGroupForCopy(channel, 1);
    CopyEqToGroup(channel);
    MuteGroupForCopy(channel, 0);
    SyncGroupTiles(channel, TileLinkMask(channel));
}

void COutputDlg::MuteGroupForCopy(int channel, int mute) {
    // Does nothing unless SyncedFlag is 1. The group is read from the channel's tile mask both
    // times, so a mute call must come before the matching unmute with the same mask. Otherwise
    // savedOutputOn_ holds stale values.
    if (SyncedFlag.load() != 1 || !model_ || channel < 0 || channel > 11) return;
    const unsigned mask = TileLinkMask(channel);
    for (int i = 0; i < 12; ++i) {
        if (!(mask & (1u << i))) continue;
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        auto& saved = savedOutputOn_[static_cast<std::size_t>(i)];
        if (mute) {
            saved = out->GetOutputOn();
            out->SetOutputOn(0);
        } else {
            out->SetOutputOn(static_cast<std::uint8_t>(saved));
        }
        // Each change clears the record's basic dirty flag and queues the record's basic item with
        // the host for sending.
        out->SetBasicDirty(0);
        if (host_) host_->PushSendItem(out->StoreBasicItem(true));
    }
}

void COutputDlg::CopyEqToGroup(int channel) {
    if (!host_) return;
    for (int i : LinkedChannels(channel)) host_->CopyChannelEq(channel, i);
    // The flag is set after the copy. It stays untouched when there is no host.
    LrLinkOn = 1;
}

void COutputDlg::SyncGroupTiles(int channel, unsigned mask) {
    if (!host_ || !model_) return;
    bool checked = false;
    for (int j = 0; j < 12; ++j)
        if ((mask & (1u << j)) && host_->TileChecked(j)) checked = true;
    CKTV_OutData* source = model_->GetOutput(channel);
    for (int j = 0; j < 12; ++j) {
        if (!(mask & (1u << j))) continue;
        host_->SetTileChecked(j, checked);
        if (j == channel || !source) continue;
        // Rows 1 to 6 of each other member follow the source's mix levels. A row is marked only
        // when the low byte of its level is nonzero; for example, a level of 0x0100 leaves the row
        // unmarked.
        for (int row = 1; row <= 6; ++row) host_->SetTileMixRowMark(j, row, (source->GetMixLevel(row) & 0xFF) != 0);
    }
}

void COutputDlg::OnPasteChannel(int source, int target) {
    if (source < 0 || source > 11 || target < 0 || target > 11 || !host_) return;
    host_->PasteChannelEq(source, target);
    // The editor is refreshed whole after the paste, and RefreshAll's result is not used.
    RefreshAll();
}

void COutputDlg::RequestPageRefresh() {
    if (host_) host_->PostToView(WM_REFRESH_OUTPUT_PAGE, 0, 0);
}

void COutputDlg::ReadLinkSourceOutputOn(int direction) {
    if (!model_) return;
    // The pairs are rebuilt before they are read. Direction 0 reads each used pair's first
    // channel, any other direction reads its second. onState_ keeps the value from the last used
    // pair with a record.
    BuildLinkPairs();
    for (const ChannelPair& pair : LinkPairTable) {
        if (!pair.Used) continue;
        if (CKTV_OutData* out = model_->GetOutput(direction == 0 ? pair.First : pair.Second)) onState_ = out->GetOutputOn();
    }
}
