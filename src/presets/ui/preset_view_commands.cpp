/*
 * Implements the preset side's command object, which owns the preset-file commands, the data lock
 * and the machine-preset store. All three are built over the same link with this object as their
 * host. It answers their host calls by forwarding to the view's operations or by opening its own
 * modal dialogs. The memory dialog and the machine-preset list both get the machine-preset store
 * as their view, so their actions run through it. Choosing a file goes to the test hook when one
 * is set, otherwise to a file dialog that asks before replacing a file.
 */
#include "presets/ui/preset_view_commands.h"

#include <QFileInfo>

#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "presets/slot_echo.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/preset_file_dialog.h"
#include "presets/ui/preset_view_ops.h"
#include "presets/ui/program_dlg.h"
#include "presets/ui/save_dlg.h"
#include "presets/ui/unencryption_dlg.h"

// The members are built in declaration order, so view_ and link_ are bound before commands_, lock_
// and memories_ receive *this as their host while it is still under construction.
PresetViewCommands::PresetViewCommands(PresetViewOps& view, PresetLinkPort& link)
    : view_(view), link_(link), commands_(*this, link), lock_(*this, link), memories_(*this, link)
{
}

void PresetViewCommands::OnRecallMemory()
{
    CLoadSaveDlg dialog(view_.ViewWindow());
    dialog.m_pView = &memories_;
    // Mode 1 is the recall form and mode 0 the store form; both dialogs share memories_ as their
    // view.
    dialog.SetLoadMode(1);
    dialog.DoModal();
}

void PresetViewCommands::OnStoreMemory()
{
    CLoadSaveDlg dialog(view_.ViewWindow());
    dialog.m_pView = &memories_;
    dialog.SetLoadMode(0);
    dialog.DoModal();
}

void PresetViewCommands::MachinePresetDialog(int mode)
{
    // The machine-preset list opens without a parent window, unlike the other dialogs here.
    CProgramDlg dialog(nullptr);
    dialog.m_pView = &memories_;
    dialog.m_nMode = mode;
    dialog.DoModal();
    // The dialog sets PresetListDialog in its OnInitDialog; clearing it here drops the pointer
    // before the dialog's destructor runs at the end of scope.
    PresetListDialog = nullptr;
}

// The lock gets the lock button's checked state as the view reads it at the moment of the click.
void PresetViewCommands::OnDataLockCommand() { lock_.OnDataLockCommand(view_.LockButtonChecked()); }

void PresetViewCommands::QueueSystemItem98() { ::QueueSystemItem98(link_); }

// ---- PresetCommandHost

bool PresetViewCommands::ChooseFile(int kind, bool save, const std::string& folder, const std::string& extension,
                                    std::string& path)
{
    // A set fileChooser replaces the whole dialog, including the replace question.
    if (fileChooser) return fileChooser(kind, save, folder, extension, path);
    PresetFileDialog dialog(view_.ViewWindow(), save, folder, extension, [this](const std::string& existing) {
        return AskReplace(existing);
    });
    return dialog.Choose(path);
}

bool PresetViewCommands::AskReplace(const std::string& path)
{
    // Only the file name, without its folder, goes into the question.
    const std::string name = QFileInfo(Qs(path)).fileName().toStdString();
    // A nonzero LanguageFlag picks the Chinese text and kind -2, the Chinese prompt caption; zero
    // picks English and kind -3.
    const bool chinese = LanguageFlag.load() != 0;
    const std::string text = chinese ? name + UiText("已存在。\n要替换它吗?") : name + " already exists.\nDo you want to replace it?";
    // Style 4 is the yes/no box; any answer other than IDYES, closing the box included, keeps the
    // existing file.
    return view_.MessageBox(text, 4 /* yes and no */, chinese ? -2 : -3) == IDYES;
}

std::string PresetViewCommands::ReadFolderSetting(int kind) { return view_.ReadFolderSetting(kind); }
void PresetViewCommands::WriteFolderSetting(int kind, const std::string& folder) { view_.WriteFolderSetting(kind, folder); }
std::string PresetViewCommands::DocumentsFolder() { return view_.DocumentsFolder(); }
// Notices use style 0, a box with OK only.
void PresetViewCommands::ShowMessage(const std::string& text, int kind) { view_.MessageBox(text, 0, kind); }
void PresetViewCommands::StoreModelToImage() { view_.StoreModelToImage(); }
void PresetViewCommands::LoadModelFromImage() { view_.LoadModelFromImage(); }
void PresetViewCommands::ApplyLinkStateFromImage() { view_.ApplyLinkStateFromImage(); }
void PresetViewCommands::RebuildSpeakerPositions() { view_.RebuildSpeakerPositions(); }
void PresetViewCommands::AfterImageLoaded() { view_.AfterImageLoaded(); }
void PresetViewCommands::SelectInputSource(int source, bool send) { view_.SelectInputSource(source, send); }
void PresetViewCommands::ApplyStereoMode() { view_.ApplyStereoMode(); }
void PresetViewCommands::RefreshAllPanels() { view_.RefreshAllPanels(); }
void PresetViewCommands::FixSelectionAfterLoad() { view_.FixSelectionAfterLoad(); }
void PresetViewCommands::StartEchoHold() { view_.StartEchoHold(); }
void PresetViewCommands::PostLockStateChanged() { view_.PostLockStateChanged(); }
void PresetViewCommands::ShowPresetNameDisplay(const std::string& text, bool checked) { view_.ShowPresetNameDisplay(text, checked); }
bool PresetViewCommands::WriteOutputMap(const std::string& path) { return view_.WriteOutputMap(path); }
bool PresetViewCommands::ReadOutputMap(const std::string& path) { return view_.ReadOutputMap(path); }

// ---- DataLockHost

PasswordDialogResult PresetViewCommands::RunPasswordDialog(int mode)
{
    // The password dialog also receives the view's operations, beside its parent window.
    CUnEncryption dialog(view_.ViewWindow(), &view_);
    dialog.SetMode(mode);
    return dialog.Run();
}

void PresetViewCommands::ShowLockState(bool locked) { view_.ShowLockState(locked); }

// ---- MachinePresetHost

bool PresetViewCommands::AskPresetName(int slot, std::string& name)
{
    CSaveDlg dialog(view_.ViewWindow());
    dialog.m_nSlot = slot;
    // On cancel, name is left untouched and the caller gets false.
    if (dialog.DoModal() != IDOK) return false;
    name = dialog.m_strName;
    return true;
}

bool PresetViewCommands::AskYesNo(const std::string& text, const std::string& caption)
{
    // Only a caption equal to PromptCaptionEn picks the English kind -3; every other caption picks
    // -2.
    const int kind = caption == PromptCaptionEn ? -3 : -2;
    return view_.MessageBox(text, 4 /* yes and no */, kind) == IDYES;
}
