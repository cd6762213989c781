/*
 * Answers channel-link questions from ChannelLinkTable. Two output channels are linked when their
 * table values are equal, and every query rereads the atomic values.
 */
#include "model/channel_links.h"

#include "model/ktv_data.h"

namespace {
int LinkValue(int c) { return ChannelLinkTable[static_cast<std::size_t>(c)].load(); }
}  // namespace

bool ChannelSet::Contains(int channel) const {
    for (int c : *this)
        if (c == channel) return true;
    return false;
}

unsigned ChannelSet::Mask() const {
    unsigned mask = 0;
    // Each channel sets its own bit; for example, {0, 2} gives mask 5.
    for (int c : *this) mask |= 1u << c;
    return mask;
}

bool IsOutputChannel(int channel) { return channel >= 0 && channel < ChannelLinkCount; }

bool AreChannelsLinked(int a, int b) {
    return a != b && IsOutputChannel(a) && IsOutputChannel(b) && LinkValue(a) == LinkValue(b);
}

// Excludes c itself, while LinkGroupOf includes it. Both return an empty set for a channel outside
// the output range.
ChannelSet LinkedChannels(int c) {
    ChannelSet set;
    if (!IsOutputChannel(c)) return set;
    const int value = LinkValue(c);
    for (int i = 0; i < ChannelLinkCount; ++i)
        if (i != c && LinkValue(i) == value) set.Add(i);
    return set;
}

ChannelSet LinkGroupOf(int c) {
    ChannelSet set;
    if (!IsOutputChannel(c)) return set;
    const int value = LinkValue(c);
    for (int i = 0; i < ChannelLinkCount; ++i)
        if (i == c || LinkValue(i) == value) set.Add(i);
    return set;
}

bool HasLinkedChannels(int c) { return !LinkedChannels(c).Empty(); }

CKTV_OutData* LinkedRecord(int c) {
    return IsOutputChannel(c) ? ChannelLinkRecords[static_cast<std::size_t>(c)] : nullptr;
}
