#pragma once
// The input-source panel's buttons by source layout: which AUX buttons a layout shows, which button
// marks the current source and which one a click takes the mark from. Sources and layouts come
// from the device or a file: anything outside the tables marks nothing and shows layout 0.
#include <array>

namespace input_panel {

// Button ids (the panel's template).
enum Button : int {
    None = 0,
    HighLevel = 2704, Digital = 2705, Aux1 = 2706, Aux2 = 2707, Aux3 = 2708,
    FourSocketsA = 2710, FourSocketsB = 2711, TwoSocketsA = 2712, SixSockets = 2713, TwoSocketsB = 2714,
    Bluetooth = 2715,
};

constexpr int ButtonCount = 11;
// Every button, in the order the panel creates them.
extern const std::array<int, ButtonCount> AllButtons;
// The AUX buttons, the two-socket ones included.
extern const std::array<int, 8> AuxButtons;

// The source a button stands for (-1 for an id that is no source button).
int SourceOfButton(int button);
// True when the layout shows the AUX button (layout outside 0..2: as layout 0). The buttons of
// the other sources are shown or hidden by the page, not by the layout.
bool AuxButtonShown(int layout, int button);
// The button that shows `source` as current (None: no button, e.g. the fourth low-level input).
int MarkedButton(int layout, int source);
// The button a click unchecks while `source` is current.
int ClearedButton(int layout, int source);
// Whether the panel's mark pass clears this AUX button in the layout (the layout's own and the
// ones of the layouts after it).
bool ClearedByMark(int layout, int button);

}  // namespace input_panel
