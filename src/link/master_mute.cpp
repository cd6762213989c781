/*
 * Mutes the level row's master byte before a transfer and restores the remembered byte afterwards,
 * queuing the level row's write whenever a device is connected.
 */
#include "link/master_mute.h"

#include "link/ktv_command.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/system_rows.h"
#include "protocol/device_frame.h"

void MasterMute::Apply(int restore, CKTVCommand& command)
{
    if (restore == 0) {
        saved_ = SystemRows.levelRow[6];
        SystemRows.levelRow[6] = 0;
    } else {
        SystemRows.levelRow[6] = saved_;
    }
    if (DeviceConnected)
        if (SendItemPtr frame = BuildSystemWriteFrame(SysLevelRow, 0)) command.PushSendItem(std::move(frame));
}
