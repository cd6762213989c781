/*
 * Moves preset data between the program's globals and a PresetFileData: Take copies the live
 * image, optionally the preset images, the system rows and the lock state into the copy; Put
 * stores back only the parts a reader reports, under the model lock; PutLockRecord copies just the
 * lock record back.
 */
#include <cstring>
#include <mutex>

#include "model/system_rows.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/model_lock.h"
#include "presets/file_scramble.h"
#include "presets/preset_data.h"
#include "presets/preset_state.h"

namespace {

template <std::size_t N>
void CopyIn(std::array<std::uint8_t, N>& to, const std::uint8_t* from)
{
    std::memcpy(to.data(), from, N);
}

template <std::size_t N>
void CopyOut(std::uint8_t* to, const std::array<std::uint8_t, N>& from)
{
    std::memcpy(to, from.data(), N);
}

// The name and the input and output rows of an image: everything a group of a file carries. The
// effect and microphone rows in between are never touched.
void PutGroup(std::uint8_t* image, const std::uint8_t* from)
{
    std::memcpy(image + PresetNameOffset, from + PresetNameOffset, PresetNameSize);
    // One copy from the input rows' start to the image end carries the input and output rows
    // together.
    std::memcpy(image + InputRowOffset, from + InputRowOffset, ImageSize - InputRowOffset);
}

}  // namespace

void ProgramPresetData::Take(PresetFileData& data, bool withPresets)
{
    std::memcpy(data.live.data(), LiveParameterImage, ImageSize);
    // Without withPresets the copy's preset images keep whatever they held.
    if (withPresets) std::memcpy(data.presets.data(), PresetImages, sizeof PresetImages);
    PresetSystemTables& t = data.tables;
    // The device's current preset fills byte 0 and the kept tail bytes 1..7, rebuilding the
    // eight-byte row a file carries.
    t.currentPresetRow[0] = SystemRows.currentPreset;
    std::memcpy(t.currentPresetRow.data() + 1, CurrentPresetRowTail.data(), CurrentPresetRowTail.size());
    CopyIn(t.inputRow, SystemRows.inputRow);
    CopyIn(t.levelRow, SystemRows.levelRow);
    CopyIn(t.speakerRow1, SystemRows.speakerRow1);
    CopyIn(t.speakerRow2, SystemRows.speakerRow2);
    CopyIn(t.optionRow, SystemRows.optionRow);
    CopyIn(t.modeTable, SystemRows.modeTable);
    // The lock state tells the writers whether the output rows must travel XORed.
    data.lockOn = StateFlags[StateDataLockOn].load();
    data.lockPassword = LockPassword.Get();
}

void ProgramPresetData::Put(const PresetFileData& data, unsigned parts)
{
    // A whole-row store must not interleave with the change scan packing items into the image.
    std::lock_guard hold(ModelLock());
    const PresetSystemTables& t = data.tables;
    if (parts & PresetPart::CurrentPresetRow) {
        SystemRows.currentPreset = t.currentPresetRow[0];
        std::memcpy(CurrentPresetRowTail.data(), t.currentPresetRow.data() + 1, CurrentPresetRowTail.size());
    }
    if (parts & PresetPart::InputRow) CopyOut(SystemRows.inputRow, t.inputRow);
    if (parts & PresetPart::LevelRow) CopyOut(SystemRows.levelRow, t.levelRow);
    if (parts & PresetPart::SpeakerRows) {
        CopyOut(SystemRows.speakerRow1, t.speakerRow1);
        CopyOut(SystemRows.speakerRow2, t.speakerRow2);
    }
    if (parts & PresetPart::OptionRow) CopyOut(SystemRows.optionRow, t.optionRow);
    if (parts & PresetPart::ModeTable) CopyOut(SystemRows.modeTable, t.modeTable);
    if (parts & PresetPart::LiveGroup) {
        PutGroup(LiveParameterImage, data.live.data());
        // The lock flag follows only with the live group, so a read without it leaves the flag as
        // it is.
        StateFlags[StateDataLockOn] = data.lockOn;
    }
    // Slot n's image starts (n - 1) * ImageSize into PresetImages, e.g. slot 3 at 2 * ImageSize.
    for (int slot = 1; slot <= PresetSlotCount; ++slot)
        if (parts & PresetPart::PresetGroup(slot))
            PutGroup(PresetImages + static_cast<std::size_t>(slot - 1) * ImageSize, data.Preset(slot));
}

void ProgramPresetData::PutLockRecord(const PresetFileData& data)
{
    std::lock_guard hold(ModelLock());
    // The two-byte lock marker and LockPasswordLength bytes after it, nothing else of the image.
    std::memcpy(LiveParameterImage + LockMarkerOffset, data.live.data() + LockMarkerOffset, 2 + LockPasswordLength);
}
