/*
 * Adapts the main view to the preset side in both directions. Commands that the view forwards
 * reach a PresetViewCommands through Presets(). That object calls back through this class, as its
 * PresetViewOps, into the view, its dialogs, the stored folders and the document's archive. The
 * preset side and its link port are built together at the first command, not in the constructor,
 * and then live as long as this object.
 */
#include "shell/view_presets.h"

#include <QLineEdit>

#include "controls/bit_button.h"
#include "model/ktv_data.h"
#include "model/input_source_rules.h"
#include "model/parameter_image.h"
#include "model/system_rows.h"
#include "platform/gui/messages.h"
#include "presets/ui/link_preset_port.h"
#include "presets/ui/preset_view_commands.h"
#include "shell/tuner_doc.h"
#include "shell/tuner_view.h"
#include "shell/view_messages.h"
#include "shell/view_settings_port.h"
#include "shell/view_state.h"

namespace {
constexpr int PresetNameButton = 2770;
constexpr int LockButton = 1415;
}  // namespace

// Only keeps the two references; nothing of the preset side exists yet.
ViewPresetCommands::ViewPresetCommands(CTunerView& view, ViewSettingsPort& settings) : view_(view), settings_(settings) {}

// Defined here because the header only forward-declares LinkPresetPort and PresetViewCommands, and
// their unique_ptr members need complete types to be destroyed.
ViewPresetCommands::~ViewPresetCommands() = default;

PresetViewCommands& ViewPresetCommands::Presets()
{
    // link_ must be made first because presets_ is given a reference to it; being declared after
    // link_, presets_ is also destroyed first. Both are made in one step, so either both exist or
    // neither does.
    if (!presets_) {
        link_ = std::make_unique<LinkPresetPort>(view_.Link().command, view_.Link().transfers);
        presets_ = std::make_unique<PresetViewCommands>(*this, *link_);
    }
    return *presets_;
}

// Every command goes through Presets(), so whichever command comes first builds the preset side.
void ViewPresetCommands::OnReadPresetFile() { Presets().OnReadPresetFile(); }
void ViewPresetCommands::OnSavePresetFile() { Presets().OnSavePresetFile(); }
void ViewPresetCommands::OnReadAllPresetsFile() { Presets().OnReadAllPresetsFile(); }
void ViewPresetCommands::OnSaveAllPresets() { Presets().OnSaveAllPresets(); }
bool ViewPresetCommands::ChooseAllPresetsFile() { return Presets().ChooseAllPresetsFile(); }
void ViewPresetCommands::MachinePresetDialog(int mode) { Presets().MachinePresetDialog(mode); }
// Three names differ on the preset side: recall and store map to the memory commands, and the lock
// button maps to the data-lock command.
void ViewPresetCommands::RecallMachinePreset() { Presets().OnRecallMemory(); }
void ViewPresetCommands::StoreMachinePreset() { Presets().OnStoreMemory(); }
void ViewPresetCommands::OnLockButton() { Presets().OnDataLockCommand(); }
void ViewPresetCommands::WriteAllPresetsFile() { Presets().WriteAllPresetsFile(); }
void ViewPresetCommands::LoadDefaultDataFile() { Presets().LoadDefaultDataFile(); }
void ViewPresetCommands::ShowPresetName() { Presets().ShowPresetName(); }
void ViewPresetCommands::OnPresetNameChanged() { Presets().OnPresetNameChanged(); }
void ViewPresetCommands::QueueSystemItem98() { Presets().QueueSystemItem98(); }

QWidget* ViewPresetCommands::ViewWindow() { return &view_; }

int ViewPresetCommands::MessageBox(const std::string& text, unsigned style, int kind)
{
    // The second argument is always an empty string here; only the text, style and kind come from
    // the caller.
    return view_.Dialogs().MessageBox(text, std::string(), style, kind);
}

std::string ViewPresetCommands::ReadFolderSetting(int kind) { return settings_.ReadFolder(kind); }
void ViewPresetCommands::WriteFolderSetting(int kind, const std::string& folder) { settings_.WriteFolder(kind, folder); }
std::string ViewPresetCommands::DocumentsFolder() { return settings_.DocumentsFolder(); }
void ViewPresetCommands::StoreModelToImage() { view_.Model().StoreToImage(); }
void ViewPresetCommands::LoadModelFromImage() { view_.Model().LoadFromImage(LiveParameterImage, -1); }
void ViewPresetCommands::ApplyLinkStateFromImage() { view_.ApplyLinkStateFromImage(); }
void ViewPresetCommands::RebuildSpeakerPositions() { view_.RebuildSpeakerPositions(0); }
void ViewPresetCommands::AfterImageLoaded() { view_.AfterImageLoaded(); }
// The global source type is refreshed from byte 4 of the option row on every call, whatever source
// is passed, and send reaches the view as 1 or 0.
void ViewPresetCommands::SelectInputSource(int source, bool send)
{
    // A read also brings the second source: a byte outside the choices is off.
    InputSourceType = SecondSourceFromValue(SystemRows.optionRow[4]);
    view_.SelectInputSource(source, send ? 1 : 0);
}
void ViewPresetCommands::ApplyStereoMode() { view_.ApplyStereoMode(); }
void ViewPresetCommands::RefreshAllPanels() { view_.RefreshAllPanels(); }
void ViewPresetCommands::StartEchoHold() { view_.StartEchoHold(); }
// Posted to the view with both parameters zero instead of calling its handler directly.
void ViewPresetCommands::PostLockStateChanged() { PostMessage(&view_, WM_LOCK_STATE_CHANGED, 0, 0); }

// Either control may be missing. Each one that is found gets the same text, and only the button
// takes the checked state.
void ViewPresetCommands::ShowPresetNameDisplay(const std::string& text, bool checked)
{
    // The hidden edit keeps the name beside the button that shows it.
    if (QLineEdit* edit = view_.PresetNameField()) edit->setText(QString::fromStdString(text));
    if (CBitButton* b = view_.Button(PresetNameButton)) {
        b->setText(QString::fromStdString(text));
        b->SetCheck(checked);
    }
}

bool ViewPresetCommands::WriteOutputMap(const std::string& path)
{
    // True only for ArchiveResult::Done; every other result reads as a failure to the caller.
    return StoreArchiveFile(CTunerDoc::Format::OutputMap, view_.Model(), QString::fromStdString(path)) == ArchiveResult::Done;
}

bool ViewPresetCommands::ReadOutputMap(const std::string& path)
{
    return LoadArchiveFile(CTunerDoc::Format::OutputMap, view_.Model(), QString::fromStdString(path)) == ArchiveResult::Done;
}

// The view's own handler shows the picture or the panel its state asks for.
void ViewPresetCommands::ShowLockState(bool) { view_.OnLockStateChanged(); }

// A missing lock button reads as unchecked.
bool ViewPresetCommands::LockButtonChecked()
{
    const CBitButton* b = view_.Button(LockButton);
    return b != nullptr && b->GetCheck();
}
