#pragma once
// Copies of one edited value of the selected output channel to the channels linked with it
// (model/channel_links.h). Each copy calls the same setter the editor called on the selected
// channel, with the mark for sending, so the linked channels reach the device by the change scan.
// The selected channel itself is never written here.
class CKTV_OutData;

enum class LinkedValue {
    BandFrequency,   // Hz, band 0..30
    BandQ,           // bandwidth index
    BandGain,        // gain steps
    BandBypass,      // 0 or 1: the state the selected channel's band ended in
    HighPassFrequency,
    HighPassType,
    HighPassSlope,
    LowPassFrequency,
    LowPassType,
    LowPassSlope,
};

// Copies value to every channel linked with channel s. A band outside 0..30 copies nothing.
void CopyToLinked(int s, LinkedValue what, int band, int value);

// A band dragged on the graph: its frequency, Q and gain (not its bypass), in that order.
void CopyBandToLinked(int s, int band);
