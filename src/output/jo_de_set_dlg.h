#pragma once
// The link-settings ("joint debug") dialog: forms link groups among output channels 1..8 from the
// tiles' member masks, in new-group mode (the owner gathers channels) or join-group mode (the
// owner and its mates move into another group). The lists and moves are the core's
// (model/joint_groups.h); OK writes the masks and asks the output editor to apply them.
#include <QDialog>

#include <functional>
#include <string>

#include "model/joint_groups.h"

class CBitButton;
class COutRoute_Dlg;
class CTransparentStatic;
class MessageTarget;
class QTreeWidget;

class CJoDeSet_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 963;
    static constexpr int OperableListId = 2832, RelationListId = 2833;
    static constexpr int MoveId = 2819, UndoId = 2820;
    static constexpr int Join1Id = 2822, Join2Id = 2821, Join3Id = 2823, Join4Id = 2824;
    static constexpr int OperableLabelId = 2835, RelationLabelId = 2836;
    static constexpr std::uint32_t ListColour = 0x00FFF7F7;  // RGB(247, 247, 255)

    explicit CJoDeSet_Dlg(QWidget* parent = nullptr);

    // Set by the opener before the dialog runs.
    void SetOwnerTile(COutRoute_Dlg* tile) { ownerTile_ = tile; }
    void SetMode(JointMode mode) { mode_ = mode; }
    void SetOwnerChannel(int channel) { owner_ = channel; }
    // The question about unselected group mates (default: the program's Yes/No box).
    std::function<bool(const std::string& question)> ask;
    // Where OK posts WM_APPLY_LINK_GROUPS (default: the main view's output editor).
    MessageTarget* applyTarget = nullptr;

    // The opening: lists, groups and buttons from the masks as they are now.
    void OnInitDialog();
    // The buttons and OK.
    void OnMove();
    void OnJoin(int group);
    void OnUndo();
    void OnOK();

    QTreeWidget* OperableList() const { return operable_; }
    QTreeWidget* RelationList() const { return relation_; }
    CBitButton* Button(int id) const;
    CTransparentStatic* Label(int id) const;
    const JointDebugSession& Session() const { return session_; }
    // The rows each list shows: "number|name".
    std::vector<QString> Rows(const QTreeWidget* list) const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLists();
    void TakeClick(QTreeWidget* list);
    bool Ask(const std::string& question);

    COutRoute_Dlg* ownerTile_ = nullptr;
    JointMode mode_ = JointMode::NewGroup;
    int owner_ = 0;
    JointDebugSession session_;
    QTreeWidget* operable_ = nullptr;
    QTreeWidget* relation_ = nullptr;
    bool opened_ = false;
};

// The tile's link-group commands run it: mode 0 new group, 1 join group.
void RunJointDebugDialog(COutRoute_Dlg& tile, int mode);
