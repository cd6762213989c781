/*
 * Maps a focused edit id and a key to the next edit, the band to mark and the graph highlight.
 * Left and Right hold the fixed edges of the ring in switch tables and walk the band rows by
 * arithmetic on each row's first id. FocusStep picks one of them by key, and FocusNext walks
 * Enter's band-by-band order, falling back to Right outside the band rows.
 */
#include "model/output_focus_ring.h"

#include <initializer_list>

namespace {
// First ids of the frequency, Q and gain rows; each row spans first..first + 30, one edit per
// band.
constexpr int FreqFirst = 5200, QFirst = 4500, GainFirst = 5000, LastBand = 30;

// Inclusive at both ends: In(5030, 5000) is true, In(5031, 5000) is false.
bool In(int id, int first) { return id >= first && id <= first + LastBand; }

// With the defaults, a move marks no band, leaves the graph highlight and keeps the existing
// marks.
FocusMove To(int next, int band = -1, int graph = GraphKeep, bool clear = false) {
    FocusMove m;
    m.next = next;
    m.markedBand = band;
    m.graph = graph;
    m.clearMarks = clear;
    return m;
}

// The first edit of the band rows: gain in graphic mode, frequency in parametric mode.
int FirstBandEdit(bool graphic) { return graphic ? GainFirst : FreqFirst; }

FocusMove Left(int id, bool graphic) {
    switch (id) {
    case 4002:
    // Left from the hidden level or the delay enters the band rows at the last gain edit, 5030,
    // with band 30 marked.
    case 2817: return To(GainFirst + LastBand, LastBand);
    case 1004: return To(LevelPanelEditId, -1, GraphKeep, true);
    case 1005: return To(1004, -1, 31);
    case 2827: return To(1005);
    case 4010: return To(1005, -1, 32);
    case 4011: return To(4010);
    case 4012: return To(4011);
    case LevelPanelEditId: return To(2817);
    default: break;
    }
    if (graphic) {
        if (id == GainFirst) return To(2827);
        // For example, 5007 goes to 5006 with band 6 marked.
        if (In(id, GainFirst)) return To(id - 1, id - 1 - GainFirst);
        return {};
    }
    // In parametric mode, each row's first edit leads back to the previous row's last edit, and
    // the frequency row leads out to the level edit 2827.
    if (id == QFirst) return To(FreqFirst + LastBand, LastBand);
    if (id == GainFirst) return To(QFirst + LastBand, LastBand);
    if (id == FreqFirst) return To(2827);
    for (int first : {FreqFirst, QFirst, GainFirst})
        if (In(id, first)) return To(id - 1, id - 1 - first);
    return {};
}

FocusMove Right(int id, bool graphic) {
    switch (id) {
    case 4002: return To(1004, -1, 31);
    case 2817: return To(LevelPanelEditId);
    case 1004: return To(1005, -1, 32);
    case 1005: return To(2827, -1, GraphKeep, true);
    case 2827: return To(FirstBandEdit(graphic));
    case 4010: return To(4011);
    case 4011: return To(4012);
    case 4012: return To(FirstBandEdit(graphic), 0);
    case LevelPanelEditId: return To(1004);
    default: break;
    }
    // The first band edit of the mode, from the id just before it (the editor's way in).
    if (id == FirstBandEdit(graphic) - 1) return To(FirstBandEdit(graphic), 0);
    // The last gain edit leads to the delay edit in both modes.
    if (id == GainFirst + LastBand) return To(2817);
    if (graphic) {
        if (In(id, GainFirst)) return To(id + 1, id + 1 - GainFirst);
        return {};
    }
    // In parametric mode, the last Q edit goes on to the first gain edit, and the last frequency
    // edit goes on to the first Q edit.
    if (id == QFirst + LastBand) return To(GainFirst, 0);
    if (id == FreqFirst + LastBand) return To(QFirst, 0);
    for (int first : {FreqFirst, QFirst, GainFirst})
        if (In(id, first)) return To(id + 1, id + 1 - first);
    return {};
}
}  // namespace

FocusMove FocusStep(int id, int dir, bool graphic) {
    if (dir == FocusLeft) return Left(id, graphic);
    if (dir == FocusRight) return Right(id, graphic);
    // Any other key gives the default move, whose next of 0 keeps the focus.
    return {};
}

FocusMove FocusNext(int id, bool graphic) {
    if (In(id, FreqFirst)) return To(QFirst + (id - FreqFirst), id - FreqFirst);
    if (In(id, QFirst)) return To(GainFirst + (id - QFirst), id - QFirst);
    // Gain 5007 goes to frequency 5208 with band 8 marked; the last gain, 5030, is excluded and
    // falls through to Right, which leads to the delay edit.
    if (In(id, GainFirst) && id < GainFirst + LastBand) return To(FreqFirst + (id - GainFirst) + 1, id - GainFirst + 1);
    // The delay edit and the hidden limiter edit keep the focus.
    if (id == 2817 || id == 2807) return {};
    return Right(id, graphic);
}
