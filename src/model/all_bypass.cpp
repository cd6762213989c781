/*
 * Turns a click on an output channel's all-bypass button into a decision, a possible undo and the
 * propagation to linked channels, using the record's own band switches.
 */
#include "model/all_bypass.h"

#include "model/ktv_out_data.h"

AllBypassClick BeginAllBypass(CKTV_OutData& record, bool buttonChecked) {
    const int want = buttonChecked ? 0 : 1;
    record.BypassAllBands(want);
    // Example: when the button was checked, want is 0, but if every band stays bypassed on its
    // own, the bands are bypassed again and nothing is asked.
    if (want == 0 && record.UpdateAllBypassed() == 1) {
        record.BypassAllBands(1);
        return {false, 1};
    }
    return {true, record.UpdateAllBypassed()};
}

void UndoAllBypass(CKTV_OutData& record, int state) {
    record.BypassAllBands(1 - state);
    record.UpdateAllBypassed();
}

ChannelSet ApplyAllBypassToLinked(int s, int state) {
    ForEachLinkedRecord(s, [state](int, CKTV_OutData& record) { record.BypassAllBands(state); });
    return LinkGroupOf(s);
}
