// The main view's message dispatch, its start-up connect, what it shows of the device's reports
// (the core answers them: core/device_replies.h), level echoes, and the view's system-item sends.
#include <cstring>

#include "controls/bit_button.h"
#include "link/link_state.h"
#include "link/ui/upgrade_dlg.h"
#include "model/default_image.h"
#include "model/effect_data.h"
#include "model/frame_builders.h"
#include "model/input_choice.h"
#include "model/input_source_rules.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/hid_messages.h"
#include "protocol/link_messages.h"
#include "protocol/model_messages.h"
#include "protocol/worker_messages.h"
#include "shell/tuner_view.h"
#include "shell/view_messages.h"
#include "shell/view_state.h"

std::intptr_t CTunerView::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    // The device's reports are answered in the core, which asks this view to show them.
    if (replies_->Handle(msg, wParam, lParam)) return 0;
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    case WM_STARTUP_CONNECT: OnStartupConnect(); break;
    case WM_SYSTEM_BLOCK_RECEIVED: OnSystemBlockReceived(); break;
    case WM_EFFECT_DATA_RECEIVED:
        model_.GetEffect().LoadFromRecord(LiveParameterImage + EffectOffset);
        break;
    case WM_NET_DATA_ARRIVED: break;  // nothing posts it; the network reader feeds itself
    case WM_TRANSFER_PROGRESS:
        parts_.dialogs->SetProgressPos(w);
        break;
    case WM_FIRMWARE_PROGRESS: HandleFirmwareProgress(wParam, lParam); break;
    case WM_HID_DEVICE_CHANGE: link_->usb.OnHidDeviceChangeMessage(); break;
    case WM_CLOSE_USB_HANDLES: link_->usb.OnCloseUsbHandles(); break;
    case WM_PRESET_NAME_CHANGED: parts_.presets->OnPresetNameChanged(); break;
    case WM_DEVICE_ITEM_RESULT: OnDeviceItemResult(l); break;
    case WM_SET_CHANNEL_OUTPUT_ON: parts_.output->SetChannelOutputOn(w, l); break;
    case WM_SELECT_OUTPUT_CHANNEL:
    case WM_MIX_SELECT_CHANNEL: SelectOutputChannel(w); break;
    case WM_SET_CHANNEL_GAIN: SetChannelGain(w, l); break;
    case WM_SET_CHANNEL_POLARITY: parts_.output->SetChannelPolarity(w, l); break;
    case WM_TILE_POSITION_PICKED: OnPositionPicked(w, l); break;
    case WM_APPLY_DEFAULT_ROUTING: ApplyDefaultRouting(w, l); break;
    case WM_MIX_LEVEL_CHANGED: OnMixLevelChanged(reinterpret_cast<const int*>(wParam), l); break;
    case WM_GAIN_CHANGED: OnGainChanged(); break;
    case WM_SHOW_EDITOR_PAGE: ShowEditorPage(w, l); break;
    case WM_REFRESH_OUTPUT_PAGE: SelectPage(2, true); break;
    case WM_LOCK_STATE_CHANGED: OnLockStateChanged(); break;
    case WM_DROPLIST_PICKED: OnDropListPicked(w, l); break;
    case WM_COMMAND: OnCommand(static_cast<unsigned>(wParam & 0xFFFF)); break;
    default: break;
    }
    return 0;
}

// ---- start-up connect

void CTunerView::OnStartupConnect() {
    // Opens the first free amplifier and starts the USB link (queue cleared, marks reset,
    // handshake and version read queued, connected state shown, worker started).
    link_->usb.StartupConnect();
    // Whatever happened: when no USB device answered, the network is searched.
    link_->net.StartPing();
}

void CTunerView::VersionChecked(bool accepted) {
    if (accepted) ModelVariant = 2;
}

void CTunerView::OnRowsReadDone(int slot) { replies_->OnRowsReadDone(slot); }

void CTunerView::ShowFullRead(int) {
    if (StateFlags[StateDataLockOn] == 1) {
        StateFlags[StateLockOverlayShown] = 1;
        Button(1415)->SetCheck(true);
        parts_.output->ShowEditor(false);
        parts_.mix->Widget()->hide();
        parts_.lockOverlay->show();
    } else {
        StateFlags[StateLockOverlayShown] = 0;
        Button(1415)->SetCheck(false);
        const bool mix = Button(2823)->GetCheck();
        parts_.output->ShowEditor(!mix);
        parts_.mix->Widget()->setVisible(mix);
        parts_.lockOverlay->hide();
    }
    RefreshAllPanels();
    AfterImageLoaded();
    ApplyLinkStateFromImage();
    // The current and the second source follow the rows read before the image; bytes outside
    // the sources or the choices read as off.
    CurrentInputSource = InputSourceFromByte(SystemRows.inputRow[0]);
    InputSourceType = SecondSourceFromValue(SystemRows.optionRow[4]);
    SelectInputSource(SystemRows.inputRow[0], 0);
    parts_.presets->ShowPresetName();
}

void CTunerView::AfterFullRead() {
    ApplyStereoMode();
    Button(4700)->SetCheck(SystemRows.optionRow[2] != 0);
    update();
}

void CTunerView::WritePresetsFile() { parts_.presets->WriteAllPresetsFile(); }

void CTunerView::ShowSpeakerRows(int which) {
    InputSourceType = SecondSourceFromValue(SystemRows.optionRow[4]);
    for (int c = which == 0 ? 0 : 8; c < (which == 0 ? 8 : 12); ++c) parts_.tiles->ShowPositionName(c);
    if (lrLinkActive_) {
        lrLinkActive_ = false;
        ApplyLrLinkLock();
    }
}

void CTunerView::ShowInputSource() { SelectInputSource(SystemRows.inputRow[0], 0); }

void CTunerView::RebuildSpeakerPositions(int keepLink) {
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = SpeakerRowByte(c);
    if (RemoveInvalidPositions() | RemoveDuplicatePositions()) {
        for (int c = 0; c < 12; ++c) WriteSpeakerRowByte(c, SpeakerAssignment(c));
        SendSystemItem(SysSpeakerTypes1, 0);
        SendSystemItem(SysSpeakerTypes2, 0);
    }
    ApplyAssignedSpeakerPositions();
    if (keepLink == 0 && lrLinkActive_) {
        lrLinkActive_ = false;
        ApplyLrLinkLock();
    }
}

void CTunerView::OnSystemBlockReceived() {
    if (!DeviceConnected) return;
    // After a pick the first poll reply may answer a poll that was in flight before the pick's
    // write reached the device; only the reply to the poll after it carries the device's source.
    // Taking the older one would show the old source and send it with the next input row.
    if (sourcePicked_ && PollRepliesSeen.load() - sourcePickReply_ >= 2) sourcePicked_ = false;
    if (!sourcePicked_ && SystemRows.inputRow[0] != PollStatusBlock[0]) {
        SystemRows.inputRow[0] = static_cast<std::uint8_t>(PollStatusBlock[0]);
        SelectInputSource(SystemRows.inputRow[0], 0);
    }
    if (StateFlags[StateEchoHold]) return;
    bool same = SystemRows.levelRow[6] == PollStatusBlock[14];
    for (int i = 2; i <= 7; ++i) same = same && SystemRows.inputRow[i] == PollStatusBlock[i];
    if (same) return;
    for (int i = 2; i <= 7; ++i) SystemRows.inputRow[i] = static_cast<std::uint8_t>(PollStatusBlock[i]);
    SystemRows.levelRow[6] = static_cast<std::uint8_t>(PollStatusBlock[14]);
    RefreshGainPanel();
}

// ---- sends

void CTunerView::SendSystemItem(int item, int argument) {
    // Connected check, SendLock and, for the WIFI restore, the long wait (read from the frame
    // itself, so the item can never go out without it), the busy mark and the progress window.
    link_->transfers.SendSystemItem(item, argument);
}

void CTunerView::ApplySpeakerPositionChange(int channel, int mode) {
    std::lock_guard lock(SendLock);
    if (mode == 0) {
        if (CKTV_OutData* out = model_.GetOutput(channel)) out->ApplySpeakerType(SpeakerAssignment(channel));
        if (DeviceConnected) {
            SendSystemItem(SysSpeakerTypes1, 0);
            SendSystemItem(SysSpeakerTypes2, 0);
        }
    } else if (mode == 1 && DeviceConnected) {
        MuteMasterDuringTransfer(0);
        SendSystemItem(SysSpeakerTypes1, 0);
        SendSystemItem(SysSpeakerTypes2, 0);
        for (int c = 0; c < 12; ++c)
            if (CKTV_OutData* out = model_.GetOutput(c))
                if (SendItemPtr frame = out->SendCrossoverFinal()) link_->command.PushSendItem(std::move(frame));
        MuteMasterDuringTransfer(1);
    }
}

void CTunerView::SendPresetNameAndClearCurrent(int slot) {
    if (!DeviceConnected) return;
    std::lock_guard lock(SendLock);
    SendSystemItem(SysPresetName, slot);
    SystemRows.currentPreset = 0;
    SendSystemItem(SysCurrentPreset, 0);
}

void CTunerView::StartEchoHold() {
    StateFlags[StateEchoHold] = 1;
    timers_.SetTimer(EchoHoldTimer, EchoHoldMs);
}

void CTunerView::RequestSystemRow5(int on) { StateFlags[StateRequestLevelRow] = on ? DeviceConnected.load() : 0; }
void CTunerView::RequestSystemRow2(int on) { StateFlags[StateRequestInputRow] = on ? DeviceConnected.load() : 0; }

void CTunerView::QueueSystemItem98() { parts_.presets->QueueSystemItem98(); }

void CTunerView::SelectModeButton(int mode, int store) {
    std::uint8_t& stored = SystemRows.modeTable[96];
    if (store) {
        if (mode == stored) return;
        if (CBitButton* b = Button(2066 + stored)) b->SetCheck(false);
        stored = static_cast<std::uint8_t>(mode);
    } else if (stored <= 3) {
        if (CBitButton* b = Button(2066 + stored)) b->SetCheck(false);
    }
}

std::string CTunerView::VersionCompatibilityText(int d, bool chinese) {
    constexpr int s = 1;
    const std::string sv = std::to_string(s), dv = std::to_string(d);
    if (d < s)
        return chinese ? "设备版本比PC软件版本号低，只有版本号为“MPUV-MV" + sv + ".01到MPUV-MV" + sv +
                             ".99”之间的设备才能和该版本的PC软件连接。"
                       : " If device version is lower than the software version, only the device at version, MPUV-MV" +
                             sv + ".01 to MPUV-MV" + sv + ".99, can be connected with this software.";
    if (s < d)
        return chinese ? "PC软件版本比设备版本号低，只有版本号为“PPUV-MV" + dv + ".01到PPUV-MV" + dv +
                             ".99”之间的PC软件才能和该版本的设备连接。"
                       : " If software version is lower than the device version, only the software at version, PPUV-MV" +
                             dv + ".01 to PPUV-MV" + dv + ".99, can be connected with this device.";
    return {};
}
