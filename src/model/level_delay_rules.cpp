#include "model/level_delay_rules.h"

#include <algorithm>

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
constexpr std::array<int, 25> EditOfPosition{-1, 0, 1, 2, 1, 1, 1, 3, 4, 5, 4, 4, 4,
                                             8,  9, 9, 10, 11, 11, 6, 7, 7, 12, 13, 14};
}  // namespace

int LevelFocusStep(int id, int direction, const std::function<bool(int)>& visible) {
    auto shown = [&](int i) {
        const int c = LevelFocusOrder[static_cast<std::size_t>(i)];
        return c == LevelMasterEdit || (visible && visible(c));
    };
    const auto found = std::find(LevelFocusOrder.begin(), LevelFocusOrder.end(), id);
    const int at = found == LevelFocusOrder.end() ? -1 : static_cast<int>(found - LevelFocusOrder.begin());
    if (direction == FocusLeft) {
        if (at > 0)
            for (int i = at - 1; i >= 0; --i)
                if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        for (int i = LevelFocusCount - 1; i >= 0; --i)
            if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        return LevelMasterEdit;
    }
    if (direction == FocusRight) {
        for (int i = std::max(at, 0) + 1; i < LevelFocusCount; ++i)
            if (shown(i)) return LevelFocusOrder[static_cast<std::size_t>(i)];
        return LevelMasterEdit;
    }
    return id;
}

DiagramPlace DiagramPlaceOf(int p) {
    if (p < 1 || p > 24) return {};
    return {EditOfPosition[static_cast<std::size_t>(p)], IconOfPosition[static_cast<std::size_t>(p)]};
}

int PositionOfIcon(int iconId) {
    for (int p = 1; p <= 24; ++p)
        if (IconOfPosition[static_cast<std::size_t>(p)] == iconId) return p;
    return 0;
}
