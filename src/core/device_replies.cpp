#include "core/device_replies.h"

#include <cstring>
#include <mutex>

#include "link/connection.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/parameter_transfers.h"
#include "model/frame_builders.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "presets/data_lock.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"

namespace {
// A device is ours when its version text begins with these six characters.
constexpr char ExpectedVersionPrefix[] = "VURI-B";
}  // namespace

DeviceReplies::DeviceReplies(DeviceReplyHost& host, ConnectionManager& conn, CKTVCommand& command,
                             ParameterTransfers& transfers, CKTV_Data& model)
    : host_(host), conn_(conn), command_(command), transfers_(transfers), model_(model)
{
}

bool DeviceReplies::Handle(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    case WM_VERSION_RECEIVED:
        // The answer of a link closed since it was posted (LINK pressed while it was on its way)
        // decides nothing: the link it would accept or refuse is gone, and a refusal would
        // connect again.
        if (DeviceConnected) host_.VersionChecked(CheckVersion());
        return true;
    case WM_ROWS_READ_DONE: OnRowsReadDone(w); return true;
    case WM_PRESETS_READ_DONE: OnPresetsReadDone(); return true;
    case WM_SYSTEM_ROWS_CHANGED: OnSystemRowsChanged(w); return true;
    case WM_TRANSFER_STEP: conn_.OnTransferStep(); return true;
    case WM_LINK_FAILED: conn_.OnLinkFailed(l); return true;
    case WM_FIRMWARE_UPDATE_DONE: conn_.OnFirmwareUpdateDone(l); return true;
    case WM_NET_REACHABLE: conn_.OnNetReachable(); return true;
    case WM_NET_CONNECTED: conn_.OnNetConnected(); return true;
    case WM_NET_CONNECT_DONE: conn_.OnNetConnectDone(wParam, lParam); return true;
    case WM_RECONNECT_RETRY: conn_.OnReconnectRetry(); return true;
    default: return false;
    }
}

bool DeviceReplies::CheckVersion()
{
    if (std::memcmp(SystemRows.versionText, ExpectedVersionPrefix, 6) != 0) {
        conn_.ToggleConnection();
        command_.ClearSendQueue();
        std::memset(SystemRows.versionText, ' ', VersionTextSize);
        return false;
    }
    {
        std::lock_guard lock(SendLock);
        transfers_.QueueStartupReads(1);
        transfers_.ReadLiveImage(0);
    }
    SyncedFlag = 1;
    return true;
}

void DeviceReplies::OnRowsReadDone(int slot)
{
    StateFlags[StateLastReadSlot] = slot;
    // A locked image comes back scrambled as it was sent; unscrambling marks it locked.
    UnscrambleLockedImage(LiveParameterImage);
    model_.LoadFromImage(LiveParameterImage, slot);
    ImageChangedFlag = 0;
    host_.ShowFullRead(slot);
    SyncedFlag = 1;
    TransferBusy = 0;
    ChannelStateRecord::Reset();
    host_.AfterFullRead();
}

void DeviceReplies::OnPresetsReadDone()
{
    host_.WritePresetsFile();
    TransferBusy = 0;
}

void DeviceReplies::OnSystemRowsChanged(int which)
{
    SystemRows.levelRow[4] = 0;
    InitSpeakerPositions();
    const int count = which == 0 ? 8 : 12;
    for (int c = 0; c < count; ++c) SpeakerAssignment(c) = SpeakerRowByte(c);
    // Two channels on one position, or a position the channel cannot take: the device is told the
    // corrected row.
    if (RemoveInvalidPositions() | RemoveDuplicatePositions()) {
        for (int c = 0; c < count; ++c) WriteSpeakerRowByte(c, SpeakerAssignment(c));
        transfers_.SendSystemItem(which == 0 ? SysSpeakerTypes1 : SysSpeakerTypes2, 0);
    }
    for (int c = 0; c < 12; ++c)
        if (CKTV_OutData* out = model_.GetOutput(c)) out->SetSpeakerType(SpeakerAssignment(c));
    ApplyAssignedSpeakerPositions();
    host_.ShowSpeakerRows(which);
    CurrentInputSource = InputSourceFromByte(SystemRows.inputRow[0]);
    host_.ShowInputSource();
    // The live preset's name goes out again after the speaker rows.
    if (DeviceConnected) {
        std::lock_guard lock(SendLock);
        if (SendItemPtr frame = BuildSystemWriteFrame(SysPresetName, 0)) command_.PushSendItem(std::move(frame));
    }
}
