/*
 * Answers the level-and-delay page's rule questions by looking them up in constant tables. The
 * tables are a focus order built once at start-up, two per-position arrays that place speaker
 * positions on the diagram, and a toggle table that ties each link toggle to its group, kind and
 * image. The group accessors map a DiagramGroup onto fields of SpeakerGroupTable. Bitmap ids are
 * computed as a language base plus fixed offsets. Nothing is shared between calls but the constant
 * tables.
 */
#include "model/level_delay_rules.h"

#include <algorithm>

#include "model/speaker_positions.h"

// The counts 1 + 6 + 15 + 8 make exactly LevelFocusCount (30): master edit, input edits
// 3000..3005, delay edits 6000..6014, output edits 3030..3037.
const std::array<int, LevelFocusCount> LevelFocusOrder = [] {
    std::array<int, LevelFocusCount> order{};
    std::size_t i = 0;
    order[i++] = LevelMasterEdit;
    for (int k = 0; k < 6; ++k) order[i++] = 3000 + k;
    for (int k = 0; k < 15; ++k) order[i++] = 6000 + k;
    for (int k = 0; k < 8; ++k) order[i++] = 3030 + k;
    return order;
}();

namespace {
// Icons by position 1..24, and the delay edit of each position's place.
constexpr std::array<int, 25> IconOfPosition{0,    6040, 6041, 6042, 6043, 6044, 6045, 6046, 6047,
                                             6048, 6049, 6050, 6051, 6055, 6056, 6057, 6058, 6059,
                                             6060, 6052, 6053, 6054, 6061, 6062, 6063};
// Index 0 is unused (-1), and several positions share one delay edit: for example, positions 2, 4,
// 5 and 6 all map to edit 1. In IconOfPosition, positions 13..18 take icons 6055..6060 and
// positions 19..21 take 6052..6054.
constexpr std::array<int, 25> EditOfPosition{-1, 0, 1, 2, 1, 1, 1, 3, 4, 5, 4, 4, 4,
                                             8,  9, 9, 10, 11, 11, 6, 7, 7, 12, 13, 14};
}  // namespace

int LevelFocusStep(int id, int direction, const std::function<bool(int)>& visible) {
    // With no visible function, only the master edit counts as shown.
    auto shown = [&](int i) {
        const int c = LevelFocusOrder[static_cast<std::size_t>(i)];
        return c == LevelMasterEdit || (visible && visible(c));
    };
    const auto found = std::find(LevelFocusOrder.begin(), LevelFocusOrder.end(), id);
    // at is -1 when id is not in the order.
    const int at = found == LevelFocusOrder.end() ? -1 : static_cast<int>(found - LevelFocusOrder.begin());
    if (direction == FocusLeft) {
        // Because the master edit at index 0 is always shown, a backward search from any at > 0
        // stops at the master edit at the latest.
        if (at > 0)
            for (int i = at - 1; i >= 0; --i)
                if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        for (int i = LevelFocusCount - 1; i >= 0; --i)
            if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        return LevelMasterEdit;
    }
    if (direction == FocusRight) {
        // std::max(at, 0) makes an unknown id start at index 1, just as from the master edit. For
        // example, from 6014 (index 21) with no output edit visible, the result is the master
        // edit.
        for (int i = std::max(at, 0) + 1; i < LevelFocusCount; ++i)
            if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        return LevelMasterEdit;
    }
    return id;
}

DiagramPlace DiagramPlaceOf(int p) {
    // Outside 1..24 the default place {-1, 0} is returned.
    if (p < 1 || p > 24) return {};
    return {EditOfPosition[static_cast<std::size_t>(p)], IconOfPosition[static_cast<std::size_t>(p)]};
}

int PositionOfIcon(int iconId) {
    // The search starts at 1, so icon id 0 gives 0 rather than matching the unused slot.
    for (int p = 1; p <= 24; ++p)
        if (IconOfPosition[static_cast<std::size_t>(p)] == iconId) return p;
    return 0;
}

bool DiagramGroupOfPosition(int p, DiagramGroup& group) {
    // Positions 0, 6, 12, 15, 18, 21 and 24 match no branch, and group is written only on success.
    if (p >= 1 && p <= 5) group = DiagramGroup::FrontLeft;
    else if (p >= 7 && p <= 11) group = DiagramGroup::FrontRight;
    else if (p == 13 || p == 14) group = DiagramGroup::RearLeft;
    else if (p == 16 || p == 17) group = DiagramGroup::RearRight;
    else if (p == 19 || p == 20) group = DiagramGroup::Centre;
    else if (p == 22 || p == 23) group = DiagramGroup::Subwoofers;
    else return false;
    return true;
}

namespace {
struct Toggle {
    int id, image;
    DiagramGroup group;
    int kind;  // 0 for the groups with one toggle
};
// The front groups have one entry per kind 1..4; every other group has a single entry of kind 0.
constexpr std::array<Toggle, 12> Toggles{{
    {6810, 7330, DiagramGroup::Centre, 0},     {6801, 7400, DiagramGroup::FrontLeft, 1},
    {6802, 7390, DiagramGroup::FrontLeft, 2},  {6803, 7410, DiagramGroup::FrontLeft, 3},
    {6800, 7340, DiagramGroup::FrontLeft, 4},  {6805, 7430, DiagramGroup::FrontRight, 1},
    {6806, 7420, DiagramGroup::FrontRight, 2}, {6807, 7440, DiagramGroup::FrontRight, 3},
    {6804, 7350, DiagramGroup::FrontRight, 4}, {6808, 7360, DiagramGroup::RearLeft, 0},
    {6809, 7370, DiagramGroup::RearRight, 0},  {6811, 7380, DiagramGroup::Subwoofers, 0},
}};
bool IsFront(DiagramGroup g) { return g == DiagramGroup::FrontLeft || g == DiagramGroup::FrontRight; }
}  // namespace

int LinkToggleOf(DiagramGroup group, int kind) {
    for (const Toggle& t : Toggles)
        if (t.group == group && (!IsFront(group) || t.kind == kind)) return t.id;
    return 0;
}

int LinkToggleImage(int toggleId) {
    for (const Toggle& t : Toggles)
        if (t.id == toggleId) return t.image;
    return 0;
}

bool GroupOfLinkToggle(int toggleId, DiagramGroup& group) {
    for (const Toggle& t : Toggles)
        if (t.id == toggleId) {
            // group is written only when the id is found.
            group = t.group;
            return true;
        }
    return false;
}

int& GroupLinkState(SpeakerGroupTable& t, DiagramGroup g) {
    switch (g) {
    case DiagramGroup::Centre: return t.CentreActive;
    case DiagramGroup::FrontLeft: return t.FrontLeftActive;
    case DiagramGroup::FrontRight: return t.FrontRightActive;
    case DiagramGroup::RearLeft: return t.RearLeftActive;
    case DiagramGroup::RearRight: return t.RearRightActive;
    // Subwoofers, and any value outside the enum, fall through to the sub-pair fields.
    case DiagramGroup::Subwoofers: break;
    }
    return t.SubPairActive;
}

const std::array<int, 12>& GroupMembers(const SpeakerGroupTable& t, DiagramGroup g) {
    switch (g) {
    case DiagramGroup::Centre: return t.CentreMembers;
    case DiagramGroup::FrontLeft: return t.FrontLeftMembers;
    case DiagramGroup::FrontRight: return t.FrontRightMembers;
    case DiagramGroup::RearLeft: return t.RearLeftMembers;
    case DiagramGroup::RearRight: return t.RearRightMembers;
    case DiagramGroup::Subwoofers: break;
    }
    return t.SubPairMembers;
}

int GroupKind(const SpeakerGroupTable& t, DiagramGroup g) {
    if (g == DiagramGroup::FrontLeft) return t.FrontLeftKind;
    if (g == DiagramGroup::FrontRight) return t.FrontRightKind;
    return 0;
}

std::array<int, 6> SourceButtonBitmaps(int i, bool chinese, bool sourceFlag) {
    if (i < 0 || i > 5) return {};
    const int base = chinese ? 4850 : 4810;
    // The three checked states share one bitmap. For example, i = 2, not Chinese, flag false gives
    // {4812, 4822, 4832, 4832, 4832, 4832}; with the flag set the checked ones become 4842.
    const int pressed = base + 20 + i;
    const int checked = sourceFlag ? base + 30 + i : pressed;
    return {base + i, base + 10 + i, pressed, checked, checked, checked};
}

std::array<int, 6> PolarityBitmaps(bool chinese) {
    const int b = chinese ? 4380 : 4370;
    return {b, b + 1, b + 2, b + 3, b + 4, b + 5};
}

std::array<int, 2> PolarityDisabledBitmaps(bool chinese) {
    return chinese ? std::array<int, 2>{4388, 4389} : std::array<int, 2>{4378, 4379};
}

std::array<int, 6> MasterSwitchBitmaps(bool chinese) {
    const int b = chinese ? 4900 : 4890;
    return {b, b + 1, b + 2, b + 3, b + 4, b + 5};
}

int PositionLabelBitmap(int p, bool chinese) {
    // An out-of-range position becomes 0, so 30 gives 4200 (non-Chinese).
    if (p < 0 || p > 24) p = 0;
    return (chinese ? 4230 : 4200) + p;
}

std::array<int, 3> UnitButtonBitmaps(int unit, bool chinese) {
    if (unit < 1 || unit > 3) unit = 1;
    // Each unit takes three consecutive ids, so unit 3 in Chinese gives 4336..4338.
    const int b = (chinese ? 4330 : 4320) + (unit - 1) * 3;
    return {b, b + 1, b + 2};
}
