/*
 * Builds link groups from the eight tile masks and runs the link dialog's two lists over them.
 * Open turns the masks into a channel matrix, derives up to four groups and fills the operable and
 * relation lists by mode. The select calls set row flags that the move calls consume. UndoMoves
 * rebuilds everything from the matrix kept since Open, and the const Ok turns the final relation
 * list into masks. Open must come first.
 */
#include "model/joint_groups.h"

#include <algorithm>

#include "model/ui_text.h"

namespace {
std::size_t At(int i) { return static_cast<std::size_t>(i); }
bool IsJointChannel(int c) { return c >= 0 && c < JointChannelCount; }

// The diagonal is skipped, so a mask that names only its own channel is not linked.
bool RowLinked(const std::array<int, JointChannelCount>& row, int c) {
    for (int j = 0; j < JointChannelCount; ++j)
        if (j != c && row[At(j)] == 1) return true;
    return false;
}
}  // namespace

// ---- JointGroup

void JointGroup::Reset() {
    members.fill(0);
    text.clear();
}

void JointGroup::SetMember(int c) {
    if (IsJointChannel(c)) members[At(c)] = 1;
}

bool JointGroup::IsMember(int c) const { return IsJointChannel(c) && members[At(c)] != 0; }

// The text is appended to, and only Reset clears it.
void JointGroup::Describe(bool chinese) {
    for (int c = 0; c < JointChannelCount; ++c)
        if (members[At(c)]) text += (chinese ? "通道" : "channel") + std::to_string(c + 1) + " ";
}

bool JointGroup::HasMembers() const {
    return std::any_of(members.begin(), members.end(), [](int m) { return m != 0; });
}

std::array<JointGroup, JointGroupCount> BuildGroups(const std::array<std::array<int, JointChannelCount>, JointChannelCount>& m) {
    std::array<JointGroup, JointGroupCount> groups{};
    int g = 0;
    for (int c = 0; c < JointChannelCount && g < JointGroupCount; ++c) {
        // Channels already placed are skipped, so each group is founded by the lowest linked
        // channel not yet in a group. The founder joins its own group only when its row names
        // itself.
        if (!RowLinked(m[At(c)], c)) continue;
        const bool member = std::any_of(groups.begin(), groups.end(), [c](const JointGroup& x) { return x.IsMember(c); });
        if (member) continue;
        for (int j = 0; j < JointChannelCount; ++j)
            if (m[At(c)][At(j)] == 1) groups[At(g)].SetMember(j);
        ++g;
    }
    return groups;
}

std::string JointMatesQuestion(const std::string& rowName, const std::string& mates, int language) {
    if (language != 0) return UiText(rowName + "与" + mates + "联调，是否添加未选中的联调项？");
    return rowName + "与" + mates + " joint debugging, whether to add unselected joint debugging item?";
}

// ---- JointDebugSession

std::string JointDebugSession::ChannelName(int c) const {
    return (language_ != 0 ? std::string("通道") : std::string("Channel")) + std::to_string(c + 1);
}

bool JointDebugSession::GroupShown(int n) const { return n >= 1 && n <= JointGroupCount && shown_[At(n - 1)] != 0; }

const JointGroup& JointDebugSession::Group(int n) const {
    static const JointGroup none;
    // An n outside 1..4 returns a static group with no members.
    return n >= 1 && n <= JointGroupCount ? groups_[At(n - 1)] : none;
}

int JointDebugSession::GroupNumberOf(int c) const {
    // The search runs from group 4 down, so a channel found in several groups reports the highest
    // number.
    for (int n = JointGroupCount; n >= 1; --n)
        if (groups_[At(n - 1)].IsMember(c)) return n;
    return 0;
}

bool JointDebugSession::IsLinked(int c) const { return IsJointChannel(c) && RowLinked(m_[At(c)], c); }

void JointDebugSession::ResetState() {
    operableFlags_.fill(0);
    relationFlags_.fill(0);
    kept_.fill(0);
    // -1 marks a channel that no move has taken; TakeFlagged stores the tile's mask here.
    movedSnapshot_.fill(-1);
    moved_ = false;
    for (JointGroup& g : groups_) g.Reset();
    shown_.fill(0);
}

void JointDebugSession::Open(JointMode mode, int owner, const std::array<unsigned, JointChannelCount>& masks, int language) {
    mode_ = mode;
    owner_ = IsJointChannel(owner) ? owner : 0;
    language_ = language;
    masks_ = masks;
    ResetState();
    // Bit j of tile i's mask becomes m_[i][j]; for example, a mask of 6 for tile 0 sets m_[0][1]
    // and m_[0][2].
    for (int i = 0; i < JointChannelCount; ++i)
        for (int j = 0; j < JointChannelCount; ++j) m_[At(i)][At(j)] = (masks[At(i)] >> j) & 1u ? 1 : 0;
    groups_ = BuildGroups(m_);
    Fill();
    chosen_.clear();
}

void JointDebugSession::Renumber() {
    for (std::size_t r = 0; r < operable_.size(); ++r) operable_[r].number = std::to_string(r + 1);
}

void JointDebugSession::Fill() {
    operable_.clear();
    relation_.clear();
    const int o = owner_;
    // In new-group mode, an unlinked owner starts group "1" alone and every other channel can be
    // moved. A linked owner's relation list holds the channels in its mask under its group number.
    if (mode_ == JointMode::NewGroup) {
        if (!IsLinked(o)) {
            relation_.push_back({"1", o});
            for (int c = 0; c < JointChannelCount; ++c)
                if (c != o) operable_.push_back({"", c});
        } else {
            const std::string number = std::to_string(GroupNumberOf(o));
            for (int c = 0; c < JointChannelCount; ++c) {
                if ((masks_[At(o)] >> c) & 1u) relation_.push_back({number, c});
                else operable_.push_back({"", c});
            }
        }
        Renumber();
        return;
    }
    // In join mode, linked channels that name the owner are operable. Other linked channels fill
    // the relation list under their group numbers and mark those groups shown, and an unlinked
    // owner is operable. Other unlinked channels appear in neither list.
    for (int c = 0; c < JointChannelCount; ++c) {
        if (IsLinked(c) && m_[At(c)][At(o)] == 1) {
            operable_.push_back({"", c});
        } else if (IsLinked(c)) {
            const int n = GroupNumberOf(c);
            relation_.push_back({std::to_string(n), c});
            if (n >= 1) shown_[At(n - 1)] = 1;
        } else if (c == o) {
            operable_.push_back({"", c});
        }
    }
    // Only operable rows are renumbered; relation rows keep their group numbers.
    Renumber();
    SortRelationList();
}

void JointDebugSession::SortRelationList() {
    std::stable_sort(relation_.begin(), relation_.end(), [this](const JointRow& a, const JointRow& b) {
        // Both keys compare as text. Group numbers and channel numbers are single digits here, so
        // text order matches numeric order.
        if (a.number != b.number) return a.number < b.number;
        return ChannelName(a.channel) < ChannelName(b.channel);
    });
}

void JointDebugSession::SelectOperable(const std::vector<int>& rows) {
    // A click replaces the previous selection rather than adding to it.
    operableFlags_.fill(0);
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(operable_.size())) operableFlags_[At(r)] = 1;
}

void JointDebugSession::SelectRelation(const std::vector<int>& rows) {
    relationFlags_.fill(0);
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(relation_.size())) relationFlags_[At(r)] = 1;
}

bool JointDebugSession::InOperable(int c) const {
    return std::any_of(operable_.begin(), operable_.end(), [c](const JointRow& r) { return r.channel == c; });
}

bool JointDebugSession::TakeFlagged(const AskMates& ask) {
    const int rows = static_cast<int>(operable_.size());
    bool any = false;
    for (int r = 0; r < rows; ++r) any = any || operableFlags_[At(r)] != 0;
    // When no row is flagged, all state stays untouched and the move stops.
    if (!any) return false;
    for (int r = 0; r < rows; ++r) {
        if (!operableFlags_[At(r)]) continue;
        const int c = operable_[At(r)].channel;
        kept_[At(c)] = 1;
        movedSnapshot_[At(c)] = masks_[At(c)];
    }
    // Offer the group mates of each selected linked channel that were not selected with it.
    const std::array<int, JointChannelCount> flagged = operableFlags_;
    for (int r = 0; r < rows; ++r) {
        if (!flagged[At(r)]) continue;
        const int c = operable_[At(r)].channel;
        if (!IsLinked(c)) continue;
        std::vector<int> candidates;
        std::string mates;
        for (const JointGroup& g : groups_) {
            if (!g.IsMember(c)) continue;
            for (int mate = 0; mate < JointChannelCount; ++mate) {
                if (mate == c || !g.IsMember(mate)) continue;
                for (int row = 0; row < rows; ++row) {
                    if (operable_[At(row)].channel != mate || operableFlags_[At(row)]) continue;
                    if (std::find(candidates.begin(), candidates.end(), row) != candidates.end()) continue;
                    candidates.push_back(row);
                    mates += ChannelName(mate) + " ";
                }
            }
        }
        // One question per selected channel lists all of its unselected mates. No mates, an empty
        // callback or a No leaves the selection as it is.
        if (mates.empty() || !ask || !ask(JointMatesQuestion(ChannelName(c), mates, language_))) continue;
        for (int row : candidates) {
            operableFlags_[At(row)] = 1;
            kept_[At(operable_[At(row)].channel)] = 1;
        }
    }
    return true;
}

void JointDebugSession::RemoveFlagged() {
    std::vector<JointRow> rest;
    for (std::size_t r = 0; r < operable_.size(); ++r)
        if (!operableFlags_[r]) rest.push_back(operable_[r]);
    operable_ = std::move(rest);
    // The flags are kept per row index, so they are cleared once the rows have shifted.
    operableFlags_.fill(0);
    moved_ = true;
}

void JointDebugSession::MoveToNewGroup(const AskMates& ask) {
    if (mode_ != JointMode::NewGroup) {
        // The button is hidden in this mode; pressed anyway it only notes a move.
        if (std::any_of(operableFlags_.begin(), operableFlags_.begin() + static_cast<long>(operable_.size()), [](int f) { return f != 0; }))
            moved_ = true;
        return;
    }
    if (!TakeFlagged(ask)) return;
    // The group keeps the relation list's number, or "1" when the list is empty. The list is then
    // rebuilt in channel order with that one number; for example, group 2 holding channels 1 and 3
    // plus flagged channel 5 becomes 1, 3, 5, all numbered "2".
    const std::string number = relation_.empty() ? std::string("1") : relation_.front().number;
    std::array<int, JointChannelCount> in{};
    for (const JointRow& r : relation_) in[At(r.channel)] = 1;
    for (std::size_t r = 0; r < operable_.size(); ++r)
        if (operableFlags_[r]) in[At(operable_[r].channel)] = 1;
    relation_.clear();
    for (int c = 0; c < JointChannelCount; ++c)
        if (in[At(c)]) relation_.push_back({number, c});
    RemoveFlagged();
    Renumber();
}

void JointDebugSession::MoveToGroup(int n, const AskMates& ask) {
    if (n < 1 || n > JointGroupCount) return;
    // The chosen group is remembered even when nothing is flagged, and Ok in join mode needs it to
    // be set.
    chosen_ = std::to_string(n);
    if (!TakeFlagged(ask)) return;
    std::vector<int> channels;
    for (std::size_t r = 0; r < operable_.size(); ++r)
        if (operableFlags_[r]) channels.push_back(operable_[r].channel);
    std::sort(channels.begin(), channels.end());
    for (int c : channels) relation_.push_back({chosen_, c});
    RemoveFlagged();
    SortRelationList();
}

void JointDebugSession::UndoMoves() {
    // Without a move there is nothing to undo. Otherwise the lists, flags and groups are rebuilt
    // from m_, which still holds the masks from Open.
    if (!moved_) return;
    ResetState();
    groups_ = BuildGroups(m_);
    Fill();
    chosen_.clear();
    moved_ = false;
}

void JointDebugSession::ClearMovedBits(std::array<unsigned, JointChannelCount>& masks) const {
    // Each channel still in the operable list drops the bits of named channels that have left the
    // list. For example, if tile 2 names channels 2 and 5 and channel 5 was moved, tile 2 loses
    // bit 5.
    for (const JointRow& row : operable_) {
        const int c = row.channel;
        for (int j = 0; j < JointChannelCount; ++j)
            if (j != c && m_[At(c)][At(j)] == 1 && !InOperable(j)) masks[At(c)] &= ~(1u << j);
    }
}

JointOutcome JointDebugSession::Ok() const {
    JointOutcome out;
    out.masks = masks_;
    // Join mode with no group chosen returns the opening masks with apply left false.
    if (mode_ == JointMode::JoinGroup && chosen_.empty()) return out;
    ClearMovedBits(out.masks);
    unsigned mask = 0;
    std::vector<int> members;
    for (const JointRow& r : relation_) {
        if (mode_ == JointMode::JoinGroup && r.number != chosen_) continue;
        // Every member of the formed group gets the same mask, including its own bit; for example,
        // relation channels 0 and 2 write 5 to tiles 0 and 2.
        mask |= 1u << r.channel;
        members.push_back(r.channel);
    }
    for (int c : members) out.masks[At(c)] = mask;
    out.apply = true;
    if (mode_ == JointMode::NewGroup) {
        out.wParam = owner_;
        out.lParam = 0;
    } else {
        // Here chosen_ holds 1..4 because MoveToGroup sets only valid numbers. The message names
        // the chosen group's lowest member as found at Open, or the owner if the group had no
        // members.
        const JointGroup& g = Group(std::stoi(chosen_));
        int first = 0;
        while (first < JointChannelCount && !g.IsMember(first)) ++first;
        out.wParam = first < JointChannelCount ? first : owner_;
        out.lParam = 1;
    }
    return out;
}
