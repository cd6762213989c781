#pragma once
// The mix editor's fixed tables: which rows the current input source lets the user edit, the
// levels a speaker position routes by default, and the order in which Tab/Enter/arrows walk the
// sixteen level edits.
#include <array>
#include <cstdint>

constexpr int MixRowCount = 16;
constexpr int MixLevelMax = 100;

using MixLevels = std::array<std::uint8_t, MixRowCount>;

// What a row shows for the current source: the level edit/slider/switch, the indicator with the
// compact slider and value label, or neither (rows 11 and 12 of the dormant layout).
enum class MixRowFace { Editable, ReadOnly, Hidden };

// True when the source (0..5) reorganises the faces; any other source leaves them as they are.
bool MixSourceChangesFaces(int source);
// The face of row (1..16) for the source and model variant; rows outside 1..16 and sources
// outside 0..5 give ReadOnly (the safe face: nothing editable).
MixRowFace MixRowFaceFor(int source, int variant, int row);

// The sixteen default levels of a speaker position type (0..24) for the model variant; a type
// outside 0..24 routes nothing.
MixLevels DefaultMixLevels(int variant, int positionType);

// The level edit ids in row order, and the ring the focus keys walk over them.
extern const std::array<int, MixRowCount> MixRowEditIds;
// The row (1..16) of a level edit id, 0 for any other id.
int MixRowOfEdit(int editId);
// The next/previous level edit in row order, wrapping; 0 for an id that is not a level edit.
int NextMixRowEdit(int editId);
int PreviousMixRowEdit(int editId);

// Variants 2 and 3 use the assignment with AUX on rows 11 and 12; the others keep AUX on 7-10.
constexpr bool MixVariantHasAuxRows(int variant) { return variant == 2 || variant == 3; }

// The tooltip of row (1..16) for its level edit and slider, UTF-8; the Chinese texts are the
// Simplified ones for both Chinese languages. Empty for a row outside 1..16.
const char* MixRowTooltip(int row, int variant, bool chinese);
