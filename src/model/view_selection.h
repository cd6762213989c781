#pragma once
// The main view's selection state that the model, the default image and the panels share.
#include <array>
#include <atomic>

// The output channel (0..11) that the output editor, the mix editor and the tiles show.
extern std::atomic<int> SelectedOutputChannel;
// The main view's shown panel page, 0..2.
extern std::atomic<int> ShownPanelPage;
// The view's stereo (bridge) mode.
extern std::atomic<int> StereoModeOn;
// One flag per output channel: its curve is drawn besides the edited channel's.
extern std::array<std::atomic<int>, 12> ChannelCurveShown;

// The flag of channel c; 0 for a channel outside 0..11.
int IsChannelCurveShown(int channel);

// Start-up values: page 1, channel 0, stereo off, no extra curves.
void ResetViewSelection();
