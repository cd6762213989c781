/*
 * Maps the source panel's buttons to sources and back for each of the three AUX layouts. Two
 * tables, indexed by source and then by layout, give the button to mark and the button to clear.
 * Several buttons share one source, so the mapping is not one to one. A layout outside 0..2 is
 * read as 0, and a source outside 0..6 gives None.
 */
#include "model/input_source_panel.h"

#include <algorithm>
#include <cstddef>

namespace input_panel {

const std::array<int, ButtonCount> AllButtons{Digital, HighLevel, Bluetooth, Aux1, Aux2, Aux3,
                                              FourSocketsA, FourSocketsB, TwoSocketsA, SixSockets, TwoSocketsB};
const std::array<int, 8> AuxButtons{Aux1, Aux2, Aux3, FourSocketsA, FourSocketsB, TwoSocketsA, SixSockets, TwoSocketsB};

namespace {

int Layout(int layout) { return layout >= 0 && layout <= 2 ? layout : 0; }

// By source 0..6, then layout 0..2.
constexpr int Marked[7][3] = {
    {Digital, Digital, Digital},
    {HighLevel, HighLevel, HighLevel},
    {Bluetooth, Bluetooth, Bluetooth},
    {Aux1, FourSocketsA, SixSockets},
    {Aux2, FourSocketsB, SixSockets},
    {Aux3, FourSocketsA, None},
    {None, None, None},
};
// This table differs from Marked where a source has no button of its own in the layout. In layout
// 1, AUX3 is marked on FourSocketsA but cleared from TwoSocketsA. In layout 0, off clears Aux1.
constexpr int Cleared[7][3] = {
    {Digital, Digital, Digital},
    {HighLevel, HighLevel, HighLevel},
    {Bluetooth, Bluetooth, Bluetooth},
    {Aux1, FourSocketsA, SixSockets},
    {Aux2, FourSocketsB, TwoSocketsB},
    {Aux3, TwoSocketsA, None},
    {Aux1, None, None},
};

int Pick(const int (&table)[7][3], int layout, int source)
{
    if (source < 0 || source > 6) return None;
    return table[source][Layout(layout)];
}

}  // namespace

int SourceOfButton(int button)
{
    switch (button) {
    case Digital: return 0;
    case HighLevel: return 1;
    case Bluetooth: return 2;
    case Aux1: case FourSocketsA: case SixSockets: return 3;
    case Aux2: case FourSocketsB: case TwoSocketsB: return 4;
    case Aux3: case TwoSocketsA: return 5;
    default: return -1;
    }
}

bool AuxButtonShown(int layout, int button)
{
    switch (Layout(layout)) {
    case 0: return button == Aux1 || button == Aux2 || button == Aux3;
    case 1: return button == FourSocketsA || button == FourSocketsB;
    // Layout turns any out-of-range value into 0, so this branch serves only layout 2. The
    // two-socket buttons answer false in every layout.
    default: return button == SixSockets;
    }
}

int MarkedButton(int layout, int source) { return Pick(Marked, layout, source); }

int ClearedButton(int layout, int source) { return Pick(Cleared, layout, source); }

bool ClearedByMark(int layout, int button)
{
    // Each layout's buttons come after the previous layout's in the id order the mark pass walks.
    static constexpr std::array<int, 8> Order{Aux1, Aux2, Aux3, FourSocketsA, FourSocketsB, TwoSocketsA, SixSockets,
                                              TwoSocketsB};
    static constexpr std::size_t FirstOfLayout[3] = {0, 3, 6};
    const auto at = std::find(Order.begin(), Order.end(), button);
    if (at == Order.end()) return false;
    // Layout 0 clears all eight buttons. In layout 1, Aux2 (position 1) stays, while TwoSocketsA
    // (position 5) is cleared.
    return static_cast<std::size_t>(at - Order.begin()) >= FirstOfLayout[Layout(layout)];
}

}  // namespace input_panel
