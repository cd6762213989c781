/*
 * Builds the machine-preset list dialog from a fixed template: a two-column grid of the preset
 * slots with their stored names, an action button and a quit button. The action button's text
 * follows the mode: 0 load, 1 save as, 2 delete. Every request, whether from the button, a
 * double-click, the context menu, the Delete key or the end of an edit, goes through
 * ProgramActionFor to pick an action for a row. Run then carries the action out through m_pView,
 * which must be set before DoModal. Double-clicks and ended edits post a message, and OnMessage
 * acts later on the cell remembered for that action. PresetListDialog points at the dialog while
 * it is set up and open.
 */
#include "presets/ui/program_dlg.h"

#include <QKeyEvent>
#include <QPushButton>

#include "controls/combo_grid_ctrl.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "presets/machine_presets.h"
#include "presets/ui/modal_run.h"
#include "presets/ui/save_dlg.h"

CProgramDlg* PresetListDialog = nullptr;

ProgramAction ProgramActionFor(ProgramRequest request, int mode, int row)
{
    // Row 0 is the header, so it and any row past PresetSlotCount never act.
    if (row < 1 || row > PresetSlotCount) return ProgramAction::None;
    switch (request) {
    // The button and the double-click follow the mode; for example, mode 1 with row 3 gives
    // SaveAs. Context entries, the Delete key and an ended edit ignore the mode.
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
    // Reached only for a request value outside the listed ones.
    return ProgramAction::None;
}

namespace {

// Centred, vertically centred, single line, ellipsis at the end.
constexpr unsigned CellFormat = 0x0001 | 0x0004 | 0x0020 | 0x8000;

DialogTemplate Template170()
{
    DialogTemplate t;
    t.id = CProgramDlg::TemplateId;
    // Size in dialog units; the controls' rectangles below use the same units.
    t.dlu = QSize(245, 120);
    t.fontFace = QStringLiteral("Arial");
    t.fontPoints = 9;
    t.controls = {
        {CProgramDlg::GridId, QStringLiteral("STATIC"), QString(), QRect(21, 4, 201, 92), 0},
        {CProgramDlg::ActionId, QStringLiteral("BUTTON"), QStringLiteral("确定"), QRect(52, 101, 50, 14), 1},
        {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(141, 101, 50, 14), 0},
    };
    return t;
}

}  // namespace

CProgramDlg::CProgramDlg(QWidget* parent) : QDialog(parent), grid_(std::make_unique<CComboGridCtrl>())
{
    BuildDialog(this, Template170());
    // The buttons are looked up by the ids the template gave them.
    action_ = static_cast<QPushButton*>(GetDlgItem(this, ActionId));
    quit_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    // Enter and Esc never reach the buttons (keyPressEvent).
    action_->setAutoDefault(false);
    quit_->setAutoDefault(false);
    ApplyDialogLook(this, 9);
    // Binds the grid to the template's GridId control.
    DDX_GridControl(this, GridId, *grid_);
    // The filter lets eventFilter see the Delete key before the grid does.
    grid_->installEventFilter(this);
    connect(action_, &QPushButton::clicked, this, [this] { OnAction(); });
    connect(quit_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

CProgramDlg::~CProgramDlg()
{
    // Cleared only when the global still points at this dialog.
    if (PresetListDialog == this) PresetListDialog = nullptr;
    // The grid is a child of this dialog's widget part; it goes first.
    grid_.reset();
}

bool CProgramDlg::Chinese() const { return LanguageFlag.load() != 0; }

void CProgramDlg::SetUpGrid()
{
    CComboGridCtrl& g = *grid_;
    // The extra row is the fixed header row; the fixed column holds the slot numbers.
    g.SetRowCount(PresetSlotCount + 1);
    g.SetFixedRowCount(1);
    g.SetColumnCount(2);
    g.SetFixedColumnCount(1);
    g.SetColumnWidth(1, 262);
    for (int row = 0; row <= PresetSlotCount; ++row)
        for (int col = 0; col < 2; ++col) {
            GRIDITEM item;
            item.row = row;
            item.col = col;
            item.mask = GRIDMASK_TEXT | GRIDMASK_FORMAT;
            item.format = CellFormat;
            g.SetItem(&item);
        }
    g.SetItemText(0, 0, "No.");
    g.SetItemText(0, 1, "Name");
    // Selects the first preset row across both columns.
    g.SetSelectedRange(1, 0, 1, 1);
    g.EnsureVisible(1, 0);
    g.SetGridColor(0x00FF9933);  // RGB(51, 153, 255)
    g.SetGridFont({"Arial", 16, 400});
    g.SetSingleRowSelection(true);
    g.SetRowResize(false);
}

void CProgramDlg::FillPresetList()
{
    for (int i = 0; i < PresetSlotCount; ++i) {
        // Each name is read from its slot's image at PresetNameOffset, slot i in row i + 1.
        m_strName = FieldToString(PresetImages + static_cast<std::size_t>(i) * ImageSize + PresetNameOffset, PresetNameSize);
        grid_->SetItemText(i + 1, 1, m_strName);
        grid_->SetItemText(i + 1, 0, std::to_string(i + 1));
    }
    // Focus starts on slot 1's name, so pressing the action button without a click acts on slot 1.
    grid_->SetFocusCellAt(1, 1);
    ApplyModeTexts();
    update();
}

void CProgramDlg::ApplyModeTexts()
{
    // Cells are never editable here, which is why eventFilter handles the Delete key itself.
    grid_->SetEditable(false);
    // The list keeps its Simplified Chinese texts in Traditional Chinese too.
    const bool chinese = Chinese();
    static const char* captionsEn[] = {"Load Machine Preset", "Save As Machine Preset", "Delete Machine Preset"};
    static const char* captionsCn[] = {"加载 机器预置场景", "另存为 机器预置场景", "删除 机器预置场景"};
    static const char* actionsEn[] = {"Load", "Save", "Delete"};
    static const char* actionsCn[] = {"加载", "保存", "删除"};
    // A mode outside 0..2 keeps the template's title and button text.
    if (m_nMode >= 0 && m_nMode <= 2) {
        setWindowTitle(QString::fromUtf8(chinese ? captionsCn[m_nMode] : captionsEn[m_nMode]));
        action_->setText(QString::fromUtf8(chinese ? actionsCn[m_nMode] : actionsEn[m_nMode]));
    }
    grid_->SetItemText(0, 0, chinese ? "序号" : "No.");
    grid_->SetItemText(0, 1, chinese ? "场景名" : "Preset");
    quit_->setText(chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
}

bool CProgramDlg::OnInitDialog()
{
    // Slot 1 matches the focus that FillPresetList sets.
    m_nSlot = 1;
    SetUpGrid();
    FillPresetList();
    // The global is set only after the grid is set up and filled.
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
    // The action helpers read the slot from m_nSlot, so it is set before each one runs.
    m_nSlot = row;
    switch (action) {
    case ProgramAction::Load: LoadSelectedPreset(); break;
    case ProgramAction::SaveAs: AskNameAndSave(row); break;
    case ProgramAction::Delete: DeleteSelectedPreset(); break;
    case ProgramAction::None: break;
    }
}

namespace {
void Remember(ProgramAction action, CProgramDlg::Cell cell, CProgramDlg& d)
{
    // Each action keeps its own cell, so a posted message acts on the cell of the request that
    // posted it.
    if (action == ProgramAction::Load) d.m_cellLoad = cell;
    if (action == ProgramAction::SaveAs) d.m_cellSave = cell;
    if (action == ProgramAction::Delete) d.m_cellDelete = cell;
}
}  // namespace

void CProgramDlg::OnAction()
{
    const CGridCellId focus = grid_->GetFocusCell();
    // The focus row decides; a focus on the header row gives no action.
    const ProgramAction action = ProgramActionFor(ProgramRequest::ActionButton, m_nMode, focus.row);
    Remember(action, {focus.row, focus.col}, *this);
    Run(action, focus.row);
}

void CProgramDlg::OnGridDblClk(int row, int column)
{
    const ProgramAction action = ProgramActionFor(ProgramRequest::DoubleClick, m_nMode, row);
    Remember(action, {row, column}, *this);
    switch (action) {
    // Posting lets the notification finish before the action, which may open another dialog, runs.
    case ProgramAction::Load: PostMessage(this, WM_PROGRAM_LOAD_SELECTED, 0, 0); break;
    case ProgramAction::SaveAs: PostMessage(this, WM_PROGRAM_SAVE_SELECTED, 0, 0); break;
    case ProgramAction::Delete: PostMessage(this, WM_PROGRAM_DELETE_SELECTED, 0, 0); break;
    case ProgramAction::None: break;
    }
}

void CProgramDlg::OnGridDeleteKey(int row, int column)
{
    // Only the row is checked, so the Delete key deletes in every mode.
    if (ProgramActionFor(ProgramRequest::DeleteKey, m_nMode, row) == ProgramAction::None) return;
    m_cellDelete = {row, column};
    m_nSlot = row;
    DeleteSelectedPreset();
    // The grid emptied the cell before asking: answered No, or with nothing deleted, the preset's
    // name shows again.
    const std::string field =
        FieldToString(PresetImages + static_cast<std::size_t>(row - 1) * ImageSize + PresetNameOffset, PresetNameSize);
    if (grid_->GetItemText(row, 1) != field) grid_->SetItemText(row, 1, field);
}

void CProgramDlg::OnGridEndEdit(int row, int column)
{
    // An ended edit saves in every mode, and the save happens later through the posted message.
    if (ProgramActionFor(ProgramRequest::EndEdit, m_nMode, row) == ProgramAction::None) return;
    m_cellSave = {row, column};
    PostMessage(this, WM_PROGRAM_SAVE_SELECTED, 0, 0);
}

void CProgramDlg::OnContextCommand(int command, int row)
{
    ProgramRequest request;
    switch (command) {
    case LoadCommand: request = ProgramRequest::ContextLoad; break;
    case SaveAsCommand: request = ProgramRequest::ContextSaveAs; break;
    case DeleteCommand: request = ProgramRequest::ContextDelete; break;
    default: return;
    }
    const ProgramAction action = ProgramActionFor(request, m_nMode, row);
    // Context commands always record the name column.
    Remember(action, {row, 1}, *this);
    Run(action, row);
}

std::intptr_t CProgramDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    switch (msg) {
    case WM_PROGRAM_LOAD_SELECTED: Run(ProgramAction::Load, m_cellLoad.row); break;
    case WM_PROGRAM_SAVE_SELECTED: Run(ProgramAction::SaveAs, m_cellSave.row); break;
    case WM_PROGRAM_DELETE_SELECTED: Run(ProgramAction::Delete, m_cellDelete.row); break;
    case WM_NOTIFY: {
        // The grid's notification arrives in lParam; notifications from other controls are
        // ignored.
        const auto* note = reinterpret_cast<const GRIDNOTIFY*>(lParam);
        if (note == nullptr || static_cast<int>(wParam) != GridId) break;
        if (note->hdr.code == NM_DBLCLK) OnGridDblClk(note->row, note->col);
        else if (note->hdr.code == GRIDN_CELLCLEARED) OnGridDeleteKey(note->row, note->col);
        else if (note->hdr.code == GRIDN_ENDEDIT) OnGridEndEdit(note->row, note->col);
        break;
    }
    case WM_COMMAND: {
        // The command id is the low word of wParam.
        const int command = static_cast<int>(wParam & 0xFFFF);
        if (command == LoadCommand || command == SaveAsCommand || command == DeleteCommand)
            OnContextCommand(command, grid_->GetRightClickedCell().row);
        break;
    }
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
    // The grid shows the new name only when the view reports the save done, in the row remembered
    // in m_cellSave.
    if (m_pView->SaveSelectedPreset(m_nSlot, m_strName)) SetName(m_cellSave.row, m_strName);
}

void CProgramDlg::DeleteSelectedPreset()
{
    if (m_pView == nullptr) return;
    // The name cell empties only when the view reports the delete done.
    if (m_pView->DeleteSelectedPreset(m_nSlot)) {
        m_strName.clear();
        SetName(m_cellDelete.row, std::string());
    }
}

void CProgramDlg::SetName(int row, const std::string& name)
{
    // Rows outside 1..PresetSlotCount are ignored.
    if (row >= 1 && row <= PresetSlotCount) grid_->SetItemText(row, 1, name);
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
    if (watched == grid_.get() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const CGridCellId focus = grid_->GetFocusCell();
        // Applies only when the grid is not editable; an editable grid empties the cell itself and
        // sends the cleared notification.
        if (focus.row >= 1 && !grid_->IsEditable()) {
            // As the grid does with an editable cell: the cell empties, then the delete is asked.
            grid_->SetItemText(focus.row, 1, std::string());
            OnGridDeleteKey(focus.row, focus.col);
            // Returning true keeps the key from reaching the grid.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
