#pragma once
// What the values of ChannelLinkTable mean. Every user compares them for equality only (two
// channels are linked when their values are equal), so the writers keep their meanings in
// separate ranges: a channel's own index or a left/right source channel (0..11), a link group of
// the tiles (0x100 + group number 1..12) and a member mask of the link-settings dialog
// (0x10000 + mask). A group can then never be taken for an unlinked channel of the same number.
#include <cstdint>

constexpr int LinkGroupCount = 12;
constexpr int LinkGroupValueBase = 0x100;
constexpr int LinkMaskValueBase = 0x10000;

// The table value of an active member of group g (0..11).
constexpr int GroupLinkValue(int group) { return LinkGroupValueBase + group + 1; }
// The group (0..11) a table value stands for, -1 for any other value.
constexpr int GroupOfLinkValue(int value) {
    const int number = value - LinkGroupValueBase;
    return number >= 1 && number <= LinkGroupCount ? number - 1 : -1;
}
// The table value of a member mask (bit j = output channel j).
constexpr int MaskLinkValue(unsigned mask) { return LinkMaskValueBase + static_cast<int>(mask & 0xFFFu); }
// The mask a table value stands for; 0 for a value that is no mask.
constexpr unsigned MaskOfLinkValue(int value) {
    return value >= LinkMaskValueBase && value < LinkMaskValueBase + 0x1000 ? static_cast<unsigned>(value - LinkMaskValueBase) : 0u;
}
// The link byte a channel carries to the device (byte 287 of its output row): its group number
// 1..12, 0 when it is no active member of a group.
constexpr std::uint8_t LinkByteOfValue(int value) {
    const int group = GroupOfLinkValue(value);
    return static_cast<std::uint8_t>(group < 0 ? 0 : group + 1);
}
