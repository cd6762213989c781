/*
 * Keeps the tiles' link groups in shared globals. LinkGroupTable holds per-group use, active count
 * and member bits, plus per-channel suspension and edit marks; ChannelLinkTable carries each
 * channel's group value. OnLinkButtonGesture picks a rule from the gesture and the button's prior
 * check, then runs one of the anonymous helpers. These update both tables and drive the host's
 * highlights, selection and equaliser copies. It then writes the channel's link byte into the
 * parameter image and marks its limiter record dirty. LinkGroupOpen and LinkGroupFounder let a
 * later click join the newest group. The mask commands work apart from the groups, on LinkMasks
 * and mask values in the table.
 */
#include "model/link_groups.h"

#include <algorithm>
#include <mutex>

#include "model/channel_links.h"
#include "model/ktv_data.h"
#include "model/model_lock.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"

LinkGroupState LinkGroupTable;
int LinkGroupOpen = 0;
int LinkGroupFounder = -1;
// Built by a lambda so each channel j starts with only bit j set; ResetLinkGroups rebuilds the
// same values.
std::array<unsigned, 12> LinkMasks = [] {
    std::array<unsigned, 12> m{};
    for (unsigned j = 0; j < 12; ++j) m[j] = 1u << j;
    return m;
}();

namespace {

bool IsChannel(int c) { return c >= 0 && c < 12; }
// Only converts an index the caller has already range-checked; it checks nothing itself.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

void SetTableValue(int c, int value) { ChannelLinkTable[At(c)] = value; }
// Gives -1 when c holds its own index or a mask value rather than a group value.
int GroupOf(int c) { return GroupOfLinkValue(ChannelLinkTable[At(c)]); }

// Marks g used with c as its first active member, and records c as founder with the group open. A
// following click on another unchecked tile can then join g through JoinGroupOf(LinkGroupFounder,
// ...). count is added to rather than set; a free group has count 0 here, since used is cleared
// only when count reaches 0.
void Found(int g, int c) {
    LinkGroupState& t = LinkGroupTable;
    t.used[At(g)] = 1;
    t.count[At(g)] += 1;
    t.mask[At(g)] |= 1 << c;
    LinkGroupOpen = 1;
    LinkGroupFounder = c;
}

// A suspended channel that now joins or founds another group gives up its place in the old one,
// so that the old group never offers it as a source again.
void DropSuspension(int c) {
    LinkGroupState& t = LinkGroupTable;
    if (t.suspended[At(c)] == 1) {
        const int old = t.suspendedGroup[At(c)];
        // The range check keeps a never-set or stale suspendedGroup from indexing outside the mask
        // array.
        if (old >= 0 && old < LinkGroupCount) t.mask[At(old)] &= ~(1 << c);
    }
    // Cleared even when c was not suspended, so callers run it unconditionally before c takes a
    // new group value.
    t.suspended[At(c)] = 0;
}

// An active member stops being one: its count goes, and a group left without active members ends
// with every suspended membership in it (nobody remains to copy from).
void Deactivate(int c, int g, bool keepBit) {
    LinkGroupState& t = LinkGroupTable;
    if (t.count[At(g)] > 0) t.count[At(g)] -= 1;
    if (t.count[At(g)] == 0) t.used[At(g)] = 0;
    // keepBit is true for a suspension: the bit stays so StepBack can later find c among g's
    // members.
    if (!keepBit) t.mask[At(g)] &= ~(1 << c);
    t.edited[At(c)] = 0;
    LinkGroupOpen = 0;
    // Example: g has active member 3 and suspended member 5 (mask bits 3 and 5). When 3 suspends,
    // count goes 1 -> 0 and used becomes 0. The suspensions of both 5 and 3 are then cleared, and
    // the mask empties, leaving nothing to step back into.
    if (t.used[At(g)] == 0) {
        for (int i = 0; i < 12; ++i)
            if (t.mask[At(g)] & (1 << i)) t.suspended[At(i)] = 0;
        t.mask[At(g)] = 0;
    }
}

// When c is the selected channel, its own highlight stays and the others go dark; otherwise only
// c's highlight is cleared.
void ClearHighlightOnLeave(int c, LinkGroupHost& host) {
    if (c != SelectedOutputChannel) {
        host.SetHighlight(c, false);
        return;
    }
    for (int i = 0; i < 12; ++i)
        if (i != c) host.SetHighlight(i, false);
}

// Lights every channel holding value only when at least one of them is already lit, so a group
// that was not shown stays unshown.
void HighlightGroupIfAny(int value, LinkGroupHost& host) {
    bool any = false;
    for (int i = 0; i < 12; ++i)
        if (ChannelLinkTable[At(i)] == value && host.IsHighlighted(i)) any = true;
    if (!any) return;
    for (int i = 0; i < 12; ++i)
        if (ChannelLinkTable[At(i)] == value) host.SetHighlight(i, true);
}

void CopyFrom(int s, int c, LinkGroupHost& host) {
    host.CopyEqFrom(s, c);
    LrLinkOn = 1;
}

// Rule of a double click: found a new group with c and select c. False when every group is in use.
bool FoundAndSelect(int c, LinkGroupHost& host, LinkGestureResult& r) {
    const int g = FindFreeLinkGroup();
    if (g < 0) return false;
    DropSuspension(c);
    r.colourGroup = g;
    SetTableValue(c, GroupLinkValue(g));
    // c becomes the only lit tile before it is selected.
    for (int i = 0; i < 12; ++i) host.SetHighlight(i, i == c);
    host.SelectChannel(c);
    Found(g, c);
    LinkGroupTable.suspendedGroup[At(c)] = g;
    return true;
}

// Joins the group of channel source (an active member); false when source is in no group.
bool JoinGroupOf(int source, int c, LinkGroupHost& host, LinkGestureResult& r) {
    // The selected channel or the founder may be -1 or c itself; neither can serve as source.
    if (!IsChannel(source) || source == c) return false;
    const int value = ChannelLinkTable[At(source)];
    const int g = GroupOfLinkValue(value);
    // A source holding its own index or a mask value gives g = -1. The caller then tries its next
    // rule.
    if (g < 0 || LinkGroupTable.used[At(g)] == 0) return false;
    DropSuspension(c);
    SetTableValue(c, value);
    // The table value is written before the copy, so c already shares the source's value when the
    // host aligns that group's tiles.
    CopyFrom(source, c, host);
    r.colourGroup = g;
    LinkGroupTable.count[At(g)] += 1;
    LinkGroupTable.mask[At(g)] |= 1 << c;
    LinkGroupTable.suspendedGroup[At(c)] = g;
    return true;
}

// Steps a suspended channel back into its group; false when the group has no active member left.
bool StepBack(int c, LinkGroupHost& host, LinkGestureResult& r) {
    LinkGroupState& t = LinkGroupTable;
    const int h = t.suspendedGroup[At(c)];
    // An out-of-range place, or a group that has ended, refuses the step back.
    if (h < 0 || h >= LinkGroupCount || t.used[At(h)] == 0) return false;
    int s = -1;
    // Picks the lowest-numbered member of h, other than c, that is not suspended. Example: mask
    // bits 2, 4 and 7, with 2 suspended and c = 7, gives s = 4.
    for (int i = 0; i < 12 && s < 0; ++i)
        if (i != c && (t.mask[At(h)] & (1 << i)) && t.suspended[At(i)] == 0) s = i;
    if (s < 0) return false;
    SetTableValue(c, GroupLinkValue(h));
    CopyFrom(s, c, host);
    r.colourGroup = h;
    // Lights the rejoined tile only if the group is currently shown.
    HighlightGroupIfAny(GroupLinkValue(h), host);
    t.count[At(h)] += 1;
    t.mask[At(h)] |= 1 << c;
    t.suspended[At(c)] = 0;
    return true;
}

// Same bookkeeping as FoundAndSelect, but leaves highlights and selection alone; it is the last
// rule of a click on an unchecked tile.
bool FoundWithoutSelecting(int c, LinkGestureResult& r) {
    const int g = FindFreeLinkGroup();
    if (g < 0) return false;
    DropSuspension(c);
    r.colourGroup = g;
    SetTableValue(c, GroupLinkValue(g));
    Found(g, c);
    LinkGroupTable.suspendedGroup[At(c)] = g;
    return true;
}

}  // namespace

// Outside 0..11 gives 0, so callers can mask-test any index.
unsigned LinkMaskOf(int channel) { return IsChannel(channel) ? LinkMasks[At(channel)] : 0u; }

// used is cleared only by Deactivate and ResetLinkGroups, so a group that ends frees its number
// for the next founding.
int FindFreeLinkGroup() {
    for (int g = 0; g < LinkGroupCount; ++g)
        if (LinkGroupTable.used[At(g)] == 0) return g;
    return -1;
}

// With the mark set, a click on this channel while it is suspended skips StepBack and joins or
// founds instead.
void MarkChannelEdited(int channel) {
    if (IsChannel(channel)) LinkGroupTable.edited[At(channel)] = 1;
}

void ResetLinkGroups() {
    LinkGroupTable = LinkGroupState{};
    LinkGroupOpen = 0;
    LinkGroupFounder = -1;
    for (unsigned j = 0; j < 12; ++j) LinkMasks[j] = 1u << j;
}

void ApplyLinkByte(int channel) {
    if (!IsChannel(channel)) return;
    {
        // Only the image write is under the model lock; the dirty mark is set after the lock is
        // released.
        std::lock_guard hold(ModelLock());
        LiveParameterImage[OutputRowStart(channel) + OutRow::LinkGroup] = LinkByteOfValue(ChannelLinkTable[At(channel)]);
    }
    // A channel without a linked record still gets its byte in the image, but no send mark.
    if (CKTV_OutData* out = LinkedRecord(channel)) out->SetLimiterDirty(1);
}

LinkGestureResult OnLinkButtonGesture(int c, unsigned gesture, LinkGroupHost& host) {
    LinkGestureResult r;
    if (!IsChannel(c)) return r;
    LinkGroupState& t = LinkGroupTable;
    const int S = SelectedOutputChannel;
    // Both checks are read before anything changes. The branch depends on c's prior check: a
    // double click on a checked tile leaves and refounds, while on an unchecked tile it only
    // founds.
    const bool wasChecked = host.IsLinkChecked(c);
    const bool selectedChecked = IsChannel(S) && host.IsLinkChecked(S);
    bool done = false;

    if (gesture == LinkGestureRightPress) {
        // Leave the group for good.
        if (!wasChecked) return r;
        const int g = GroupOf(c);
        // c's own index is unequal to every group value, so c is linked to nobody.
        SetTableValue(c, c);
        ClearHighlightOnLeave(c, host);
        // Group -1 (c held its own index or a mask value) skips the count bookkeeping.
        if (g >= 0) Deactivate(c, g, false);
        // Unlike a suspension, nothing is kept: the bit, the suspension and the edit mark all go,
        // so a later click can only join or found.
        t.suspended[At(c)] = 0;
        t.edited[At(c)] = 0;
        LinkGroupOpen = 0;
        done = true;
    } else if (gesture == LinkGestureDoubleClick && !wasChecked) {
        done = FoundAndSelect(c, host, r);
    } else if (gesture == LinkGestureClick && !wasChecked) {
        // The click rules are tried in order: step back if not edited since suspending, join the
        // selected channel's group, join the open newest group, found a new one. Example: c is
        // suspended from group 2 and edited, and S is checked in group 5. StepBack is skipped and
        // c joins group 5.
        if (t.suspended[At(c)] == 1 && t.edited[At(c)] == 0) done = StepBack(c, host, r);
        if (!done && selectedChecked) done = JoinGroupOf(S, c, host, r);
        // When c is the selected channel it never joins the founder's group; it founds its own
        // instead.
        if (!done && c != S && LinkGroupFounder != -1 && LinkGroupOpen == 1) done = JoinGroupOf(LinkGroupFounder, c, host, r);
        // Fails only when all twelve groups are in use; the result then stays unhandled and no
        // byte is written.
        if (!done) done = FoundWithoutSelecting(c, r);
    } else if (gesture == LinkGestureDoubleClick) {
        // Leave, then found a new group.
        const int g0 = GroupOf(c);
        SetTableValue(c, c);
        if (g0 >= 0) Deactivate(c, g0, false);
        t.suspended[At(c)] = 0;
        done = FoundAndSelect(c, host, r);
        // With no free group, the highlights are cleared as for a leave.
        if (!done) ClearHighlightOnLeave(c, host);
        // Left even when no group was free: the table and byte say so.
        done = true;
    } else if (gesture == LinkGestureClick) {
        // Suspend: step out, keep the place to step back into.
        const int g = GroupOf(c);
        SetTableValue(c, c);
        ClearHighlightOnLeave(c, host);
        if (g >= 0) {
            t.suspended[At(c)] = 1;
            t.suspendedGroup[At(c)] = g;
            // The suspension is recorded first, so if g ends here Deactivate clears c's suspension
            // too.
            Deactivate(c, g, true);
        }
        t.edited[At(c)] = 0;
        LinkGroupOpen = 0;
        // With no group left in use, no suspension can be stepped back into, so all are cleared.
        if (std::none_of(t.used.begin(), t.used.end(), [](int u) { return u != 0; })) t.suspended.fill(0);
        done = true;
    } else {
        // An unknown gesture returns the default result: not handled.
        return r;
    }
    if (!done) return r;

    ApplyLinkByte(c);
    r.handled = true;
    // checked follows the final table value, not the host's button state.
    r.checked = GroupOfLinkValue(ChannelLinkTable[At(c)]) >= 0;
    return r;
}

namespace {
void SetMask(int i, unsigned mask, LinkGroupHost& host) {
    // Keeps LinkMasks, the table value and the tile display of channel i in step.
    LinkMasks[At(i)] = mask;
    SetTableValue(i, MaskLinkValue(mask));
    host.SyncGroupTiles(i, mask);
}
}  // namespace

void LeaveLinkGroupByMask(int c, LinkGroupHost& host) {
    if (!IsChannel(c)) return;
    // m is read once, so members rewritten earlier in the loop do not change which channels are
    // visited. Example: c = 1 with mask 0b0111 gives channel 1 the mask 0b0010, and channels 0 and
    // 2 the mask 0b0101.
    const unsigned m = LinkMasks[At(c)];
    const unsigned own = 1u << c;
    for (int i = 0; i < 8; ++i)
        if (m & (1u << i)) SetMask(i, i == c ? own : m & ~own, host);
    if (c == SelectedOutputChannel) {
        for (int i = 0; i < 12; ++i)
            if (i != c && (m & (1u << i))) host.SetHighlight(i, false);
    } else {
        host.SetHighlight(c, false);
    }
}

void DissolveLinkGroupByMask(int c, LinkGroupHost& host) {
    if (!IsChannel(c)) return;
    // Example: mask 0b1010 on c = 3 gives channel 1 the mask 0b0010 and channel 3 the mask 0b1000.
    const unsigned m = LinkMasks[At(c)];
    for (int i = 0; i < 8; ++i)
        if (m & (1u << i)) SetMask(i, 1u << i, host);
    // The selected channel keeps its highlight even when it was a member.
    for (int i = 0; i < 12; ++i)
        if (i != SelectedOutputChannel && (m & (1u << i))) host.SetHighlight(i, false);
}

bool AnyOutsiderLinked(int c) {
    const unsigned m = LinkMaskOf(c);
    for (int i = 0; i < 12; ++i)
        if (!(m & (1u << i)) && (MaskOfLinkValue(ChannelLinkTable[At(i)]) & ~(1u << i)) != 0) return true;
    return false;
}

bool AllEightInOneMask() {
    // Only channels 0..7 are compared; channels 8..11 may hold anything.
    for (int i = 0; i < 8; ++i)
        if (ChannelLinkTable[At(i)] != MaskLinkValue(0xFF)) return false;
    return true;
}

bool TableMaskNamesOther(int c) {
    if (!IsChannel(c)) return false;
    // Example: c = 2 with table mask 0b0101 names channel 0, so true; mask 0b0100 names only c, so
    // false. Bits 8..11 are dropped by 0xFF.
    return (MaskOfLinkValue(ChannelLinkTable[At(c)]) & 0xFFu & ~(1u << c)) != 0;
}
