/*
 * Keeps the availability state of the 25 speaker positions and applies the rules that follow when
 * a channel takes or releases one. ApplyRule splits positions into front (1..12), rear (13..18)
 * and centre and subwoofer (19..24) rules. After a front or rear change, the changed side is
 * mirrored onto the opposite side. TakeReceivedSpeakerRows loads received assignments, drops
 * invalid and duplicate positions, then takes every assignment again. The pair tables and
 * SpeakerGroups are derived from the assignments.
 */
#include "model/speaker_positions.h"

#include <utility>

#include "model/channel_links.h"
#include "model/ktv_data.h"

std::array<std::uint8_t, SpeakerStateSize> SpeakerPositionState{};
std::array<std::uint8_t, SpeakerStateSize> DefaultSpeakerPositionState{};
std::array<ChannelPair, ChannelPairCount> LeftRightPairTable{};
std::array<ChannelPair, ChannelPairCount> LinkPairTable{};
SpeakerGroupTable SpeakerGroups;

// Indexed by position; the left and right halves reuse the same names.
const std::array<const char*, SpeakerPositionMax + 1> SpeakerPositionTextEn{
    "NULL",
    "Tweeter", "Midrange", "Woofer", "Midrange Tweeter", "Midrange Woofer", "Full",
    "Tweeter", "Midrange", "Woofer", "Midrange Tweeter", "Midrange Woofer", "Full",
    "Tweeter", "Woofer", "Full",
    "Tweeter", "Woofer", "Full",
    "Tweeter", "Woofer", "Full",
    "L-Subwoofer", "R-Subwoofer", "Subwoofer"};
const std::array<const char*, SpeakerPositionMax + 1> SpeakerPositionTextCn{
    "空",
    "高频", "中频", "低频", "中高频", "中低频", "全频",
    "高频", "中频", "低频", "中高频", "中低频", "全频",
    "高频", "低频", "全频",
    "高频", "低频", "全频",
    "高频", "低频", "全频",
    "左超低", "右超低", "超低"};
// The opposite-side partner of each position: 1..6 with 7..12, 13..15 with 16..18, and 22 with 23.
// A 0 means no partner; for example, MirrorOf(2) is 8.
const std::array<std::uint8_t, SpeakerPositionMax + 1> SpeakerPositionMirror{
    0,
    7, 8, 9, 10, 11, 12,
    1, 2, 3, 4, 5, 6,
    16, 17, 18,
    13, 14, 15,
    0, 0, 0,
    23, 22, 0};

namespace {

// S does no range check; ApplyRule filters the position before any rule reaches it.
std::uint8_t& S(int p) { return SpeakerPositionState[static_cast<std::size_t>(p)]; }
bool Taken(int p) { return S(p) == PositionTaken; }
// Taken stays taken and any other state becomes free; for example, unavailable becomes free.
void Keep(int p) { S(p) = Taken(p) ? PositionTaken : PositionFree; }
// Front pair k (1..5): neither the left position k nor the right position k + 6 is taken.
bool PairFree(int k) { return !Taken(k) && !Taken(k + 6); }
bool ValidChannel(int c) { return c >= 0 && c < SpeakerChannelCount; }

// The front full-range position of one side: free while no front position 1..5 or 7..11 is taken.
void FrontFullRangeRule(int full) {
    bool anyTaken = false;
    for (int k = 1; k <= 5; ++k) anyTaken = anyTaken || Taken(k) || Taken(k + 6);
    S(full) = anyTaken ? PositionUnavailable : PositionFree;
}

// Copies one side's states onto the other, leaving the other side's taken positions alone.
void Mirror(int from, int to, int count) {
    for (int k = 0; k < count; ++k) {
        if (Taken(to + k)) continue;
        // A position taken on the source side leaves its partner free, since another channel may
        // still take it. Any other state is copied across; for example, after taking left tweeter
        // 1, position 7 stays free while unavailable 4 is copied to 10.
        S(to + k) = Taken(from + k) ? PositionFree : S(from + k);
    }
}

enum Front { T = 1, M = 2, W = 3, MT = 4, MW = 5, F = 6 };

// o = 0 for the left side, 6 for the right; the pair tests look at both sides either way.
void TakeFront(int local, int o) {
    auto set = [o](int k, std::uint8_t v) { S(k + o) = v; };
    auto keepIf = [o](int k, bool condition) {
        if (condition) Keep(k + o);
        else S(k + o) = PositionUnavailable;
    };
    // Every condition reads the states as they were before this take.
    const bool p1 = PairFree(1), p2 = PairFree(2), p3 = PairFree(3), p4 = PairFree(4), p5 = PairFree(5);
    switch (local) {
    case T:
        set(T, PositionTaken);
        // A tweeter leaves midrange and woofer open only while neither side holds a midrange
        // woofer (pair 5).
        keepIf(M, p5);
        keepIf(W, p5);
        set(MT, PositionUnavailable);
        // Midrange woofer stays open only while both midrange pair 2 and woofer pair 3 are unused.
        keepIf(MW, p2 && p3);
        set(F, PositionUnavailable);
        break;
    case M:
        Keep(T + o);
        set(M, PositionTaken);
        Keep(W + o);
        set(MT, PositionUnavailable);
        set(MW, PositionUnavailable);
        set(F, PositionUnavailable);
        break;
    case W:
        // A woofer leaves tweeter and midrange open only while neither side holds a midrange
        // tweeter (pair 4).
        keepIf(T, p4);
        keepIf(M, p4);
        set(W, PositionTaken);
        // Midrange tweeter stays open only while pairs 1 and 2 are unused on both sides.
        keepIf(MT, p2 && p1);
        set(MW, PositionUnavailable);
        set(F, PositionUnavailable);
        break;
    case MT:
        set(T, PositionUnavailable);
        set(M, PositionUnavailable);
        Keep(W + o);
        set(MT, PositionTaken);
        set(MW, PositionUnavailable);
        set(F, PositionUnavailable);
        break;
    case MW:
        Keep(T + o);
        set(M, PositionUnavailable);
        set(W, PositionUnavailable);
        set(MT, PositionUnavailable);
        set(MW, PositionTaken);
        set(F, PositionUnavailable);
        break;
    case F:
        // A full-range speaker shuts every other front position of its side.
        for (int k = T; k <= MW; ++k) set(k, PositionUnavailable);
        set(F, PositionTaken);
        break;
    default: break;
    }
}

void ReleaseFront(int local, int o) {
    auto free = [o](int k) { S(k + o) = PositionFree; };
    switch (local) {
    case T:
        free(T);
        // Midrange tweeter reopens only when no midrange, tweeter or midrange woofer is taken on
        // either side.
        if (PairFree(2) && PairFree(1) && PairFree(5)) free(MT);
        FrontFullRangeRule(F + o);
        break;
    case M:
        free(M);
        if (PairFree(2)) {
            // Each combined position reopens only if its other part is free on this side.
            if (S(T + o) == PositionFree) free(MT);
            if (S(W + o) == PositionFree) free(MW);
        }
        FrontFullRangeRule(F + o);
        break;
    case W:
        free(W);
        if (PairFree(2) && PairFree(3) && PairFree(4)) free(MW);
        FrontFullRangeRule(F + o);
        break;
    case MT:
        free(MT);
        if (PairFree(4)) {
            free(T);
            free(M);
        }
        if (PairFree(4) && PairFree(3)) free(MW);
        FrontFullRangeRule(F + o);
        break;
    case MW:
        free(MW);
        if (PairFree(5)) {
            free(M);
            free(W);
        }
        if (PairFree(5) && PairFree(1)) free(MT);
        FrontFullRangeRule(F + o);
        break;
    case F: {
        // The other side's full range: while it is taken, only this side's full range is freed.
        const int otherFull = o == 0 ? 12 : 6;
        if (!Taken(otherFull))
            for (int k = T; k <= MW; ++k) free(k);
        free(F);
        break;
    }
    default: break;
    }
}

// Rear side: b = 13 (left) or 16 (right); tweeter b, woofer b + 1, full range b + 2.
void TakeRear(int p, int b) {
    if (p == b) {
        S(b) = PositionTaken;
        // The woofer keeps its state and becomes free unless it is taken; this side's full range
        // becomes unavailable.
        Keep(b + 1);
        S(b + 2) = PositionUnavailable;
    } else if (p == b + 1) {
        S(b + 1) = PositionTaken;
        Keep(b);
        S(b + 2) = PositionUnavailable;
    } else {
        S(b) = PositionUnavailable;
        S(b + 1) = PositionUnavailable;
        S(b + 2) = PositionTaken;
    }
}

void ReleaseRear(int p, int b) {
    if (p == b + 2) {
        // The partner full range, 18 for the left rear and 15 for the right rear.
        const int otherFull = b == 13 ? 18 : 15;
        if (!Taken(otherFull)) {
            S(b) = PositionFree;
            S(b + 1) = PositionFree;
        }
        S(b + 2) = PositionFree;
        return;
    }
    S(p) = PositionFree;
    // This side's full range reopens only when no rear tweeter or woofer is taken on either side.
    const bool anyTaken = Taken(13) || Taken(14) || Taken(16) || Taken(17);
    S(b + 2) = anyTaken ? PositionUnavailable : PositionFree;
}

// Centre (b = 19) and subwoofers (b = 22): two parts b and b + 1, or the single b + 2.
void TakeTriple(int p, int b) {
    if (p == b) {
        S(b) = PositionTaken;
        Keep(b + 1);
        S(b + 2) = PositionUnavailable;
    } else if (p == b + 1) {
        Keep(b);
        S(b + 1) = PositionTaken;
        S(b + 2) = PositionUnavailable;
    } else {
        S(b) = PositionUnavailable;
        S(b + 1) = PositionUnavailable;
        S(b + 2) = PositionTaken;
    }
}

void ReleaseTriple(int p, int b) {
    if (p == b) {
        S(b) = PositionFree;
        // The single position reopens only when the other part is not taken.
        S(b + 2) = Taken(b + 1) ? PositionUnavailable : PositionFree;
    } else if (p == b + 1) {
        S(b + 1) = PositionFree;
        S(b + 2) = Taken(b) ? PositionUnavailable : PositionFree;
    } else {
        S(b) = PositionFree;
        S(b + 1) = PositionFree;
        S(b + 2) = PositionFree;
    }
}

void ReleaseNone(int channel) {
    bool someoneWithout = false;
    for (int c = 0; c < SpeakerChannelCount; ++c)
        if (c != channel && SpeakerAssignment(c) == 0) someoneWithout = true;
    // Entry 0 stays taken while any other channel still has no position; the releasing channel is
    // left out of the count.
    S(0) = someoneWithout ? PositionTaken : PositionFree;
}

void ApplyRule(int position, int channel, bool take) {
    // Positions outside 0..24 change nothing.
    if (position < 0 || position > SpeakerPositionMax) return;
    if (position == 0) {
        if (take) S(0) = PositionTaken;
        else ReleaseNone(channel);
    } else if (position <= 12) {
        // For example, position 9 gives o = 6 and local 3, the right woofer.
        const int o = position <= 6 ? 0 : 6;
        if (take) TakeFront(position - o, o);
        else ReleaseFront(position - o, o);
        // The side just changed is mirrored onto the other side, so both sides follow the same
        // rule outcome.
        if (o == 0) Mirror(1, 7, 6);
        else Mirror(7, 1, 6);
    } else if (position <= 18) {
        const int b = position <= 15 ? 13 : 16;
        if (take) TakeRear(position, b);
        else ReleaseRear(position, b);
        if (b == 13) Mirror(13, 16, 3);
        else Mirror(16, 13, 3);
    } else {
        const int b = position <= 21 ? 19 : 22;
        if (take) TakeTriple(position, b);
        else ReleaseTriple(position, b);
    }
}

bool IsRightSide(int p) { return (p >= 7 && p <= 12) || (p >= 16 && p <= 18) || p == 23; }

int MirrorOf(int p) {
    return p >= 0 && p <= SpeakerPositionMax ? SpeakerPositionMirror[static_cast<std::size_t>(p)] : 0;
}

bool FindPairsInto(std::array<ChannelPair, ChannelPairCount>& table) {
    for (auto& r : table) r.Used = 0;
    for (int i = 0; i < SpeakerChannelCount - 1; ++i) {
        // Only positions with an opposite-side partner can form a pair.
        const int m = MirrorOf(SpeakerAssignment(i));
        if (m == 0) continue;
        for (int j = i + 1; j < SpeakerChannelCount; ++j) {
            if (SpeakerAssignment(j) != m) continue;
            for (auto& r : table) {
                if (r.Used != 0) continue;
                // The pair goes into the first unused slot; if every slot is used, the pair is
                // dropped.
                r = ChannelPair{i, j, 1};
                break;
            }
            // Each channel i is paired with at most the first later channel that holds its
            // partner.
            break;
        }
    }
    for (const auto& r : table)
        if (r.Used != 0) return true;
    return false;
}

// The group of a position for IsSameSpeakerGroup: 1 front left, 2 front right, 3 rear left,
// 4 rear right, 5 centre, 0 none (full range, subwoofers, none).
int GroupOf(int p) {
    if (p >= 1 && p <= 5) return 1;
    if (p >= 7 && p <= 11) return 2;
    if (p == 13 || p == 14) return 3;
    if (p == 16 || p == 17) return 4;
    if (p == 19 || p == 20) return 5;
    return 0;
}

}  // namespace

// Sets only the position states; the channel assignments are untouched.
void InitSpeakerPositions() { SpeakerPositionState.fill(PositionFree); }

void TakeSpeakerPosition(int position, int channel) { ApplyRule(position, channel, true); }
void ReleaseSpeakerPosition(int position, int channel) { ApplyRule(position, channel, false); }

void ApplyAssignedSpeakerPositions() {
    for (int c = 0; c < SpeakerChannelCount; ++c) {
        const int p = SpeakerAssignment(c);
        // Position 0 is taken like any other; values above 24 are skipped.
        if (p > SpeakerPositionMax) continue;
        TakeSpeakerPosition(p, c);
    }
}

bool RemoveInvalidPositions() {
    bool cleared = false;
    for (int c = 0; c < SpeakerChannelCount; ++c) {
        if (SpeakerAssignment(c) > SpeakerPositionMax) {
            SpeakerAssignment(c) = 0;
            cleared = true;
        }
    }
    return cleared;
}

bool RemoveDuplicatePositions() {
    // Positions the device cannot mean (above 24) are cleared here too, so that every caller that
    // cleans received assignments also writes these back to the device.
    bool cleared = RemoveInvalidPositions();
    // The lowest channel keeps a repeated position and later channels fall back to 0. For example,
    // if channels 2 and 5 both hold 3, channel 5 becomes 0. Repeats of 0 are allowed.
    for (int i = 0; i < SpeakerChannelCount - 1; ++i) {
        const std::uint8_t p = SpeakerAssignment(i);
        if (p == 0) continue;
        for (int j = i + 1; j < SpeakerChannelCount; ++j) {
            if (SpeakerAssignment(j) == p) {
                SpeakerAssignment(j) = 0;
                cleared = true;
            }
        }
    }
    return cleared;
}

bool AnySpeakerPositionAssigned() {
    for (int c = 0; c < SpeakerChannelCount; ++c)
        if (SpeakerAssignment(c) != 0) return true;
    return false;
}

bool FindLeftRightPairs() { return FindPairsInto(LeftRightPairTable); }

bool BuildLinkPairs() {
    const bool any = FindPairsInto(LinkPairTable);
    for (auto& r : LinkPairTable) {
        if (r.Used == 0) continue;
        // Swaps the pair so that First holds the channel on the left side.
        if (IsRightSide(SpeakerAssignment(r.First))) std::swap(r.First, r.Second);
    }
    return any;
}

bool IsSameSpeakerGroup(int channelA, int channelB) {
    if (!ValidChannel(channelA) || !ValidChannel(channelB)) return false;
    const int group = GroupOf(SpeakerAssignment(channelA));
    // Group 0 never matches, so two full-range or subwoofer channels are never the same group.
    return group != 0 && GroupOf(SpeakerAssignment(channelB)) == group;
}

bool IsChannelLinked(int channel) { return HasLinkedChannels(channel); }

bool TakeReceivedSpeakerRows(std::uint8_t* row1, std::uint8_t* row2) {
    if (row1 == nullptr || row2 == nullptr) return false;
    InitSpeakerPositions();
    // Channels 0..7 come from row1 and channels 8..11 from row2.
    for (int c = 0; c < SpeakerChannelCount; ++c) SpeakerAssignment(c) = c < 8 ? row1[c] : row2[c - 8];
    const bool cleaned = RemoveDuplicatePositions();
    if (cleaned)
        for (int c = 0; c < SpeakerChannelCount; ++c) (c < 8 ? row1[c] : row2[c - 8]) = SpeakerAssignment(c);
    // The state is built only after cleaning, so a duplicate never takes a position twice.
    ApplyAssignedSpeakerPositions();
    return cleaned;
}

void SpeakerGroupTable::Rebuild(HideOnRebuild* dialog) {
    *this = SpeakerGroupTable{};
    // Member arrays are indexed by channel; -1 marks a channel outside that group.
    auto clear = [](std::array<int, 12>& a) { a.fill(-1); };
    clear(CentreMembers);
    clear(FrontLeftMembers);
    clear(FrontRightMembers);
    clear(RearLeftMembers);
    clear(RearRightMembers);
    clear(SubPairMembers);
    FrontLeftTypes.fill(-1);
    FrontRightTypes.fill(-1);

    int centre = 0, frontLeft = 0, frontRight = 0, rearLeft = 0, rearRight = 0, subPair = 0;
    for (int k = 0; k < SpeakerChannelCount; ++k) {
        const int p = SpeakerAssignment(k);
        const auto i = static_cast<std::size_t>(k);
        if (p >= 1 && p <= 5) {
            FrontLeftMembers[i] = k;
            // Only the first three front types are kept, but the count still covers every member.
            if (frontLeft < 3) FrontLeftTypes[static_cast<std::size_t>(frontLeft)] = p;
            ++frontLeft;
        } else if (p >= 7 && p <= 11) {
            FrontRightMembers[i] = k;
            if (frontRight < 3) FrontRightTypes[static_cast<std::size_t>(frontRight)] = p;
            ++frontRight;
        } else if (p == 13 || p == 14) {
            RearLeftMembers[i] = k;
            ++rearLeft;
        } else if (p == 16 || p == 17) {
            RearRightMembers[i] = k;
            ++rearRight;
        } else if (p == 19 || p == 20) {
            CentreMembers[i] = k;
            ++centre;
        } else if (p == 22 || p == 23) {
            SubPairMembers[i] = k;
            ++subPair;
        }
    }
    // A group is active (0) only with two or three members; otherwise it is -1.
    auto active = [](int count) { return count == 2 || count == 3 ? 0 : -1; };
    CentreActive = active(centre);
    RearLeftActive = active(rearLeft);
    RearRightActive = active(rearRight);
    SubPairActive = active(subPair);

    auto front = [](int count, const std::array<int, 3>& types, int tweeter, int woofer, int& act, int& kind) {
        act = -1;
        kind = -1;
        if (count == 2) {
            act = 0;
            const bool hasTweeter = types[0] == tweeter || types[1] == tweeter;
            const bool hasWoofer = types[0] == woofer || types[1] == woofer;
            // With two members, the kind is 2 for a tweeter and a woofer, 1 for a tweeter with
            // another type, and 3 with no tweeter. Three members give 4; for example, left
            // positions 1 and 3 give kind 2.
            if (hasTweeter) kind = hasWoofer ? 2 : 1;
            else kind = 3;
        } else if (count == 3) {
            act = 0;
            kind = 4;
        }
    };
    front(frontLeft, FrontLeftTypes, 1, 3, FrontLeftActive, FrontLeftKind);
    front(frontRight, FrontRightTypes, 7, 9, FrontRightActive, FrontRightKind);

    if (dialog != nullptr) dialog->Hide();
}

void ResetSpeakerPositions() {
    // Zero-fills the state rather than marking positions free; InitSpeakerPositions is what sets
    // PositionFree.
    SpeakerPositionState.fill(0);
    DefaultSpeakerPositionState.fill(0);
    LeftRightPairTable.fill(ChannelPair{});
    LinkPairTable.fill(ChannelPair{});
    SpeakerGroups.Rebuild(nullptr);
}
