/*
 * Fixed tables for the mix editor's sixteen rows: which rows a source lets the user edit, the
 * default levels of each speaker position type, the ring of level-edit ids that the focus keys
 * walk, and the row tooltips. MixVariantHasAuxRows chooses between two row assignments throughout,
 * with AUX on rows 11 and 12 for variants 2 and 3 and on rows 7 to 10 otherwise. The face, routing
 * and tooltip functions all branch on that choice, so they agree on which rows are AUX.
 */
#include "model/mix_tables.h"

#include <initializer_list>

namespace {

struct RowRange {
    int first;
    int last;
};

// With the range {0, -1} this is false for every row.
bool InRange(int row, RowRange r) { return row >= r.first && row <= r.last; }

// Sources 0 and 4 share the S/PDIF rows, 2 and 5 the Bluetooth rows.
RowRange EditableRows(int source, bool auxRows)
{
    switch (source) {
    case 0:
    case 4: return {13, 14};
    // Source 1 edits rows 1 to 10 under the AUX-on-11/12 assignment and rows 1 to 8 under the
    // other.
    case 1: return auxRows ? RowRange{1, 10} : RowRange{1, 8};
    case 2:
    case 5: return {15, 16};
    // Source 3 edits only the two AUX rows, or the four AUX rows 7 to 10.
    case 3: return auxRows ? RowRange{11, 12} : RowRange{7, 10};
    // An empty range; MixRowFaceFor turns away sources outside 0..5 before it gets here.
    default: return {0, -1};
    }
}

enum Side { Left, Right, Centre, Sub, None };

struct Position {
    Side side;
    bool rear;
};

Position PositionOf(int t)
{
    // Types 1 to 12 are front positions and 13 to 18 rear ones; type 0 and any type above 24 get
    // None and route nothing.
    if (t >= 1 && t <= 6) return {Left, false};
    if (t >= 7 && t <= 12) return {Right, false};
    if (t >= 13 && t <= 15) return {Left, true};
    if (t >= 16 && t <= 18) return {Right, true};
    if (t >= 19 && t <= 21) return {Centre, false};
    if (t == 22) return {Left, false};
    if (t == 23) return {Right, false};
    if (t == 24) return {Sub, false};
    return {None, false};
}

void SetRows(MixLevels& levels, std::initializer_list<int> rows, std::uint8_t level)
{
    // Rows are 1-based here; every list below names rows within 1..16.
    for (int r : rows) levels[static_cast<std::size_t>(r - 1)] = level;
}

}  // namespace

bool MixSourceChangesFaces(int source) { return source >= 0 && source <= 5; }

MixRowFace MixRowFaceFor(int source, int variant, int row)
{
    if (row < 1 || row > MixRowCount || !MixSourceChangesFaces(source)) return MixRowFace::ReadOnly;
    const bool auxRows = MixVariantHasAuxRows(variant);
    // The editable test comes first. Example, source 1, variant 0: row 5 is Editable, row 11
    // Hidden and row 13 ReadOnly; under variant 2, row 11 is ReadOnly because that assignment
    // hides no row.
    if (InRange(row, EditableRows(source, auxRows))) return MixRowFace::Editable;
    if (!auxRows && (row == 11 || row == 12)) return MixRowFace::Hidden;
    return MixRowFace::ReadOnly;
}

MixLevels DefaultMixLevels(int variant, int positionType)
{
    MixLevels levels{};
    const Position p = PositionOf(positionType);
    // AUX left/right: rows 11/12 in the assignment in use; the dormant one has four AUX rows,
    // front on 7/8 and rear on 9/10.
    const bool auxRows = MixVariantHasAuxRows(variant);
    // Example: type 14 is a rear left position, so variant 0 sets rows 3, 9, 13 and 15 to 100, and
    // variant 2 sets rows 3, 11, 13 and 15.
    const int auxLeft = auxRows ? 11 : (p.rear ? 9 : 7);
    const int auxRight = auxRows ? 12 : (p.rear ? 10 : 8);
    const int auxFrontLeft = auxRows ? 11 : 7;
    const int auxFrontRight = auxRows ? 12 : 8;
    switch (p.side) {
    case Left: SetRows(levels, {p.rear ? 3 : 1, auxLeft, 13, 15}, 100); break;
    case Right: SetRows(levels, {p.rear ? 4 : 2, auxRight, 14, 16}, 100); break;
    // Centre and Sub feed the same eight rows, Centre at half level (50) and Sub at full level
    // (100).
    case Centre: SetRows(levels, {1, 2, auxFrontLeft, auxFrontRight, 13, 14, 15, 16}, 50); break;
    case Sub: SetRows(levels, {1, 2, auxFrontLeft, auxFrontRight, 13, 14, 15, 16}, 100); break;
    case None: break;
    }
    return levels;
}

const std::array<int, MixRowCount> MixRowEditIds{2818, 2820, 2822, 2824, 2826, 2828, 2830, 2832,
                                                 2834, 2836, 2860, 2864, 2868, 2872, 2876, 2880};

int MixRowOfEdit(int editId)
{
    // A linear search that returns the 1-based row, so index i answers row i + 1.
    for (int i = 0; i < MixRowCount; ++i)
        if (MixRowEditIds[static_cast<std::size_t>(i)] == editId) return i + 1;
    return 0;
}

int NextMixRowEdit(int editId)
{
    const int row = MixRowOfEdit(editId);
    if (row == 0) return 0;
    // The row number is also the index of the next id, so row 16 gives index 0 and wraps to the
    // first edit.
    return MixRowEditIds[static_cast<std::size_t>(row % MixRowCount)];
}

int PreviousMixRowEdit(int editId)
{
    const int row = MixRowOfEdit(editId);
    if (row == 0) return 0;
    // Adding 14 before the modulo steps back one row without going negative: row 1 gives index 15,
    // the last edit, and row 5 gives index 3, row 4.
    return MixRowEditIds[static_cast<std::size_t>((row + MixRowCount - 2) % MixRowCount)];
}

const char* MixRowTooltip(int row, int variant, bool chinese)
{
    static const char* const En[16] = {"Hi.Level1", "Hi.Level2", "Hi.Level3", "Hi.Level4", "Hi.Level5", "Hi.Level6",
                                       "Hi.Level7", "Hi.Level8", "Hi.Level9", "Hi.Level10", "AUX1", "AUX2",
                                       "Optical/Coaxial-L", "Optical/Coaxial-R", "Bluetooth-L", "Bluetooth-R"};
    static const char* const Cn[16] = {"高电平1", "高电平2", "高电平3", "高电平4", "高电平5", "高电平6",
                                       "高电平7", "高电平8", "高电平9", "高电平10", "AUX1", "AUX2",
                                       "光纤/同轴左", "光纤/同轴右", "蓝牙左", "蓝牙右"};
    // The dormant assignment names rows 7-12 AUX1..AUX6 in both languages.
    static const char* const Aux[6] = {"AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6"};
    if (row < 1 || row > MixRowCount) return "";
    // Under the AUX-on-7..10 assignment, rows 7 to 12 take the AUX names whatever the language:
    // row 9 gives "AUX3".
    if (!MixVariantHasAuxRows(variant) && row >= 7 && row <= 12) return Aux[row - 7];
    return (chinese ? Cn : En)[row - 1];
}
