#pragma once
// The keyboard ring of the output editor's numeric edits: where Left, Right, Tab and Enter move
// the focus from an edit, and which band the move marks. A pure function of (EQ mode, edit, key),
// so the whole ring can be walked without a window.
//
// Ids: high-pass and low-pass frequency 1004 and 1005, level 2827, band frequencies 5200..5230,
// Q 4500..4530, gains 5000..5030, delay 2817, the hidden second level 4002 and the hidden delays
// 4010..4012, and the main view's level-panel edit. In graphic mode the frequency and Q rows are
// disabled and left out of the ring.

// The main view's level-panel edit, which closes the ring.
constexpr int LevelPanelEditId = 2812;

constexpr int FocusLeft = 37;
constexpr int FocusRight = 39;

// No highlight change on the graph, or the graph redrawn without a highlight.
constexpr int GraphKeep = -2;
constexpr int GraphClear = -1;

struct FocusMove {
    int next = 0;                // the edit that takes the focus; 0: the focus stays
    int markedBand = -1;         // band label marked red (and the graph highlighting it), -1 none
    int graph = GraphKeep;       // else the filter the graph highlights (31 high-pass, 32 low-pass)
    bool clearMarks = false;     // the band marks are cleared first
};

// WM_EDIT_FOCUS_STEP: dir FocusLeft or FocusRight (anything else moves nothing). A step right
// from the id just before the mode's first band edit (4999 graphic, 5199 parametric) enters the
// band rows there with band 0 marked.
FocusMove FocusStep(int id, int dir, bool graphic);
// WM_EDIT_FOCUS_NEXT (Enter in parametric mode): band by band, frequency, Q, gain.
FocusMove FocusNext(int id, bool graphic);
