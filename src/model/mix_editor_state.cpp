/*
 * Tracks which output channel the mix editor shows and, for each mix row 1..MixRowCount, a saved
 * level that a row toggle restores. Level writes go to the shown output record, clamped to a byte.
 * Record hands out per-row change records stamped with the shown channel, and StoreInImage writes
 * a level through one into a parameter image.
 */
#include "model/mix_editor_state.h"

#include <algorithm>

#include "model/ktv_data.h"
#include "model/mix_row_flow.h"

namespace {
bool IsRow(int row) { return row >= 1 && row <= MixRowCount; }
// Rows are numbered from 1, so row 1 maps to slot 0.
std::size_t Index(int row) { return static_cast<std::size_t>(row - 1); }
}  // namespace

void MixEditorState::Show(int channel)
{
    shown_ = model_.GetOutput(channel);
    // A channel with no output record leaves nothing shown and channel_ at -1.
    channel_ = shown_ ? channel : -1;
}

int MixEditorState::StoredLevel(int row) const
{
    return shown_ && IsRow(row) ? shown_->GetMixLevel(row) : 0;
}

int MixEditorState::Saved(int row) const { return IsRow(row) ? saved_[Index(row)] : 0; }

void MixEditorState::Save(int row, int level)
{
    if (IsRow(row)) saved_[Index(row)] = level;
}

void MixEditorState::Store(int row, int level)
{
    if (!shown_ || !IsRow(row)) return;
    shown_->SetMixLevel(row, static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
}

const MixChangeRecord* MixEditorState::Record(int row)
{
    // An out-of-range row still gets a record, the shared outside_ one, so the result is never
    // null.
    MixChangeRecord& change = IsRow(row) ? changes_[Index(row)] : outside_;
    change.channel = channel_;
    change.row = row;
    return &change;
}

bool MixEditorState::StoreInImage(std::uint8_t* image, const MixChangeRecord* record, int level)
{
    if (!record) return false;
    return StoreMixLevelInImage(image, record->channel, record->row, static_cast<std::uint8_t>(level & 0xFF));
}

int MixEditorState::Toggle(int row, bool isOn, int shownLevel)
{
    if (!IsRow(row)) return 0;
    int& saved = saved_[Index(row)];
    // Off saves the shown level and stores 0; on restores the saved level, or MixLevelMax when
    // none was saved. Example: off at 120 saves 120 and stores 0; on then stores and returns 120.
    if (isOn) {
        saved = shownLevel;
        Store(row, 0);
        return 0;
    }
    if (saved == 0) saved = MixLevelMax;
    Store(row, saved);
    return saved;
}

bool MixEditorState::ApplyDefaultRouting(int channel, int positionType, int variant)
{
    CKTV_OutData* out = model_.GetOutput(channel);
    if (!out) return false;
    const MixLevels levels = DefaultMixLevels(variant, positionType);
    for (int row = 1; row <= MixRowCount; ++row) out->SetMixLevel(row, levels[Index(row)]);
    // The routing is written to any channel, but the saved levels are replaced only for the shown
    // one; the return value says which happened.
    if (out != shown_) return false;
    for (int row = 1; row <= MixRowCount; ++row) saved_[Index(row)] = levels[Index(row)];
    return true;
}
