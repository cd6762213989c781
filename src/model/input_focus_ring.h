#pragma once
// The keyboard ring over the input equaliser page's band edits of bands 1..15: frequency edits
// 3550..3564, Q edits 3600..3614, gain edits 3650..3664. In graphic mode only the gain row is in
// the ring. A pure function of (mode, edit, direction), so the ring can be walked without a window.
#include "model/output_focus_ring.h"

struct InputFocusMove {
    int next = 0;    // the edit that takes the focus; 0: the focus stays
    int band = -1;   // the band marked with it
};

// A step left (FocusLeft) or right (FocusRight) from edit `id`; the ids just before a mode's first
// edit (3649 graphic, 3549 parametric) enter the ring at band 0. Other directions and ids outside
// the ring move nothing.
InputFocusMove InputFocusStep(int id, int direction, bool graphic);
// Enter in parametric mode: frequency, Q, gain of a band, then the next band.
InputFocusMove InputFocusNext(int id);
