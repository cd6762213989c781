#include "presets/ui/program_dlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/ui_style.h"
#include "presets/machine_presets.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/modal_run.h"
#include "presets/ui/save_dlg.h"
#include "resources/gui_objects.h"

CProgramDlg* PresetListDialog = nullptr;

ProgramAction ProgramActionFor(ProgramRequest request, int mode, int row)
{
    if (row < 1 || row > PresetSlotCount) return ProgramAction::None;
    switch (request) {
    case ProgramRequest::ActionButton:
    case ProgramRequest::DoubleClick:
        switch (mode) {
        case 0: return ProgramAction::Load;
        case 1: return ProgramAction::SaveAs;
        case 2: return ProgramAction::Delete;
        default: return ProgramAction::None;
        }
    case ProgramRequest::ContextLoad: return ProgramAction::Load;
    case ProgramRequest::ContextSaveAs:
    case ProgramRequest::EndEdit: return ProgramAction::SaveAs;
    case ProgramRequest::ContextDelete:
    case ProgramRequest::DeleteKey: return ProgramAction::Delete;
    }
    return ProgramAction::None;
}

namespace {

DialogTemplate Template170()
{
    DialogTemplate t;
    t.id = CProgramDlg::TemplateId;
    t.dlu = QSize(245, 120);
    t.fontFace = QStringLiteral("Arial");
    t.fontPoints = 9;
    t.controls = {
        {CProgramDlg::GridId, QStringLiteral("GridCtrlWindow"), QString(), QRect(21, 4, 201, 92), 0},
        {CProgramDlg::ActionId, QStringLiteral("BUTTON"), QStringLiteral("确定"), QRect(52, 101, 50, 14), 1},
        {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(141, 101, 50, 14), 0},
    };
    return t;
}

}  // namespace

CProgramDlg::CProgramDlg(QWidget* parent) : QDialog(parent)
{
    BuildDialog(this, Template170(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.id == GridId) return new QTableWidget(p);
        return nullptr;
    });
    grid_ = static_cast<QTableWidget*>(GetDlgItem(this, GridId));
    action_ = static_cast<QPushButton*>(GetDlgItem(this, ActionId));
    quit_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    action_->setDefault(false);
    action_->setAutoDefault(false);
    quit_->setAutoDefault(false);
    ApplyDialogLook(this, 9);
    connect(action_, &QPushButton::clicked, this, [this] { OnAction(); });
    connect(quit_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { OnGridDblClk(r + 1, c + 1); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowContextMenu(at); });
    grid_->installEventFilter(this);
}

CProgramDlg::~CProgramDlg()
{
    if (PresetListDialog == this) PresetListDialog = nullptr;
}

bool CProgramDlg::Chinese() const { return LanguageFlag.load() != 0; }

// The grid's heading row and number column are its header views, so grid row r is list row r + 1
// and grid column c is list column c + 1.
void CProgramDlg::SetUpGrid()
{
    CreateGuiObjects();
    grid_->setRowCount(PresetSlotCount);
    grid_->setColumnCount(1);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setColumnWidth(0, 262);
    grid_->setFont(UiFont(FontArial16));
    grid_->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(51, 153, 255); }"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Name")});
    for (int r = 0; r < PresetSlotCount; ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, 0, item);
        grid_->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
    }
    grid_->selectRow(0);
    grid_->scrollToItem(grid_->item(0, 0));
}

void CProgramDlg::FillPresetList()
{
    for (int i = 0; i < PresetSlotCount; ++i) {
        m_strName = FieldToString(PresetImages + static_cast<std::size_t>(i) * ImageSize + PresetNameOffset, PresetNameSize);
        grid_->item(i, 0)->setText(Qs(m_strName));
    }
    grid_->setCurrentCell(0, 0);
    ApplyModeTexts();
    update();
}

void CProgramDlg::ApplyModeTexts()
{
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list keeps its Simplified Chinese texts in Traditional Chinese too.
    const bool chinese = Chinese();
    static const char* captionsEn[] = {"Load Machine Preset", "Save As Machine Preset", "Delete Machine Preset"};
    static const char* captionsCn[] = {"加载 机器预置场景", "另存为 机器预置场景", "删除 机器预置场景"};
    static const char* actionsEn[] = {"Load", "Save", "Delete"};
    static const char* actionsCn[] = {"加载", "保存", "删除"};
    if (m_nMode >= 0 && m_nMode <= 2) {
        setWindowTitle(QString::fromUtf8(chinese ? captionsCn[m_nMode] : captionsEn[m_nMode]));
        action_->setText(QString::fromUtf8(chinese ? actionsCn[m_nMode] : actionsEn[m_nMode]));
    }
    grid_->setHorizontalHeaderLabels({chinese ? QStringLiteral("场景名") : QStringLiteral("Preset")});
    grid_->setCornerButtonEnabled(false);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->setToolTip(chinese ? QStringLiteral("序号") : QStringLiteral("No."));
    quit_->setText(chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
}

bool CProgramDlg::OnInitDialog()
{
    m_nSlot = 1;
    SetUpGrid();
    FillPresetList();
    PresetListDialog = this;
    return true;
}

int CProgramDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CProgramDlg::Run(ProgramAction action, int row)
{
    if (action == ProgramAction::None) return;
    m_nSlot = row;
    switch (action) {
    case ProgramAction::Load: LoadSelectedPreset(); break;
    case ProgramAction::SaveAs: AskNameAndSave(row); break;
    case ProgramAction::Delete: DeleteSelectedPreset(); break;
    case ProgramAction::None: break;
    }
}

void CProgramDlg::OnAction()
{
    const int row = grid_->currentRow() < 0 ? -1 : grid_->currentRow() + 1;
    const Cell cell{row, 1};
    const ProgramAction action = ProgramActionFor(ProgramRequest::ActionButton, m_nMode, row);
    if (action == ProgramAction::Load) m_cellLoad = cell;
    if (action == ProgramAction::SaveAs) m_cellSave = cell;
    if (action == ProgramAction::Delete) m_cellDelete = cell;
    Run(action, row);
}

void CProgramDlg::OnGridDblClk(int row, int column)
{
    const ProgramAction action = ProgramActionFor(ProgramRequest::DoubleClick, m_nMode, row);
    const Cell cell{row, column};
    switch (action) {
    case ProgramAction::Load:
        m_cellLoad = cell;
        PostMessage(this, WM_PROGRAM_LOAD_SELECTED, 0, 0);
        break;
    case ProgramAction::SaveAs:
        m_cellSave = cell;
        PostMessage(this, WM_PROGRAM_SAVE_SELECTED, 0, 0);
        break;
    case ProgramAction::Delete:
        m_cellDelete = cell;
        PostMessage(this, WM_PROGRAM_DELETE_SELECTED, 0, 0);
        break;
    case ProgramAction::None: break;
    }
}

void CProgramDlg::OnGridDeleteKey(int row, int column)
{
    if (ProgramActionFor(ProgramRequest::DeleteKey, m_nMode, row) == ProgramAction::None) return;
    m_cellDelete = {row, column};
    m_nSlot = row;
    // The grid empties the cell before the question.
    const QString shown = grid_->item(row - 1, 0)->text();
    grid_->item(row - 1, 0)->setText(QString());
    DeleteSelectedPreset();
    // Answered No, or nothing deleted: the name shows again.
    const std::string field =
        FieldToString(PresetImages + static_cast<std::size_t>(row - 1) * ImageSize + PresetNameOffset, PresetNameSize);
    if (!field.empty() && grid_->item(row - 1, 0)->text().isEmpty()) grid_->item(row - 1, 0)->setText(shown);
}

void CProgramDlg::OnGridEndEdit(int row, int column)
{
    if (ProgramActionFor(ProgramRequest::EndEdit, m_nMode, row) == ProgramAction::None) return;
    m_cellSave = {row, column};
    PostMessage(this, WM_PROGRAM_SAVE_SELECTED, 0, 0);
}

void CProgramDlg::OnContextCommand(int command, int row)
{
    const ProgramRequest request = command == LoadCommand     ? ProgramRequest::ContextLoad
                                   : command == SaveAsCommand ? ProgramRequest::ContextSaveAs
                                                              : ProgramRequest::ContextDelete;
    if (command != LoadCommand && command != SaveAsCommand && command != DeleteCommand) return;
    const ProgramAction action = ProgramActionFor(request, m_nMode, row);
    const Cell cell{row, 1};
    if (action == ProgramAction::Load) m_cellLoad = cell;
    if (action == ProgramAction::SaveAs) m_cellSave = cell;
    if (action == ProgramAction::Delete) m_cellDelete = cell;
    Run(action, row);
}

std::intptr_t CProgramDlg::OnMessage(unsigned msg, std::intptr_t, std::intptr_t)
{
    switch (msg) {
    case WM_PROGRAM_LOAD_SELECTED: Run(ProgramAction::Load, m_cellLoad.row); break;
    case WM_PROGRAM_SAVE_SELECTED: Run(ProgramAction::SaveAs, m_cellSave.row); break;
    case WM_PROGRAM_DELETE_SELECTED: Run(ProgramAction::Delete, m_cellDelete.row); break;
    default: break;
    }
    return 0;
}

void CProgramDlg::LoadSelectedPreset()
{
    if (m_pView != nullptr) m_pView->LoadSelectedPreset(m_nSlot);
}

bool CProgramDlg::AskNameAndSave(int row)
{
    if (row < 1 || row > PresetSlotCount) return false;
    CSaveDlg dialog(this);
    dialog.m_nSlot = row;
    if (dialog.DoModal() != IDOK) return false;
    m_strName = dialog.m_strName;
    m_nSlot = row;
    SaveSelectedPreset();
    return true;
}

void CProgramDlg::SaveSelectedPreset()
{
    if (m_pView == nullptr) return;
    if (m_pView->SaveSelectedPreset(m_nSlot, m_strName)) SetName(m_cellSave.row, m_strName);
}

void CProgramDlg::DeleteSelectedPreset()
{
    if (m_pView == nullptr) return;
    if (m_pView->DeleteSelectedPreset(m_nSlot)) {
        m_strName.clear();
        SetName(m_cellDelete.row, std::string());
    }
}

void CProgramDlg::SetName(int row, const std::string& name)
{
    if (row >= 1 && row <= PresetSlotCount) grid_->item(row - 1, 0)->setText(Qs(name));
}

void CProgramDlg::ShowContextMenu(const QPoint& at)
{
    const int row = grid_->rowAt(at.y());
    if (row < 0) return;
    grid_->setCurrentCell(row, 0);
    const bool chinese = Chinese();
    QMenu menu(this);
    QAction* load = menu.addAction(chinese ? QStringLiteral("加载 机器预置场景(&E)") : QStringLiteral("Load Machine Preset(&E)"));
    QAction* save = menu.addAction(chinese ? QStringLiteral("另存为 机器预置场景(&I)") : QStringLiteral("Save As Machine Preset(&I)"));
    QAction* erase = menu.addAction(chinese ? QStringLiteral("删除 机器预置场景(&D)") : QStringLiteral("Delete Machine Preset(&D)"));
    QAction* chosen = menu.exec(grid_->viewport()->mapToGlobal(at));
    if (chosen == load) OnContextCommand(LoadCommand, row + 1);
    else if (chosen == save) OnContextCommand(SaveAsCommand, row + 1);
    else if (chosen == erase) OnContextCommand(DeleteCommand, row + 1);
}

// Keys never reach the dialog's own handling: Enter and Esc only give it the focus, so neither
// runs the action nor closes the dialog.
void CProgramDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) setFocus();
    event->accept();
}

bool CProgramDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && grid_->currentRow() >= 0) {
            OnGridDeleteKey(grid_->currentRow() + 1, 1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
