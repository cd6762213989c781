/*
 * Moves the keyboard focus around the equaliser band edits and names the band that goes with the
 * new edit. InputFocusStep walks the ring left or right, InputFocusNext steps through one band's
 * three edits, and both return an empty move for ids they do not handle.
 */
#include "model/input_focus_ring.h"

namespace {

constexpr int Freq = 3550, Q = 3600, Gain = 3650, Bands = 15, Last = Bands - 1;

bool InRow(int id, int row) { return id >= row && id <= row + Last; }
bool InRing(int id, bool graphic) { return InRow(id, Gain) || (!graphic && (InRow(id, Freq) || InRow(id, Q))); }
// The rows are 50 ids apart, so the remainder is the band in every row: 3612 gives 62 % 50 = 12.
int BandOf(int id) { return (id - Freq) % 50; }

InputFocusMove To(int id) { return {id, BandOf(id)}; }

}  // namespace

InputFocusMove InputFocusStep(int id, int direction, bool graphic)
{
    if (direction == FocusRight) {
        if (id == (graphic ? Gain - 1 : Freq - 1)) return To(graphic ? Gain : Freq);
        if (!InRing(id, graphic)) return {};
        if (graphic) return id == Gain + Last ? To(Gain) : To(id + 1);
        // The end of each parametric row continues at the start of the next, in the order
        // frequency, Q, gain, then back to frequency.
        if (id == Freq + Last) return To(Q);
        if (id == Q + Last) return To(Gain);
        if (id == Gain + Last) return To(Freq);
        return To(id + 1);
    }
    if (direction == FocusLeft) {
        if (!InRing(id, graphic)) return {};
        if (graphic) return id == Gain ? To(Gain + Last) : To(id - 1);
        if (id == Freq) return To(Gain + Last);
        if (id == Q) return To(Freq + Last);
        if (id == Gain) return To(Q + Last);
        return To(id - 1);
    }
    return {};
}

InputFocusMove InputFocusNext(int id)
{
    if (InRow(id, Freq)) return To(id + (Q - Freq));
    if (InRow(id, Q)) return To(id + (Gain - Q));
    if (id == Gain + Last) return To(Freq);
    // The gain of band b goes on to the frequency of band b+1: 3655 - 100 + 1 = 3556. The last
    // gain edit is tested first because it wraps to band 0 instead.
    if (InRow(id, Gain)) return To(id - (Gain - Freq) + 1);
    return {};
}
