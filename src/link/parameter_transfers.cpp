/*
 * Builds and queues the frame groups for whole-image and whole-row transfers. A sender checks
 * DeviceConnected, resets counter_ where a new progress range starts, and takes SendLock when its
 * group must stay contiguous in the queue. Row writes to the live data are bracketed by the
 * current link host's master mute. Queue numbers the counted frames from counter_, and the sender
 * then sets the progress range to 0..counter_ and shows the progress window.
 */
#include "link/parameter_transfers.h"

#include <mutex>
#include <string>

#include "link/ktv_command.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "protocol/view_port.h"

namespace {

constexpr int ProgressBatch = 1;      // the progress window disables the main window
constexpr int WiFiRestoreItem = 65;
constexpr int PresetSlots = 6;

std::string Localised(const char* english, const char* chinese)
{
    // LanguageFlag 0 gives the English literal; any other value looks up the Chinese key through
    // UiText.
    return LanguageFlag == 0 ? std::string(english) : UiText(chinese);
}

// Slot 0 is the live image and 1..6 are the machine presets, so seven values pass.
bool ValidSlot(int slot) { return slot >= 0 && slot <= PresetSlots; }

}  // namespace

std::string LinkFailureText(int linkType)
{
    // Any type other than USB or network, including no link, gives the not-connected text.
    switch (linkType) {
    case LinkUsb:
        return Localised(UsbFailTextEn, UsbFailTextCn);
    case LinkNetwork:
        return Localised(WifiFailTextEn, WifiFailTextCn);
    default:
        return Localised(NotConnectedTextEn, NotConnectedTextCn);
    }
}

ParameterTransfers::ParameterTransfers(CKTVCommand& command, CKTV_Data& model) : command_(command), model_(model) {}

void ParameterTransfers::Queue(SendItemPtr item, bool counted, bool advance)
{
    // A null item from a failed builder is dropped without taking a number, so the numbers of the
    // frames after it do not leave a gap.
    if (!item) return;
    if (counted) {
        // With counter_ 0 and three counted items, the last queued with advance false, the numbers
        // are 0, 1 and 2 and counter_ ends at 2. The range becomes 0..2, and the last reply
        // reaches its end.
        item->SetProgressNumber(counter_);
        if (advance) ++counter_;
    }
    command_.PushSendItem(std::move(item));
}

void ParameterTransfers::QueueRowReads(int slot, bool intoLive, bool lastBatch)
{
    for (int ch = 0; ch < InputRowCount; ++ch) Queue(BuildBlockReadFrame(slot, ClassMusic, ch, intoLive), true);
    for (int ch = 0; ch < OutputRowCount; ++ch) {
        SendItemPtr item = BuildBlockReadFrame(slot, ClassOutput, ch, intoLive);
        // Only the final output row of the final batch stops the counter. In ReadAllPresets the
        // earlier slots advance past their last row, so numbering runs on across all six slots.
        const bool last = lastBatch && ch == OutputRowCount - 1;
        if (item && last) item->SetLastOfReadBatch(true);
        Queue(std::move(item), true, !last);
    }
}

void ParameterTransfers::QueueRowWrites(int slot, bool fromLive, bool lastBatch)
{
    for (int ch = 0; ch < InputRowCount; ++ch) Queue(BuildBlockWriteFrame(slot, ClassMusic, ch, fromLive), true);
    for (int ch = 0; ch < OutputRowCount; ++ch) {
        SendItemPtr item = BuildBlockWriteFrame(slot, ClassOutput, ch, fromLive);
        const bool last = lastBatch && ch == OutputRowCount - 1;
        if (item && last) item->SetLastOfWriteBatch(true);
        Queue(std::move(item), true, !last);
    }
}

void ParameterTransfers::QueuePresetSelect(int begin, int slot)
{
    // The whole select row is cleared first. Byte 0 is 1 before a slot's writes and 0 after them,
    // and byte 1 is the slot; the frame is never counted.
    for (auto& b : SystemRows.presetSelect) b = 0;
    SystemRows.presetSelect[0] = static_cast<std::uint8_t>(begin);
    SystemRows.presetSelect[1] = static_cast<std::uint8_t>(slot);
    Queue(BuildSystemWriteFrame(SysPresetSelect, 0), false);
}

void ParameterTransfers::QueueStartupReads(int flag)
{
    if (flag == 0) {
        // The pending flag is set before the reads are queued, so it is already set whenever their
        // replies can arrive.
        StateFlags[StateHandshakePending] = 1;
        Queue(BuildSystemReadFrame(SysHandshake, 0), false);
        Queue(BuildSystemReadFrame(SysVersion, 0), false);
        return;
    }
    for (int slot = 1; slot <= PresetSlots; ++slot) Queue(BuildSystemReadFrame(SysPresetName, slot), true);
    // Stops at the first SysVersion entry: the version is read only by the flag-0 call.
    for (int item : StartupReadList) {
        if (item == SysVersion) break;
        Queue(BuildSystemReadFrame(item, 0), true);
    }
    Queue(BuildSystemReadFrame(SysOptionRow, 0), true);
}

void ParameterTransfers::ReadLiveImage(int slot)
{
    // SyncedFlag is cleared even when the read is then refused for no connection or a bad slot.
    SyncedFlag = 0;
    if (!DeviceConnected) {
        ShowLinkFailure();
        return;
    }
    if (!ValidSlot(slot)) return;
    LinkHost& host = CurrentLinkHost();
    ImageChangedFlag = 0;
    SystemRows.currentPreset = static_cast<std::uint8_t>(slot);

    // For slot 0 no lock is held over the group and counter_ is not reset, so numbering continues
    // from its current value.
    std::unique_lock lock(SendLock, std::defer_lock);
    if (slot != 0) {
        lock.lock();
        counter_ = 0;
        host.MuteMasterDuringTransfer(0);
    }
    // intoLive true sends the replies into the live data, and lastBatch marks the last output row
    // as the end of the batch.
    QueueRowReads(slot, true, true);
    ResetTransferProgress(false);
    TransferBusy = 1;
    if (slot != 0) {
        Queue(BuildSystemWriteFrame(SysPresetName, 0), true);
        host.MuteMasterDuringTransfer(1);
        lock.unlock();
    }
    // The progress window is shown only after SendLock is released.
    host.ShowProgress(ProgressBatch);
}

void ParameterTransfers::ReadAllPresets()
{
    if (!DeviceConnected) {
        ShowLinkFailure();
        return;
    }
    LinkHost& host = CurrentLinkHost();
    // If the user declines the file choice, nothing is queued and counter_ is left as it was.
    if (!host.ChooseAllPresetsFile()) return;
    std::lock_guard lock(SendLock);
    counter_ = 0;
    // intoLive false keeps the replies in the preset images, and only slot 6 closes the batch.
    for (int slot = 1; slot <= PresetSlots; ++slot) QueueRowReads(slot, false, slot == PresetSlots);
    ResetTransferProgress(true);
    TransferBusy = 1;
    host.ShowProgress(ProgressBatch);
}

void ParameterTransfers::SendLiveImage(int slot, bool storeFirst)
{
    if (!DeviceConnected) {
        // Writing the live data while offline returns silently; only a preset write reports the
        // failure.
        if (slot != 0) ShowLinkFailure();
        return;
    }
    if (!ValidSlot(slot)) return;
    LinkHost& host = CurrentLinkHost();
    counter_ = 0;
    std::unique_lock lock(SendLock, std::defer_lock);
    if (slot != 0) lock.lock();

    // With storeFirst the model is stored into the image and the master is not muted; otherwise
    // the writes are bracketed by the mute.
    if (storeFirst) model_.StoreToImage();
    else host.MuteMasterDuringTransfer(0);

    SystemRows.currentPreset = static_cast<std::uint8_t>(slot);
    // Order on the wire: open the slot's select, the name and the two speaker-type rows, with
    // storeFirst the current name and preset, the rows, then close the select.
    QueuePresetSelect(1, slot);
    Queue(BuildSystemWriteFrame(SysPresetName, slot), true);
    Queue(BuildSystemWriteFrame(SysSpeakerTypes1, 0), false);
    Queue(BuildSystemWriteFrame(SysSpeakerTypes2, 0), false);
    if (storeFirst) {
        Queue(BuildSystemWriteFrame(SysPresetName, 0), true);
        Queue(BuildSystemWriteFrame(SysCurrentPreset, 0), true);
    }
    QueueRowWrites(slot, true, true);
    QueuePresetSelect(0, slot);
    if (!storeFirst) host.MuteMasterDuringTransfer(1);

    ImageChangedFlag = 0;
    ResetTransferProgress(true);
    TransferBusy = 1;
    host.ShowProgress(ProgressBatch);
}

void ParameterTransfers::SendAllPresets()
{
    if (!DeviceConnected) return;
    LinkHost& host = CurrentLinkHost();
    counter_ = 0;
    // The master byte is taken before the mute. It is put back directly and written with the level
    // row at the end, instead of through the restoring mute call.
    const std::uint8_t master = SystemRows.levelRow[6];
    host.MuteMasterDuringTransfer(0);

    QueuePresetSelect(1, 0);
    Queue(BuildSystemWriteFrame(SysSpeakerTypes1, 0), false);
    Queue(BuildSystemWriteFrame(SysSpeakerTypes2, 0), false);
    Queue(BuildSystemWriteFrame(SysOptionRow, 0), false);
    QueueRowWrites(0, true, false);
    for (int slot = 1; slot <= PresetSlots; ++slot) {
        // Each pass closes the previous slot's select and opens the next: slot 1 closes 0 and
        // opens 1, and the line after the loop closes 6.
        QueuePresetSelect(0, slot - 1);
        QueuePresetSelect(1, slot);
        Queue(BuildSystemWriteFrame(SysPresetName, slot), true);
        QueueRowWrites(slot, false, slot == PresetSlots);
    }
    QueuePresetSelect(0, PresetSlots);

    SystemRows.levelRow[6] = master;
    Queue(BuildSystemWriteFrame(SysInputRow, 0), false);
    Queue(BuildSystemWriteFrame(SysLevelRow, 0), false);

    ImageChangedFlag = 0;
    ResetTransferProgress(true);
    TransferBusy = 1;
    host.ShowProgress(ProgressBatch);
}

void ParameterTransfers::SendInputRow(int input)
{
    if (!DeviceConnected) return;
    CMusic_InData* record = model_.GetMusicInput(input);
    if (!record) return;
    LinkHost& host = CurrentLinkHost();
    std::lock_guard lock(SendLock);
    host.MuteMasterDuringTransfer(0);
    // The row goes out with the input switched off, so that it is never heard half-written.
    const int on = record->GetOn();
    // The input is switched off in the basic item and only then is the whole row written, so the
    // device never plays it part-way.
    record->SetOn(0);
    record->SetBasicDirty(0);
    Queue(record->StoreBasicItem(true), false);
    record->StoreToImage();
    Queue(BuildBlockWriteFrame(0, ClassMusic, input, true), false);
    // The saved on value is queued again, so the device ends with the new row and the input's own
    // on state.
    record->SetOn(on);
    record->SetBasicDirty(0);
    Queue(record->StoreBasicItem(true), false);
    host.MuteMasterDuringTransfer(1);
}

void ParameterTransfers::SendRow(int output)
{
    CKTV_OutData* record = model_.GetOutput(output);
    if (!record) return;
    // Output rows get no off step: the basic item is written before and after the block unchanged.
    Queue(record->StoreBasicItem(true), false);
    record->StoreToImage();
    Queue(BuildBlockWriteFrame(0, ClassOutput, output, true), false);
    Queue(record->StoreBasicItem(true), false);
}

void ParameterTransfers::SendOutputRow(int output)
{
    if (!DeviceConnected) return;
    std::lock_guard lock(SendLock);
    SendRow(output);
}

void ParameterTransfers::QueueOutputRow(int output)
{
    if (!DeviceConnected) return;
    // The caller holds SendLock or keeps the group together in its own way; only the connection is
    // checked here.
    SendRow(output);
}

void ParameterTransfers::SendSystemItem(int item, int slot)
{
    if (!DeviceConnected) return;
    std::lock_guard lock(SendLock);
    SendItemPtr frame = BuildSystemWriteFrame(item, slot);
    if (!frame) return;
    Queue(std::move(frame), false);
    // The restore frame is queued before the busy flag and the factory-mode progress window are
    // set.
    if (item == WiFiRestoreItem) {
        TransferBusy = 1;
        LinkHost& host = CurrentLinkHost();
        host.SetProgressFactoryMode();
        host.ShowProgress(ProgressBatch);
    }
}

void ParameterTransfers::ResetTransferProgress(bool viewBar) { CurrentLinkHost().ResetTransferProgress(counter_, viewBar); }

void ParameterTransfers::ShowLinkFailure() { MainViewPort().ShowNotice(LinkFailureText(LinkType), 2000); }

void ParameterTransfers::ShowUsbFailure()
{
    // While FirmwareMode is set, a lost USB device is expected and no notice is shown.
    if (FirmwareMode) return;
    MainViewPort().ShowNotice(LinkFailureText(LinkUsb), 2000);
}
