#pragma once
// The machine-preset list (template 170): the six presets' numbers and names in a grid, and one
// action on a chosen row by the dialog's mode (0 load, 1 save as, 2 delete). Double click, the
// grid's context menu (load, save as, delete in every mode) and the Delete key choose rows too.
// Nothing in the program opens it; its three menu entries were taken out of the preset popup.
#include <QDialog>

#include <memory>
#include <string>

#include "platform/gui/messages.h"

class CComboGridCtrl;
class MachinePresets;
class QPushButton;

// The open list dialog, or null.
class CProgramDlg;
extern CProgramDlg* PresetListDialog;

constexpr unsigned WM_PROGRAM_SAVE_SELECTED = 1424;
constexpr unsigned WM_PROGRAM_LOAD_SELECTED = 1425;
constexpr unsigned WM_PROGRAM_DELETE_SELECTED = 1426;

// What a request on a row runs.
enum class ProgramAction { None, Load, SaveAs, Delete };
// The request kinds of the list.
enum class ProgramRequest { ActionButton, DoubleClick, ContextLoad, ContextSaveAs, ContextDelete, DeleteKey, EndEdit };
// The action a request on `row` runs in `mode`: only rows 1..6 do anything.
ProgramAction ProgramActionFor(ProgramRequest request, int mode, int row);

class CProgramDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 170;
    static constexpr int GridId = 2724;
    static constexpr int ActionId = 2727;
    static constexpr int LoadCommand = 714, SaveAsCommand = 713, DeleteCommand = 715;

    explicit CProgramDlg(QWidget* parent = nullptr);
    ~CProgramDlg() override;

    bool OnInitDialog();
    void SetUpGrid();
    void FillPresetList();
    void ApplyModeTexts();
    int DoModal();

    // The requests.
    void OnAction();
    void OnGridDblClk(int row, int column);
    void OnGridDeleteKey(int row, int column);
    void OnGridEndEdit(int row, int column);
    void OnContextCommand(int command, int row);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CComboGridCtrl& Grid() const { return *grid_; }
    QPushButton* ActionButton() const { return action_; }
    QPushButton* QuitButton() const { return quit_; }

    MachinePresets* m_pView = nullptr;
    int m_nMode = 0;
    int m_nSlot = 1;
    std::string m_strName;
    struct Cell {
        int row = -1, column = -1;
    };
    Cell m_cellSave, m_cellLoad, m_cellDelete;

protected:
    void keyPressEvent(QKeyEvent*) override;
    // The Delete key on the grid: the grid, which is not editable here, leaves it to the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(ProgramAction action, int row);
    void LoadSelectedPreset();
    void SaveSelectedPreset();
    void DeleteSelectedPreset();
    bool AskNameAndSave(int row);
    void SetName(int row, const std::string& name);
    bool Chinese() const;

    std::unique_ptr<CComboGridCtrl> grid_;
    QPushButton* action_ = nullptr;
    QPushButton* quit_ = nullptr;
};
