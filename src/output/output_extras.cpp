// Routines of the editor that no control of the running program reaches: they keep the same
// rules as the live roads (position take and release, link values, the model's setters), so that
// a caller added later gets consistent data.
#include <QLabel>

#include <algorithm>

#include "controls/btn_png.h"
#include "controls/response_graph.h"
#include "model/channel_links.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "shell/message_box_dlg.h"

using namespace output_layout;

void COutputDlg::AssignSpeakerPosition(int channel, int position) {
    if (channel < 0 || channel > 11 || position < 0 || position > SpeakerPositionMax) return;
    ReleaseSpeakerPosition(SpeakerAssignment(channel), channel);
    SpeakerAssignment(channel) = static_cast<std::uint8_t>(position);
    TakeSpeakerPosition(position, 0);
    WriteSpeakerRowByte(channel, position);
    if (host_) host_->ApplySpeakerPositionChange(channel);
    if (channel == Selected()) RefreshCrossover();
    SetDelayEditsLocked();
    RedrawGraphNoHighlight();
}

void COutputDlg::ShowPositionMarkerWindow(int position, bool show) {
    CBtnPng* m = Marker(position);
    if (!m) return;
    m->ShowButton(show);
    if (position == 19 || position == 20) PlaceCentreMarkers();
}

void COutputDlg::MarkLinkedTiles(int channel) {
    if (channel < 0 || channel > 11) return;
    for (int c : LinkedChannels(channel)) {
        if (host_) host_->SetTileSelected(c, true);
        SetPositionMarkerSelected(SpeakerAssignment(c), true);
    }
    RedrawGraphNoHighlight();
}

void COutputDlg::ShowGroupStatics(bool show) {
    // Shown once per mate of the selected channel in the original road; once is the same.
    const bool mates = show && !LinkedChannels(Selected()).Empty();
    for (int id : {GroupStatic1, GroupStatic2, GroupStatic3})
        if (auto* w = Find<QLabel>(id)) w->setVisible(mates);
}

bool COutputDlg::HasOtherLinkMembers(int channel) const {
    if (channel < 0 || channel > 11) return false;
    return (TileLinkMask(channel) & ~(1u << channel) & 0xFFFu) != 0;
}

int COutputDlg::ShowMessageBox(const QString& text, unsigned style, const QString& caption) {
    return CMessageBoxDlg::CMessageBoxDlgWithText(text, style, caption, 0)->DoModal();
}

void COutputDlg::MarkAllBasicDirty() {
    if (!model_) return;
    for (int c = 0; c < 12; ++c)
        if (CKTV_OutData* out = model_->GetOutput(c)) out->SetBasicDirty(1);
}

void COutputDlg::ToggleChannelOutputOn(int channel) {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    SetChannelOutputOn(channel, out->GetOutputOn() == 0 ? 1 : 0);
}

void COutputDlg::SetChannelGainLinked(int channel, int gain) {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // The level's own range (-60..0 dB in 0.1 dB steps); a wild caller cannot store beyond it.
    gain = std::clamp(gain, 0, 600);
    if (out->GetGain() != gain) out->SetGain(static_cast<std::int16_t>(gain));
    SetChannelOutputOn(channel, 1);
    // The linked channels' own levels would go to the editor's tiles, which show no level.
}

void COutputDlg::SetChannelMixLevel(int n, int channel, int on) {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out || n < 1 || n > 6) return;
    out->SetMixLevel(n, on ? storedMixLevels_[static_cast<std::size_t>(n - 1)] : std::uint8_t{0});
}

void COutputDlg::StoreMixLevel(int n, int level) {
    if (n >= 1 && n <= 6) storedMixLevels_[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(level);
}
