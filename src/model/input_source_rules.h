#pragma once
// What the input pages may offer for a source layout and a source, read defensively: the
// layout, the source and the second-source bytes come from the device or a file.
#include "model/input_choice.h"

// Sources the layout offers: layout 0 six (0..5), 1 five (0..4), 2 four (0..3); 0 for a layout
// outside 0..2.
int InputSourcesOfLayout(int layout);
// True when the layout offers the source as a source button.
bool InputSourceOffered(int layout, int source);
// The second-source choices (1 = available) for a source of a layout; a pair outside the
// tables offers only "off".
InputChoiceRow SecondSourceChoices(int layout, int source);
// The music-input record a source edits (0..3), or -1 for a source without one: its editing is
// disabled.
int MusicRecordOfSource(int source);
// The second-source byte as the pages use it: 0..6 as it is, anything else off (6).
int SecondSourceFromValue(int value);
// The source kept when the layout changes to `layout`: layout 1 has no AUX3, so 5 and 6 become
// AUX1 (3); layout 2 has neither AUX2 nor AUX3, so 4, 5 and 6 become AUX1; layout 0 keeps it.
int SourceForLayout(int layout, int source);
// Makes the second-source menus offer what (layout, source) allows: copies its availability row
// into InputChoiceRecord; a pair outside the tables leaves the flags as they are. The current
// choice is left alone.
void OfferSecondSourceChoices(int layout, int source);
// The input pages' source check: copies the availability row of (layout, source) into
// InputChoiceRecord (a pair outside the tables leaves the flags as they are) and answers the second
// source to keep: `second` when it is available, else off (6). The record's choice follows.
int CheckSecondSource(int layout, int source, int second);
