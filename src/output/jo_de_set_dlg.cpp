/*
 * Runs the joint-debug settings dialog. Two lists show the channels that can be moved and the
 * current link relations, both taken from a JointSession opened with the mode, the owner tile and
 * every channel's link mask. The move, join and undo buttons call the matching session operation,
 * and each is followed by a full refill of both lists. List selections reach the session only on
 * mouse release. OK asks the session for an outcome and, when it applies, writes the masks to
 * LinkMasks and posts WM_APPLY_LINK_GROUPS. Callers set mode, owner tile and channel before exec,
 * because the session opens on the first show.
 */
#include "output/jo_de_set_dlg.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include "controls/bit_button.h"
#include "controls/transparent_static.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "output/output_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "resources/gui_objects.h"
#include "shell/message_box_dlg.h"
#include "shell/tuner_view.h"

namespace {
// Built once on first use and shared by every instance of the dialog.
const DialogTemplate& JointTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CJoDeSet_Dlg::TemplateId;
        d.dlu = QSize(274, 197);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 10;
        const QString button = QStringLiteral("CBitButton");
        const QString label = QStringLiteral("CTransparentStatic");
        const QString list = QStringLiteral("SysListView32");
        d.controls = {
            {CJoDeSet_Dlg::OperableLabelId, label, QString(), QRect(8, 8, 90, 10), 0},
            {CJoDeSet_Dlg::OperableListId, list, QString(), QRect(8, 22, 90, 134), 0},
            {CJoDeSet_Dlg::RelationLabelId, label, QString(), QRect(166, 8, 100, 10), 0},
            {CJoDeSet_Dlg::RelationListId, list, QString(), QRect(166, 22, 100, 134), 0},
            {CJoDeSet_Dlg::Join1Id, button, QStringLiteral(">>1"), QRect(112, 30, 40, 14), 0},
            {CJoDeSet_Dlg::Join2Id, button, QStringLiteral(">>2"), QRect(112, 50, 40, 14), 0},
            {CJoDeSet_Dlg::MoveId, button, QStringLiteral(">>"), QRect(112, 70, 40, 14), 0},
            {CJoDeSet_Dlg::Join3Id, button, QStringLiteral(">>3"), QRect(112, 90, 40, 14), 0},
            {CJoDeSet_Dlg::Join4Id, button, QStringLiteral(">>4"), QRect(112, 110, 40, 14), 0},
            {CJoDeSet_Dlg::UndoId, button, QStringLiteral("<<"), QRect(112, 130, 40, 14), 0},
            {IDOK, button, QStringLiteral("OK"), QRect(216, 170, 50, 16), 1},
        };
        return d;
    }();
    return t;
}

// Extended selection lets several rows be picked, and TakeClick passes every selected row to the
// session.
QTreeWidget* MakeList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setDragEnabled(false);
    list->setUniformRowHeights(true);
    list->setStyleSheet(QStringLiteral("QTreeView { background: rgb(247,247,255); color: black; gridline-color: #c0c0c8; }"
                                       "QTreeView::item { border-bottom: 1px solid #c8c8d0; border-right: 1px solid #c8c8d0; }"));
    return list;
}

// Ids of the join buttons by group: JoinIds[n - 1] is the ">>n" button.
constexpr int JoinIds[4] = {CJoDeSet_Dlg::Join1Id, CJoDeSet_Dlg::Join2Id, CJoDeSet_Dlg::Join3Id, CJoDeSet_Dlg::Join4Id};
}  // namespace

CJoDeSet_Dlg::CJoDeSet_Dlg(QWidget* parent) : QDialog(parent) {
    BuildDialog(this, JointTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind == u"CBitButton") return new CBitButton(p);
        if (c.kind == u"CTransparentStatic") return new CTransparentStatic(p);
        if (c.kind == u"SysListView32") return MakeList(p);
        return nullptr;
    });
    ApplyDialogLook(this, JointTemplate().fontPoints);
    // The bitmap buttons get their template captions here; OnInitDialog later replaces the OK
    // caption for the language.
    for (const DialogControl& c : JointTemplate().controls)
        if (c.kind == u"CBitButton") Button(c.id)->setText(c.text);
    operable_ = static_cast<QTreeWidget*>(GetDlgItem(this, OperableListId));
    relation_ = static_cast<QTreeWidget*>(GetDlgItem(this, RelationListId));
    // The filter is put on the viewports because a tree widget's mouse events arrive there.
    for (QTreeWidget* list : {operable_, relation_}) list->viewport()->installEventFilter(this);
    connect(Button(MoveId), &QAbstractButton::clicked, this, [this] { OnMove(); });
    connect(Button(UndoId), &QAbstractButton::clicked, this, [this] { OnUndo(); });
    connect(Button(IDOK), &QAbstractButton::clicked, this, [this] { OnOK(); });
    for (int n = 1; n <= 4; ++n)
        connect(Button(JoinIds[n - 1]), &QAbstractButton::clicked, this, [this, n] { OnJoin(n); });
}

// dynamic_cast gives nullptr for an id that is missing or isn't of that class.
CBitButton* CJoDeSet_Dlg::Button(int id) const { return dynamic_cast<CBitButton*>(GetDlgItem(this, id)); }
CTransparentStatic* CJoDeSet_Dlg::Label(int id) const { return dynamic_cast<CTransparentStatic*>(GetDlgItem(this, id)); }

void CJoDeSet_Dlg::showEvent(QShowEvent* e) {
    // opened_ keeps the session from being reopened when the same dialog is shown again, so
    // pending moves survive a hide and show.
    if (!opened_) OnInitDialog();
    QDialog::showEvent(e);
}

void CJoDeSet_Dlg::OnInitDialog() {
    opened_ = true;
    const bool chinese = LanguageFlag != 0;
    const QFont& font = UiFont(chinese ? FontArial16Bold : FontArial16Alt);
    for (QWidget* w : {static_cast<QWidget*>(operable_), static_cast<QWidget*>(relation_),
                       static_cast<QWidget*>(Label(OperableLabelId)), static_cast<QWidget*>(Label(RelationLabelId))})
        w->setFont(font);
    setWindowTitle(chinese ? QStringLiteral("联调设置") : QStringLiteral("Joint Debug Settings"));
    Button(IDOK)->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
    const QString column = chinese ? QStringLiteral("通道名:") : QStringLiteral("Channel Name:");
    Label(OperableLabelId)->SetText(chinese ? QStringLiteral("可操作通道:") : QStringLiteral("Operable channel:"));
    Label(RelationLabelId)->SetText(chinese ? QStringLiteral("联调关系:") : QStringLiteral("joint debug relations:"));
    for (QTreeWidget* list : {operable_, relation_}) {
        list->setHeaderLabels({QStringLiteral("ID"), column});
        list->headerItem()->setTextAlignment(0, Qt::AlignCenter);
        list->setColumnWidth(0, 40);
        list->setColumnWidth(1, 110);
    }
    // The session opens with every channel's mask as read now; in this file, LinkMasks is written
    // back only in OnOK.
    std::array<unsigned, JointChannelCount> masks{};
    for (int c = 0; c < JointChannelCount; ++c) masks[static_cast<std::size_t>(c)] = LinkMaskOf(c);
    session_.Open(mode_, owner_, masks, LanguageFlag);
    ShowLists();
    // In join mode the single move button is hidden and only the ">>n" buttons of groups the
    // session reports as shown appear. In new-group mode all four ">>n" buttons stay hidden.
    const bool join = mode_ == JointMode::JoinGroup;
    Button(MoveId)->setVisible(!join);
    for (int n = 1; n <= 4; ++n) Button(JoinIds[n - 1])->setVisible(join && session_.GroupShown(n));
}

void CJoDeSet_Dlg::ShowLists() {
    auto fill = [this](QTreeWidget* list, const std::vector<JointRow>& rows) {
        // Clearing first makes each refill replace the rows rather than append to them.
        list->clear();
        for (const JointRow& r : rows) {
            auto* item = new QTreeWidgetItem(list, {QString::fromStdString(r.number),
                                                    QString::fromStdString(session_.ChannelName(r.channel))});
            item->setTextAlignment(0, Qt::AlignCenter);
        }
    };
    fill(operable_, session_.Operable());
    fill(relation_, session_.Relation());
}

// Each row becomes "ID|name"; for example, ID 3 and name CH3 give "3|CH3".
std::vector<QString> CJoDeSet_Dlg::Rows(const QTreeWidget* list) const {
    std::vector<QString> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1));
    return rows;
}

// Passes the indexes of all selected rows in list order, or an empty vector when the click left
// nothing selected.
void CJoDeSet_Dlg::TakeClick(QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) rows.push_back(i);
    if (list == operable_) session_.SelectOperable(rows);
    else session_.SelectRelation(rows);
}

bool CJoDeSet_Dlg::eventFilter(QObject* watched, QEvent* event) {
    // Only a click takes a list's selection; keys and double clicks leave the flags.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QTreeWidget* list : {operable_, relation_})
            if (watched == list->viewport()) TakeClick(list);
    }
    // Double clicks on the watched viewports are consumed, so the lists never act on them.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    return QDialog::eventFilter(watched, event);
}

bool CJoDeSet_Dlg::Ask(const std::string& question) {
    // When the ask callback is set, its answer replaces the message box; otherwise the answer is
    // yes only when the box returns IDYES.
    if (ask) return ask(question);
    return DoMessageBox(QString::fromStdString(question), 0x4, LanguageFlag != 0 ? -2 : -3) == IDYES;
}

void CJoDeSet_Dlg::OnMove() {
    // The session may ask questions through Ask while it moves, and its answers decide what is
    // moved.
    session_.MoveToNewGroup([this](const std::string& q) { return Ask(q); });
    ShowLists();
}

void CJoDeSet_Dlg::OnJoin(int group) {
    session_.MoveToGroup(group, [this](const std::string& q) { return Ask(q); });
    ShowLists();
}

void CJoDeSet_Dlg::OnUndo() {
    // Undo does nothing, not even a refill, when the session reports no moves.
    if (!session_.Moved()) return;
    session_.UndoMoves();
    ShowLists();
}

void CJoDeSet_Dlg::OnOK() {
    const JointOutcome out = session_.Ok();
    if (out.apply) {
        // Only the low 12 bits of each outcome mask are stored.
        for (int c = 0; c < JointChannelCount; ++c) LinkMasks[static_cast<std::size_t>(c)] = out.masks[static_cast<std::size_t>(c)] & 0xFFFu;
        MessageTarget* target = applyTarget;
        // With no applyTarget set, the main view's output editor receives the message.
        if (!target)
            if (CTunerView* view = MainView()) target = dynamic_cast<COutputDlg*>(&view->Output());
        PostMessage(target, WM_APPLY_LINK_GROUPS, out.wParam, out.lParam);
    }
    // The dialog closes with IDOK whether or not the outcome was applied.
    done(IDOK);
}

// Mode 1 selects JoinGroup and any other value selects NewGroup; the owner channel is taken from
// the tile.
void RunJointDebugDialog(COutRoute_Dlg& tile, int mode) {
    CJoDeSet_Dlg dialog;
    dialog.SetOwnerTile(&tile);
    dialog.SetMode(mode == 1 ? JointMode::JoinGroup : JointMode::NewGroup);
    dialog.SetOwnerChannel(tile.Channel());
    dialog.exec();
}
