// The main view's channel messages and channel linking: selection, gains of link groups,
// speaker positions, equaliser copy, paste and reset, the left/right link and the output-map
// reset.
#include <algorithm>
#include <array>

#include "controls/bit_button.h"
#include "link/link_state.h"
#include "model/filter.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "model/view_selection.h"
#include "protocol/device_frame.h"
#include "shell/shell_texts.h"
#include "shell/tuner_view.h"
#include "shell/view_messages.h"

namespace {
constexpr std::array<int, 31> StandardBandFrequencies{20,   25,   32,   40,   50,   63,    80,    100,   125,  160, 200,
                                                      250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                                      3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr std::array<int, 15> InputBandFrequencies{20,   32,   53,   87,   143,  235,   386,  632,
                                                   1035, 1696, 2778, 4551, 7455, 12210, 20000};

bool SameGroup(int a, int b) {
    return ChannelLinkTable[static_cast<std::size_t>(a)].load() == ChannelLinkTable[static_cast<std::size_t>(b)].load();
}

bool IsTweeter(int position) {
    return position == 1 || position == 7 || position == 13 || position == 16 || position == 19;
}

std::uint8_t& LrLinkByte() { return LiveParameterImage[LrLinkFlagOffset]; }
}  // namespace

// Does nothing for an index outside 0..11 or for the channel already selected. It clears all 12
// tiles, unmarks the old channel's link mates, switches the selection, then checks every tile in
// the new channel's group. SameGroup(c, c) is always true, so that loop also checks c itself.
void CTunerView::SelectOutputChannel(int c) {
    if (c < 0 || c > 11 || c == SelectedOutputChannel) return;
    const int old = SelectedOutputChannel;
    for (int i = 0; i < 12; ++i) {
        parts_.tiles->SetChannelButtonCheck(i, false);
        parts_.tiles->SetSelectedLook(i, false);
    }
    parts_.mix->InvalidateChannel(old);
    parts_.output->SetPositionMarkerSelected(SpeakerAssignment(old), false);
    UnmarkLinkGroup(old);
    // From this line on the new channel is the current one, for OutputSelected and the refreshes
    // that follow.
    SelectedOutputChannel = c;
    parts_.mix->OutputSelected();
    for (int i = 0; i < 12; ++i)
        if (SameGroup(i, c)) {
            parts_.tiles->SetChannelButtonCheck(i, true);
            parts_.tiles->SetSelectedLook(i, true);
        }
    parts_.output->SetPositionMarkerSelected(SpeakerAssignment(c), true);
    // MarkLinkGroup checks the mates' tiles a second time and also selects their position markers
    // on the output panel.
    MarkLinkGroup(c);
    parts_.output->RefreshAll();
    parts_.mix->RefreshFromOutput();
    parts_.tiles->Widget()->update();
}

// The gain is clamped to 0..600 and written only when the model's value differs. The delta for
// link mates is taken against the output panel's stored copy, not the model's old gain. For
// example, a copy of 300 and g of 350 give d = 50, and a mate at 580 becomes 630, clamped to 600.
void CTunerView::SetChannelGain(int c, int g) {
    CKTV_OutData* out = model_.GetOutput(c);
    if (!out) return;
    g = std::clamp(g, 0, 600);
    int d = 0;
    if (out->GetGain() != g) {
        // The copy must be read before the next lines overwrite it, or d would always be 0.
        d = g - parts_.output->GainCopy(c);
        out->SetGain(static_cast<std::int16_t>(g));
        parts_.output->SetGainCopy(c, g);
        out->SetOutputOn(1);
        if (parts_.output->MuteChecked()) parts_.output->SetMuteChecked(false);
    }
    // An unchanged gain leaves the mates untouched, even if the panel copy had drifted from the
    // model.
    if (d == 0) return;
    for (int i = 0; i < 12; ++i) {
        if (i == c || !SameGroup(i, c)) continue;
        CKTV_OutData* mate = model_.GetOutput(i);
        if (!mate) continue;
        // Each mate is clamped on its own, so offsets between mates shrink once one of them hits 0
        // or 600.
        const int gain = std::clamp(mate->GetGain() + d, 0, 600);
        mate->SetGain(static_cast<std::int16_t>(gain));
        parts_.output->SetGainCopy(i, gain);
    }
}

// Rejects a channel outside 0..11 or a position above SpeakerPositionMax. The old position is
// released before the new one is taken, so re-picking the same position still leaves it taken. The
// row byte is written before ApplySpeakerPositionChange (mode 0) applies the speaker type and
// queues the two speaker-type items. Routing is applied last.
void CTunerView::OnPositionPicked(int c, int p) {
    if (c < 0 || c > 11 || p < 0 || p > SpeakerPositionMax) return;
    // The mix-before-crossover flag is 1 only when position 0 is picked.
    StateFlags[StateMixBeforeCrossover] = p == 0 ? 1 : 0;
    const int old = SpeakerAssignment(c);
    ReleaseSpeakerPosition(old, c);
    parts_.output->HidePositionMarker(old);
    SpeakerAssignment(c) = static_cast<std::uint8_t>(p);
    parts_.output->ShowPositionMarker(p, c == SelectedOutputChannel, c);
    TakeSpeakerPosition(p, 0);
    parts_.tiles->ShowPositionName(c);
    WriteSpeakerRowByte(c, p);
    ApplySpeakerPositionChange(c, 0);
    // Only the selected channel's crossover view is shown, so only its crossover is refreshed.
    if (c == SelectedOutputChannel) parts_.output->RefreshCrossover();
    parts_.output->RedrawGraphNoHighlight();
    ApplyDefaultRouting(c, p);
}

void CTunerView::ApplyDefaultRouting(int c, int p) { parts_.mix->ApplyDefaultRouting(c, p); }

// channelAndRow points to two ints: the channel (0..11) and the row (1..16). A null pointer or
// out-of-range values are ignored.
void CTunerView::OnMixLevelChanged(const int* channelAndRow, int on) {
    if (!channelAndRow) return;
    const int channel = channelAndRow[0], row = channelAndRow[1];
    if (channel < 0 || channel > 11 || row < 1 || row > 16) return;
    parts_.tiles->SetMixRowMark(channel, row, on != 0);
}

// This takes no SendLock itself; CopyLinkedPairs calls it while holding the lock. Unlike
// PasteChannelEq it neither mutes the master nor corrects the crossover. When disconnected, only
// the model changes.
void CTunerView::CopyChannelEq(int a, int b) {
    CKTV_OutData* from = model_.GetOutput(a);
    CKTV_OutData* to = model_.GetOutput(b);
    if (!from || !to) return;
    // The equaliser with its crossover pair, and the equaliser mode.
    to->CopyEqFrom(*from);
    if (DeviceConnected) {
        to->StoreToImage();
        // A frame is queued only if the builder returns one.
        if (SendItemPtr frame = BuildBlockWriteFrame(0, ClassOutput, b, true)) link_->command.PushSendItem(std::move(frame));
    }
}

// Like CopyChannelEq, but when channel b sits at one of the IsTweeter positions the pasted
// crossover is bounded. A high-pass below 20 becomes 20, a low-pass below 20 jumps to 20000, and a
// high-pass slope of 8 becomes 1. For example, hp 10 / lp 0 becomes hp 20 / lp 20000.
void CTunerView::PasteChannelEq(int a, int b) {
    CKTV_OutData* from = model_.GetOutput(a);
    CKTV_OutData* to = model_.GetOutput(b);
    if (!from || !to) return;
    to->CopyEqFrom(*from);
    if (IsTweeter(SpeakerAssignment(b))) {
        CrossoverRecord x;
        to->GetCrossover(x);
        if (x.hpFreq < 20) x.hpFreq = 20;
        if (x.lpFreq < 20) x.lpFreq = 20000;
        if (x.hpSlope == 8) x.hpSlope = 1;
        to->LoadCrossover(x);
    }
    if (DeviceConnected) {
        // The lock spans mute, store, queue and unmute, so no other append can land between them.
        std::lock_guard lock(SendLock);
        MuteMasterDuringTransfer(0);
        to->StoreToImage();
        if (SendItemPtr frame = BuildBlockWriteFrame(0, ClassOutput, b, true)) link_->command.PushSendItem(std::move(frame));
        MuteMasterDuringTransfer(1);
    }
}

// Each of the 31 bands is reset to the standard frequency of its own index; a band GetBand does
// not return is skipped. The caller, ResetOutputEqFrequencies, holds SendLock.
void CTunerView::ResetOutputChannelEq(int c) {
    CKTV_OutData* out = model_.GetOutput(c);
    if (!out) return;
    for (int i = 0; i < 31; ++i)
        if (CFilter* band = out->GetBand(i)) band->ResetBand(StandardBandFrequencies[static_cast<std::size_t>(i)]);
    if (DeviceConnected) {
        out->StoreToImage();
        if (SendItemPtr frame = BuildBlockWriteFrame(0, ClassOutput, c, true)) link_->command.PushSendItem(std::move(frame));
    }
}

// Resets the selected channel and every link mate under one SendLock. The inner scope releases the
// lock before the panel is refreshed.
void CTunerView::ResetOutputEqFrequencies() {
    {
        std::lock_guard lock(SendLock);
        const int c = SelectedOutputChannel;
        ResetOutputChannelEq(c);
        for (int i = 0; i < 12; ++i)
            if (i != c && SameGroup(i, c)) ResetOutputChannelEq(i);
    }
    parts_.output->RefreshEqBands();
}

// Bands 0..14 take InputBandFrequencies, and bands 15..30 take the standard table at the same
// index (band 15 gets 630). The lock is held from the first band to the last send.
void CTunerView::ResetInputEqFrequencies(int input) {
    CMusic_InData* in = model_.GetMusicInput(input);
    if (!in) return;
    std::lock_guard lock(SendLock);
    for (int i = 0; i < 31; ++i) {
        const int f = i < 15 ? InputBandFrequencies[static_cast<std::size_t>(i)]
                             : StandardBandFrequencies[static_cast<std::size_t>(i)];
        if (CFilter* band = in->GetBand(i)) band->ResetBand(f);
    }
    if (DeviceConnected) {
        MuteMasterDuringTransfer(0);
        in->StoreToImage();
        if (SendItemPtr frame = BuildBlockWriteFrame(0, ClassMusic, input, true)) link_->command.PushSendItem(std::move(frame));
        MuteMasterDuringTransfer(1);
    }
}

// Only deselects the mates' position markers. Tile checks are left to the caller, and channel c
// itself is skipped.
void CTunerView::UnmarkLinkGroup(int c) {
    for (int i = 0; i < 12; ++i) {
        if (i == c || !SameGroup(i, c)) continue;
        parts_.output->RedrawGraphNoHighlight();
        parts_.output->SetPositionMarkerSelected(SpeakerAssignment(i), false);
    }
}

// Channel c is excluded; callers set c's own tile and marker.
void CTunerView::MarkLinkGroup(int c) {
    for (int i = 0; i < 12; ++i) {
        if (i == c || !SameGroup(i, c)) continue;
        parts_.tiles->SetChannelButtonCheck(i, true);
        parts_.tiles->SetSelectedLook(i, true);
        parts_.output->RedrawGraphNoHighlight();
        parts_.output->SetPositionMarkerSelected(SpeakerAssignment(i), true);
    }
}

// While the link is active, all 12 position buttons are disabled. If the selected channel has
// position 0, a selection of the first channel with a non-zero position is posted, so it runs
// after this handler returns. When inactive, the buttons are re-enabled and the link state is
// rebuilt from the image.
void CTunerView::ApplyLrLinkLock() {
    if (lrLinkActive_) {
        for (int i = 0; i < 12; ++i) parts_.tiles->SetPositionButtonEnabled(i, false);
        if (SpeakerAssignment(SelectedOutputChannel) == 0)
            for (int i = 0; i < 12; ++i)
                if (SpeakerAssignment(i) != 0) {
                    PostMessage(this, WM_SELECT_OUTPUT_CHANNEL, i, 0);
                    break;
                }
    } else {
        for (int i = 0; i < 12; ++i) parts_.tiles->SetPositionButtonEnabled(i, true);
        ApplyLinkStateFromImage();
    }
}

// Direction 0 copies First to Second, and any other value copies Second to First. Unused pairs and
// pairs with a channel outside 0..11 are skipped. Returns 1 if at least one pair was copied,
// otherwise 0.
int CTunerView::CopyLinkedPairs(int direction) {
    std::lock_guard lock(SendLock);
    int any = 0;
    for (const ChannelPair& pair : LinkPairTable) {
        if (!pair.Used) continue;
        const int source = direction == 0 ? pair.First : pair.Second;
        const int destination = direction == 0 ? pair.Second : pair.First;
        if (source < 0 || source > 11 || destination < 0 || destination > 11) continue;
        // The destination's link value becomes the source's index before its equaliser is
        // overwritten.
        ChannelLinkTable[static_cast<std::size_t>(destination)] = source;
        CopyChannelEq(source, destination);
        any = 1;
    }
    return any;
}

// The old group is unmarked before BuildChannelLinkTable, while the old table is still in place.
// With LrLinkOn set, the lock is activated if needed, pairs are always copied First to Second, and
// the new group is marked. Otherwise every tile except the selected one is unchecked.
void CTunerView::ApplyLinkStateFromImage() {
    UnmarkLinkGroup(SelectedOutputChannel);
    model_.BuildChannelLinkTable();
    if (LrLinkOn) {
        if (!lrLinkActive_) {
            lrLinkActive_ = true;
            Button(4701)->SetCheck(true);
            ApplyLrLinkLock();
        }
        // If no pairs can be built nothing is copied, but the image byte is still set to 1.
        if (BuildLinkPairs()) CopyLinkedPairs(0);
        LrLinkByte() = 1;
        MarkLinkGroup(SelectedOutputChannel);
        Button(4701)->SetCheck(true);
    } else {
        lrLinkActive_ = false;
        for (int i = 0; i < 12; ++i) parts_.tiles->SetPositionButtonEnabled(i, true);
        Button(4701)->SetCheck(false);
        parts_.output->RedrawGraphNoHighlight();
        for (int i = 0; i < 12; ++i) {
            if (i == SelectedOutputChannel) continue;
            parts_.tiles->SetChannelButtonCheck(i, false);
            parts_.tiles->SetSelectedLook(i, false);
        }
    }
}

// g is a link value. If any tile carrying g has its select button checked, every tile with g gets
// checked; otherwise all are unchecked. Members other than c keep c's output gain, which is
// skipped when c has no output.
void CTunerView::SyncLinkGroupTiles(int c, int g) {
    bool anyChecked = false;
    for (int i = 0; i < 12; ++i)
        if (ChannelLinkTable[static_cast<std::size_t>(i)] == g && parts_.tiles->SelectButtonChecked(i)) anyChecked = true;
    CKTV_OutData* out = model_.GetOutput(c);
    for (int i = 0; i < 12; ++i) {
        if (ChannelLinkTable[static_cast<std::size_t>(i)] != g) continue;
        parts_.tiles->SetSelectButtonCheck(i, anyChecked);
        if (i != c && out) parts_.tiles->KeepGain(i, out->GetGain());
    }
}

// Turning off clears the flag and byte before renaming channel 0, so the marked item carries 0. It
// then deactivates the lock (which also rebuilds from the image) and unchecks the other tiles.
// Turning on needs left/right pairs and a direction from the prompt.
void CTunerView::OnLrLinkButton() {
    CKTV_OutData* first = model_.GetOutput(0);
    if (LrLinkOn) {
        Button(4701)->SetCheck(false);
        LrLinkOn = 0;
        LrLinkByte() = 0;
        // Renaming channel 0 marks its item 36 (lock marker, L/R byte, password) for sending.
        if (first) first->SetName(ModelName);
        lrLinkActive_ = false;
        ApplyLrLinkLock();
        ApplyLinkStateFromImage();
        for (int i = 0; i < 12; ++i) {
            if (i == SelectedOutputChannel) continue;
            parts_.tiles->SetChannelButtonCheck(i, false);
            parts_.tiles->SetSelectedLook(i, false);
        }
        return;
    }
    if (!FindLeftRightPairs()) {
        parts_.dialogs->MessageBox(PickText(NoLrPairText, LanguageFlag), std::string(), 0, LanguageFlag == 0 ? -3 : -2);
        return;
    }
    // A negative result means the prompt was cancelled; nothing has changed at that point.
    const int direction = parts_.dialogs->LrLinkPrompt();
    if (direction < 0) return;
    if (!lrLinkActive_) {
        lrLinkActive_ = true;
        Button(4701)->SetCheck(true);
        ApplyLrLinkLock();
    }
    if (BuildLinkPairs()) {
        // When nothing was copied, the output-on state is read from the link source instead of
        // refreshing every panel.
        if (CopyLinkedPairs(direction)) RefreshAllPanels();
        else parts_.output->ReadLinkSourceOutputOn(direction);
    }
    LrLinkOn = 1;
    LrLinkByte() = 1;
    // The rename follows the byte being set to 1, so the marked item carries it.
    if (first) first->SetName(ModelName);
    MarkLinkGroup(SelectedOutputChannel);
}

// Each channel's position is released and its marker moved to position 0, but SpeakerAssignment
// itself is not changed here.
void CTunerView::ReleaseAllPositionMarkers() {
    for (int c = 0; c < 12; ++c) {
        ReleaseSpeakerPosition(SpeakerAssignment(c), c);
        parts_.output->HidePositionMarker(SpeakerAssignment(c));
        parts_.output->ShowPositionMarker(0, c == SelectedOutputChannel, c);
    }
}

// A result of 1 empties the map (every position 0), 2 loads DefaultSpeakerPositionState, and
// anything else cancels. The speaker type is applied per channel without per-channel sends. The
// two speaker-type items are queued once, after all 12 rows are written. All linking ends.
void CTunerView::OnOutputMapReset() {
    const int result = parts_.dialogs->OutputMapPrompt();
    if (result != 1 && result != 2) return;
    const bool empty = result == 1;
    StateFlags[StateMixBeforeCrossover] = empty ? 1 : 0;
    if (empty)
        for (int c = 0; c < 12; ++c) ApplyDefaultRouting(c, 0);
    ReleaseAllPositionMarkers();
    for (int c = 0; c < 12; ++c) {
        const int p = empty ? 0 : DefaultSpeakerPositionState[static_cast<std::size_t>(SpeakerAssignmentOffset + c)];
        ReleaseSpeakerPosition(SpeakerAssignment(c), c);
        parts_.output->HidePositionMarker(SpeakerAssignment(c));
        SpeakerAssignment(c) = static_cast<std::uint8_t>(p);
        parts_.output->ShowPositionMarker(p, c == SelectedOutputChannel, c);
        TakeSpeakerPosition(p, 0);
        parts_.tiles->ShowPositionName(c);
        if (CKTV_OutData* out = model_.GetOutput(c)) out->ApplySpeakerType(p);
        WriteSpeakerRowByte(c, p);
        if (empty && c == SelectedOutputChannel) parts_.output->RefreshCrossover();
    }
    if (!empty)
        for (int c = 0; c < 12; ++c) ApplyDefaultRouting(c, SpeakerAssignment(c));
    {
        // Every append holds SendLock; with no link the queue is cleared at the next connect.
        std::lock_guard lock(SendLock);
        for (int item : {SysSpeakerTypes1, SysSpeakerTypes2})
            if (SendItemPtr frame = BuildSystemWriteFrame(item, 0)) link_->command.PushSendItem(std::move(frame));
    }
    ApplyDefaultRouting(SelectedOutputChannel, SpeakerAssignment(SelectedOutputChannel));
    if (!empty) parts_.output->RefreshCrossover();

    // Linking ends completely.
    if (lrLinkActive_) {
        // LrLinkOn is cleared before ApplyLrLinkLock, so the ApplyLinkStateFromImage inside it
        // takes the off branch and does not relink.
        LrLinkOn = 0;
        LrLinkByte() = 0;
        lrLinkActive_ = false;
        Button(4701)->SetCheck(false);
        ApplyLrLinkLock();
    }
    // The flag, byte, rename and button are cleared whether or not the link was active.
    parts_.output->RedrawGraphNoHighlight();
    LrLinkByte() = 0;
    LrLinkOn = 0;
    if (CKTV_OutData* first = model_.GetOutput(0)) first->SetName(ModelName);
    Button(4701)->SetCheck(false);
    // Each channel gets its own index, so SameGroup then matches a channel only with itself.
    for (int j = 0; j < 12; ++j) ChannelLinkTable[static_cast<std::size_t>(j)] = j;
    for (int i = 0; i < 12; ++i) {
        const bool selected = i == SelectedOutputChannel;
        parts_.tiles->SetChannelButtonCheck(i, selected);
        parts_.tiles->SetSelectedLook(i, selected);
    }
}
