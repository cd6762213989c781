#pragma once
// The all-bands bypass of an output channel (the editor's ALLBYPASS button), as decisions on the
// model so that the question, the undo and the rows to send are the same wherever they are asked.
#include "model/channel_links.h"

class CKTV_OutData;

// The first half of a click: the channel's filters are switched to the wanted state and the
// click either ends there or asks the user.
struct AllBypassClick {
    // False: every filter was bypassed on its own, so lifting the all-bypass changes nothing; the
    // all-bypass is put back, the button stays checked and nothing is asked.
    bool ask = false;
    // What the question is about: 1 bypass every band, 0 restore every band.
    int state = 0;
};

// buttonChecked: the button's state before the click (it does not toggle itself).
AllBypassClick BeginAllBypass(CKTV_OutData& record, bool buttonChecked);

// The answer No: the channel's filters go back to exactly what they were before the click.
void UndoAllBypass(CKTV_OutData& record, int state);

// The answer Yes: every channel linked with s is brought to the same all-bypass state. Returns
// s's link group (s included, channel order): the rows to send after s's own row.
ChannelSet ApplyAllBypassToLinked(int s, int state);
