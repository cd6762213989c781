#pragma once
// The slot echo request: when a control refuses a value of the model, the view tells the device
// the preset slot of the last finished block read (system item 98, payload byte 0 = StateFlags
// entry 37). It goes into the send queue at once, connected or not: the connection code clears
// the queue when it connects.
class PresetLinkPort;

void QueueSystemItem98(PresetLinkPort& link);
