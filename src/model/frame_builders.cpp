/*
 * Builds each outgoing device frame from the live parameter image, the preset images, SystemRows
 * and the shared state flags. Every public builder first checks its arguments through FindClassRow
 * and ValidSlot. It then takes a zero-filled item from NewItem, fills the payload and the header
 * fields, and passes both to Finish, which yields null if the frame cannot be completed.
 * Output-class writes also read the link table and the data-lock flags, and may scramble the
 * payload. Read requests all go through ReadRequest and carry only header fields.
 */
#include "model/frame_builders.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"

namespace {

constexpr int EffectRowSize = 96;
constexpr int LockRecordItem = 36;
constexpr int RowLockRecordOffset = LockRecordItem * ItemSize;   // 288: marker, 289: L/R link
constexpr int RowPasswordOffset = RowLockRecordOffset + 2;          // 290..295
constexpr int PasswordLength = 6;
constexpr int PasswordFieldSize = 16;
// The preset-name write copies this many bytes and then writes a zero byte right after them.
constexpr int SystemWritePresetNameLength = 15;

// Indexes the table without a range check, so callers pass only 0..OutputRowCount-1, as
// OutputLinkFlag ensures.
int OutputLinkGroup(int channel) {
    return ChannelLinkTable[static_cast<std::size_t>(channel)].load();
}
// The live data no longer match a stored preset.
void MarkImageChanged() { ImageChangedFlag.store(1); }

// Slot 0 stands for the live image and 1..PresetSlotCount for the preset images; both ends are
// inclusive.
bool ValidSlot(int slot) { return slot >= 0 && slot <= PresetSlotCount; }

// A new item whose frame is `length` bytes, the payload zeroed; null when length cannot be held.
SendItemPtr NewItem(int length) {
    // A length below FrameOverhead has no room for the frame's fixed part. Only the first `length`
    // bytes are zeroed, which is all that Finish later declares as the frame.
    if (length < FrameOverhead || length > CSendData::MaxFrameSize)
        return nullptr;
    auto item = std::make_shared<CSendData>();
    std::memset(item->FrameBuffer(), 0, static_cast<std::size_t>(length));
    return item;
}

SendItemPtr Finish(SendItemPtr item, int length, const FrameFields& fields) {
    // If FinishFrame or SetLength fails, the item is dropped, so a caller never queues a
    // half-built frame.
    if (!FinishFrame(item->FrameBuffer(), length, fields) || !item->SetLength(length))
        return nullptr;
    return item;
}

bool DataLockOn() { return StateFlags[StateDataLockOn].load() != 0; }
bool LockOpened() { return StateFlags[StateLockOpened].load() != 0; }

// Item of a class-4 row that carries the link flag when the channel shares its group.
bool ItemTakesLinkFlag(int item) { return (item >= 0 && item <= 30) || item == 32 || item == 33; }

// A read request: the header names what to read; the eight payload bytes stay zero.
SendItemPtr ReadRequest(int slot, int dataClass, int target, int item) {
    SendItemPtr sendItem = NewItem(FrameItemLength);
    if (!sendItem)
        return nullptr;
    FrameFields f;
    f.command = FrameCmdRead;
    f.slot = static_cast<std::uint8_t>(slot);
    f.dataClass = static_cast<std::uint8_t>(dataClass);
    f.target = static_cast<std::uint8_t>(target);
    f.item = static_cast<std::uint8_t>(item);
    return Finish(std::move(sendItem), FrameItemLength, f);
}

}  // namespace

// A false result leaves `row` untouched. The microphone and effect classes each have a single row,
// so they accept only channel 0.
bool FindClassRow(int dataClass, int channel, ClassRow& row) {
    switch (dataClass) {
    case ClassMic:
        if (channel != 0)
            return false;
        row = {MicRowOffset, MicRowSize};
        return true;
    case ClassEffect:
        if (channel != 0)
            return false;
        row = {EffectOffset, EffectRowSize};
        return true;
    case ClassMusic:
        if (channel < 0 || channel >= InputRowCount)
            return false;
        row = {InputRowStart(channel), InputRowSize};
        return true;
    case ClassOutput:
        if (channel < 0 || channel >= OutputRowCount)
            return false;
        row = {OutputRowStart(channel), OutputRowSize};
        return true;
    default:
        return false;
    }
}

// Scans all output channels for another one with the same group. If channels 0 and 1 both hold
// group 3, channel 0 gets 1; a channel alone in its group, or one out of range, gets 0.
int OutputLinkFlag(int channel) {
    if (channel < 0 || channel >= OutputRowCount)
        return 0;
    const int group = OutputLinkGroup(channel);
    for (int other = 0; other < OutputRowCount; ++other) {
        if (other != channel && OutputLinkGroup(other) == group)
            return 1;
    }
    return 0;
}

SendItemPtr BuildItemWriteFrame(int dataClass, int channel, int item) {
    // The idle poll skips the row check and ignores channel and item; it becomes a read of SysPoll
    // for slot 0.
    if (dataClass == ClassIdlePoll)
        return ReadRequest(0, ClassSystem, SysPoll, 0);
    ClassRow row;
    // The whole item must fit in the row. For the 96-byte effect row with 8-byte items, items
    // 0..11 pass; item 12 needs 104 bytes and is rejected.
    if (!FindClassRow(dataClass, channel, row) || item < 0 || (item + 1) * ItemSize > row.size)
        return nullptr;
    SendItemPtr sendItem = NewItem(FrameItemLength);
    if (!sendItem)
        return nullptr;
    std::uint8_t* payload = sendItem->FrameBuffer() + FrameOffPayload;
    std::memcpy(payload, LiveParameterImage + row.offset + item * ItemSize, ItemSize);

    FrameFields f;
    f.command = FrameCmdWrite;
    f.dataClass = static_cast<std::uint8_t>(dataClass);
    f.target = static_cast<std::uint8_t>(channel);
    f.item = static_cast<std::uint8_t>(item);
    if (dataClass == ClassOutput) {
        if (ItemTakesLinkFlag(item))
            f.linkFlag = static_cast<std::uint8_t>(OutputLinkFlag(channel));
        // Scrambling acts on the payload copy only, so the live image keeps its plain values.
        if (DataLockOn()) {
            // The lock marker and the L/R-link flag of the lock record stay readable.
            const int first = item == LockRecordItem ? 2 : 0;
            for (int i = first; i < ItemSize; ++i)
                payload[i] ^= DataLockMask;
        }
    }
    return Finish(std::move(sendItem), FrameItemLength, f);
}

SendItemPtr BuildBlockWriteFrame(int slot, int dataClass, int channel, bool fromLive) {
    ClassRow row;
    if (!FindClassRow(dataClass, channel, row) || !ValidSlot(slot))
        return nullptr;
    if (!fromLive && slot == 0)
        return nullptr;   // slot 0 has no preset image
    // The frame is the whole row plus the fixed overhead; the 96-byte effect row gives 96 +
    // FrameOverhead.
    const int length = row.size + FrameOverhead;
    SendItemPtr sendItem = NewItem(length);
    if (!sendItem)
        return nullptr;
    std::uint8_t* payload = sendItem->FrameBuffer() + FrameOffPayload;
    const std::uint8_t* image =
        fromLive ? LiveParameterImage : PresetImages + (slot - 1) * ImageSize;
    std::memcpy(payload, image + row.offset, static_cast<std::size_t>(row.size));

    FrameFields f;
    f.command = FrameCmdWrite;
    f.slot = static_cast<std::uint8_t>(slot);
    f.dataClass = static_cast<std::uint8_t>(dataClass);
    f.target = static_cast<std::uint8_t>(channel);
    if (dataClass == ClassOutput)
        f.linkFlag = static_cast<std::uint8_t>(OutputLinkFlag(channel));

    // Only live music and output rows set the changed flag; preset rows and other classes never
    // do.
    if (fromLive && (dataClass == ClassMusic || dataClass == ClassOutput))
        MarkImageChanged();

    if (fromLive && dataClass == ClassOutput) {
        if (DataLockOn()) {
            // The whole row is XORed first and channel 0's lock record is patched afterwards. In
            // the other order the patch would be scrambled too.
            for (int i = 0; i < row.size; ++i)
                payload[i] ^= DataLockMask;
            if (channel == 0) {
                const std::string password = LockPassword.Get();
                // The zeroed 16-byte field pads a short password with zero bytes before masking.
                // The password "1234" sends '1','2','3','4',0,0, each XORed with DataLockMask;
                // characters beyond the sixth are not sent.
                std::uint8_t field[PasswordFieldSize] = {};
                std::memcpy(field, password.data(),
                            std::min<std::size_t>(password.size(), PasswordFieldSize));
                payload[RowLockRecordOffset] = LockedMarker;
                payload[RowLockRecordOffset + 1] ^= DataLockMask;   // back to the plain flag
                for (int i = 0; i < PasswordLength; ++i)
                    payload[RowPasswordOffset + i] = field[i] ^ DataLockMask;
            }
        } else if (LockOpened() && channel == 0) {
            payload[RowLockRecordOffset] = PlainMarker;
        }
    }
    return Finish(std::move(sendItem), length, f);
}

SendItemPtr BuildBlockReadFrame(int slot, int dataClass, int channel, bool intoLive) {
    ClassRow row;
    // Only music and output rows can be read as blocks.
    if ((dataClass != ClassMusic && dataClass != ClassOutput) ||
        !FindClassRow(dataClass, channel, row) || !ValidSlot(slot))
        return nullptr;
    // Reading slot 2 into the live image sends item 0. Slot 0, or any read with intoLive unset,
    // sends BlockReadItem.
    return ReadRequest(slot, dataClass, channel, (intoLive && slot != 0) ? 0 : BlockReadItem);
}

SendItemPtr BuildSystemReadFrame(int item, int slot) {
    // The item must fit the one-byte target field.
    if (item < 0 || item > 255 || !ValidSlot(slot))
        return nullptr;
    return ReadRequest(slot, ClassSystem, item, 0);
}

SendItemPtr BuildSystemWriteFrame(int item, int slot) {
    if (!ValidSlot(slot))
        return nullptr;
    const std::uint8_t* source = nullptr;
    std::uint8_t presetByte = 0;
    // Most system items carry a full SystemRowSize row; the name, current-preset and mode-table
    // cases set their own size below.
    int payloadLength = SystemRowSize;
    switch (item) {
    case SysPresetName:
        payloadLength = PresetNameSize;
        source = slot == 0 ? LiveParameterImage + PresetNameOffset
                           : PresetImages + (slot - 1) * ImageSize + PresetNameOffset;
        break;
    case SysInputRow: source = SystemRows.inputRow; break;
    case SysLevelRow: source = SystemRows.levelRow; break;
    case SysSpeakerTypes1: source = SystemRows.speakerRow1; break;
    case SysSpeakerTypes2: source = SystemRows.speakerRow2; break;
    case SysOptionRow: source = SystemRows.optionRow; break;
    case SysCurrentPreset:
        payloadLength = 1;
        presetByte = SystemRows.currentPreset;
        // The byte is copied into a local so it can be handed on through the same source pointer
        // as the rows.
        source = &presetByte;
        break;
    case SysModeTable:
        payloadLength = ModeTableSize;
        source = SystemRows.modeTable;
        break;
    case SysPresetSelect: source = SystemRows.presetSelect; break;
    // Both of these cases leave source null, so their payload stays as NewItem zeroed it, apart
    // from the echo byte written below.
    case SysSlotEcho: break;      // payload built below
    case SysWifiRestore: break;   // nothing to carry: eight zero bytes
    default: return nullptr;
    }
    const int length = payloadLength + FrameOverhead;
    SendItemPtr sendItem = NewItem(length);
    if (!sendItem)
        return nullptr;
    std::uint8_t* payload = sendItem->FrameBuffer() + FrameOffPayload;
    if (item == SysPresetName) {
        std::memcpy(payload, source, SystemWritePresetNameLength);
        payload[SystemWritePresetNameLength] = 0;
    } else if (item == SysSlotEcho) {
        // The last read slot is truncated to its low 8 bits.
        payload[0] = static_cast<std::uint8_t>(StateFlags[StateLastReadSlot].load());
    } else if (source != nullptr) {
        std::memcpy(payload, source, static_cast<std::size_t>(payloadLength));
    }
    FrameFields f;
    f.command = FrameCmdWrite;
    f.slot = static_cast<std::uint8_t>(slot);
    f.dataClass = ClassSystem;
    f.target = static_cast<std::uint8_t>(item);
    return Finish(std::move(sendItem), length, f);
}
