#pragma once
// The mix editor's own state beside its controls: the output channel whose record the rows show
// and write, the sixteen saved levels (what a row's switch restores) and the change record the
// row messages carry. The image byte and the tile mark of a change follow the channel the rows
// show, so an edit can never write one channel's record and another channel's image byte.
#include <array>
#include <cstdint>

#include "model/mix_tables.h"

class CKTV_Data;
class CKTV_OutData;

// (output channel, row) of the last row change; its address travels with the row messages.
struct MixChangeRecord {
    std::int32_t channel = 0;
    std::int32_t row = 0;
};

class MixEditorState {
public:
    explicit MixEditorState(CKTV_Data& model) : model_(model) {}

    // Takes channel's record as the shown one (null for a channel outside 0..11: the rows then
    // edit nothing).
    void Show(int channel);
    int ShownChannel() const { return channel_; }
    CKTV_OutData* Shown() const { return shown_; }
    // The stored level of row (0..255 as the record holds it), 0 without a record or row.
    int StoredLevel(int row) const;

    int Saved(int row) const;
    void Save(int row, int level);

    // Writes level into the shown record (the setter marks the half for the device when it
    // changed). Nothing without a record or for a row outside 1..16.
    void Store(int row, int level);

    // The change record for row, naming the shown channel; its address goes with the messages.
    // Each row has its own record, so a change of another row made before the messages of this
    // one are handled cannot send this row's level to the other row's image byte or tile mark.
    const MixChangeRecord* Record(int row);
    // The level byte of a reported change into the image; false when the record names no row
    // or channel (nothing written).
    static bool StoreInImage(std::uint8_t* image, const MixChangeRecord* record, int level);

    // The row switch: on -> saves the level the row shows and stores 0; off -> restores the
    // saved level (0 becomes 100). Returns the row's new level.
    int Toggle(int row, bool isOn, int shownLevel);

    // Default routing of position type for channel: the sixteen levels into that channel's record.
    // True when channel is the shown one (then the saved levels follow as well).
    bool ApplyDefaultRouting(int channel, int positionType, int variant);

private:
    CKTV_Data& model_;
    CKTV_OutData* shown_ = nullptr;
    int channel_ = -1;
    std::array<int, MixRowCount> saved_{};
    std::array<MixChangeRecord, MixRowCount> changes_{};
    MixChangeRecord outside_;  // a row outside 1..16: names no row, stores nothing
};
