#pragma once
// The link rule of the output channels: channel L is linked with channel C when L is not C and
// their ChannelLinkTable values are equal. Every copy of a change to linked channels (the editors,
// the model's setters, the main view) writes exactly these channels, so they all ask here.
//
// Values are compared for equality only; what a value means (an own index, a left/right source,
// a link group) is the business of whoever writes it. Channels outside 0..11 have no links.
#include <array>
#include <cstddef>

class CKTV_OutData;

// A set of output channels in ascending order, without allocation.
class ChannelSet {
public:
    void Add(int channel) { channels_[static_cast<std::size_t>(count_++)] = channel; }
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool Contains(int channel) const;
    int operator[](int i) const { return channels_[static_cast<std::size_t>(i)]; }
    const int* begin() const { return channels_.data(); }
    const int* end() const { return channels_.data() + count_; }
    // Bit c set for every channel c of the set.
    unsigned Mask() const;

private:
    std::array<int, 12> channels_{};
    int count_ = 0;
};

bool IsOutputChannel(int channel);
// a and b are different channels with equal link values.
bool AreChannelsLinked(int a, int b);
// The channels linked with c (c itself not among them).
ChannelSet LinkedChannels(int c);
// c and the channels linked with it (empty for a channel outside 0..11).
ChannelSet LinkGroupOf(int c);
// True when some other channel is linked with c.
bool HasLinkedChannels(int c);

// Calls f(channel, record) for every channel linked with c whose record exists.
template <class F>
void ForEachLinkedRecord(int c, F&& f);

// The record of output channel c as the link table holds it (null outside 0..11 or before the
// model built the table).
CKTV_OutData* LinkedRecord(int c);

template <class F>
void ForEachLinkedRecord(int c, F&& f) {
    for (int l : LinkedChannels(c))
        if (CKTV_OutData* record = LinkedRecord(l)) f(l, *record);
}
