#pragma once
// The link-settings dialog's working part: the groups found in the tiles' member masks of
// channels 1..8, the two lists it shows (channels that can be moved, and the group being formed or
// the other groups), the moves between them, the undo and the masks that OK writes. The dialog
// shows the lists and asks the Yes/No question; everything else happens here.
#include <array>
#include <functional>
#include <string>
#include <vector>

constexpr int JointChannelCount = 8;
constexpr int JointGroupCount = 4;

// One group found at opening: member flags of channels 0..7 and a description text.
struct JointGroup {
    std::array<int, JointChannelCount> members{};
    std::string text;

    void Reset();
    void SetMember(int channel);       // channels outside 0..7 change nothing
    bool IsMember(int channel) const;  // false outside 0..7
    // Appends "通道%d " (Chinese) or "channel%d " (English) for each member.
    void Describe(bool chinese);
    bool HasMembers() const;
};

enum class JointMode { NewGroup, JoinGroup };

// A list row: column 0 (a number as text) and the channel whose name is column 1.
struct JointRow {
    std::string number;
    int channel = 0;
    friend bool operator==(const JointRow&, const JointRow&) = default;
};

// What OK does: the masks of tiles 0..7 to write, and the message to post to the output editor.
struct JointOutcome {
    bool apply = false;  // false: nothing is written and nothing posted
    std::array<unsigned, JointChannelCount> masks{};
    int wParam = 0;
    int lParam = 0;
};

// Groups from a mask snapshot: m[c][j] = 1 when tile c's mask holds channel j. A channel that
// names another one and is in no group yet founds the next group with every channel its row
// names. At most four groups are made (masks that do not name each other back could make more);
// channels left over belong to no group.
std::array<JointGroup, JointGroupCount> BuildGroups(const std::array<std::array<int, JointChannelCount>, JointChannelCount>& m);

class JointDebugSession {
public:
    // The Yes/No question about unselected group mates; true for Yes.
    using AskMates = std::function<bool(const std::string& question)>;

    // Opening: masks of tiles 0..7 as they are now, the mode, the owner channel (0..7; others are
    // taken as 0) and the language (0 English).
    void Open(JointMode mode, int owner, const std::array<unsigned, JointChannelCount>& masks, int language);

    const std::vector<JointRow>& Operable() const { return operable_; }
    const std::vector<JointRow>& Relation() const { return relation_; }
    std::string ChannelName(int channel) const;
    bool GroupShown(int n) const;  // n 1..4
    const JointGroup& Group(int n) const;  // n 1..4
    int GroupNumberOf(int channel) const;  // 0 when in no group
    bool IsLinked(int channel) const;
    const std::string& ChosenGroup() const { return chosen_; }
    bool Moved() const { return moved_; }
    JointMode Mode() const { return mode_; }

    // A click in a list: the rows selected in it now (indexes out of range are ignored).
    void SelectOperable(const std::vector<int>& rows);
    void SelectRelation(const std::vector<int>& rows);

    // ">>" (new group), ">>n" (join group n, 1..4; others do nothing) and "<<".
    void MoveToNewGroup(const AskMates& ask);
    void MoveToGroup(int n, const AskMates& ask);
    void UndoMoves();
    // OK.
    JointOutcome Ok() const;

private:
    void ResetState();
    void Fill();
    void SortRelationList();
    void Renumber();
    // Steps 1..3 of a move; false when no operable row is flagged.
    bool TakeFlagged(const AskMates& ask);
    void RemoveFlagged();
    bool InOperable(int channel) const;
    void ClearMovedBits(std::array<unsigned, JointChannelCount>& masks) const;

    JointMode mode_ = JointMode::NewGroup;
    int owner_ = 0;
    int language_ = 0;
    std::array<unsigned, JointChannelCount> masks_{};
    std::array<std::array<int, JointChannelCount>, JointChannelCount> m_{};
    std::array<JointGroup, JointGroupCount> groups_{};
    std::array<int, JointGroupCount> shown_{};
    std::vector<JointRow> operable_, relation_;
    std::array<int, JointChannelCount> operableFlags_{};
    std::array<int, JointChannelCount> relationFlags_{};
    std::array<int, JointChannelCount> kept_{};
    std::array<long long, JointChannelCount> movedSnapshot_{};
    bool moved_ = false;
    std::string chosen_;
};

// The question's text: the row's name, "与", the mates (each followed by a blank) and the ending.
std::string JointMatesQuestion(const std::string& rowName, const std::string& mates, int language);
