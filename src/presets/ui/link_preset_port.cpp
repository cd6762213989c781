/*
 * Forwards the preset side's link operations to ParameterTransfers and the command queue, reading
 * the connection state from the shared DeviceConnected flag. Most calls pass straight through; the
 * preset-name send checks the connection and holds SendLock across both writes and the
 * current-preset reset.
 */
#include "presets/ui/link_preset_port.h"

#include <mutex>

#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/parameter_transfers.h"
#include "model/frame_builders.h"
#include "model/shared_state.h"
#include "model/system_rows.h"

// The global flag is qualified with :: because this member has the same name.
bool LinkPresetPort::DeviceConnected() const { return ::DeviceConnected.load() != 0; }

void LinkPresetPort::ReadLiveImage(int slot) { transfers_.ReadLiveImage(slot); }

void LinkPresetPort::SendLiveImage(int slot, bool store) { transfers_.SendLiveImage(slot, store); }

void LinkPresetPort::SendAllPresets() { transfers_.SendAllPresets(); }

void LinkPresetPort::ReadAllPresets() { transfers_.ReadAllPresets(); }

void LinkPresetPort::SendSystemItem(int item, int slot) { transfers_.SendSystemItem(item, slot); }

void LinkPresetPort::SendPresetNameAndClearCurrent(int slot)
{
    // Without a connection nothing is sent and currentPreset keeps its value.
    if (!DeviceConnected()) return;
    // Held across both sends and the reset, so no other holder of SendLock runs between them.
    std::lock_guard lock(SendLock);
    transfers_.SendSystemItem(SysPresetName, slot);
    SystemRows.currentPreset = 0;
    transfers_.SendSystemItem(SysCurrentPreset, 0);
}

void LinkPresetPort::AppendSystemWrite(int item, int slot)
{
    // The queue's append takes SendLock itself.
    if (SendItemPtr frame = BuildSystemWriteFrame(item, slot)) command_.PushSendItem(std::move(frame));
}
