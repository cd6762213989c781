/*
 * Shared view-selection atomics with their start-up values, and a bounds-checked read of the
 * per-channel curve flags.
 */
#include "model/view_selection.h"

std::atomic<int> SelectedOutputChannel{0};
std::atomic<int> ShownPanelPage{1};
std::atomic<int> StereoModeOn{0};
std::array<std::atomic<int>, 12> ChannelCurveShown{};

int IsChannelCurveShown(int channel)
{
    // Negative or too-large channels read as 0 instead of indexing past the 12 flags.
    if (channel < 0 || channel >= static_cast<int>(ChannelCurveShown.size())) return 0;
    return ChannelCurveShown[static_cast<std::size_t>(channel)].load();
}

void ResetViewSelection()
{
    SelectedOutputChannel = 0;
    ShownPanelPage = 1;
    StereoModeOn = 0;
    for (auto& f : ChannelCurveShown) f = 0;
}
