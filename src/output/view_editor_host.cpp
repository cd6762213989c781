/*
 * Adapts the main view to the output editor's host interface: each call forwards to the view
 * itself or to its link, tile strip, gain panel or dialog service. Tile calls do nothing for
 * indices outside 0..11, and PushSendItem drops null items. MakeOutputEditor creates the editor,
 * initialises its controls, binds it to the model and gives it a host that holds the view by
 * reference, so the view must outlive the editor.
 */
#include "output/view_editor_host.h"

#include "model/shared_state.h"
#include "model/ui_text.h"
#include "output/output_dlg.h"
#include "platform/gui/dialog_results.h"
#include "shell/tuner_view.h"

namespace {
// Tiles are 0..11. For example, -1 or 12 is rejected, and TileChecked then answers false without
// asking the strip.
bool IsTile(int tile) { return tile >= 0 && tile < 12; }
}  // namespace

void ViewEditorHost::QueueSystemItem98() { view_.QueueSystemItem98(); }

void ViewEditorHost::QueueOutputRow(int channel) { view_.Link().transfers.QueueOutputRow(channel); }

void ViewEditorHost::PushSendItem(SendItemPtr item) {
    // A null item is dropped and never reaches the command queue.
    if (item) view_.Link().command.PushSendItem(std::move(item));
}

void ViewEditorHost::ResetOutputEqFrequencies() { view_.ResetOutputEqFrequencies(); }
void ViewEditorHost::CopyChannelEq(int from, int to) { view_.CopyChannelEq(from, to); }
void ViewEditorHost::PasteChannelEq(int from, int to) { view_.PasteChannelEq(from, to); }
void ViewEditorHost::SelectOutputChannel(int channel) { view_.SelectOutputChannel(channel); }
void ViewEditorHost::ApplySpeakerPositionChange(int channel) { view_.ApplySpeakerPositionChange(channel, 0); }
bool ViewEditorHost::LrLinkActive() { return view_.LrLinkActive(); }
void ViewEditorHost::SetLrLinkActive(bool on) { view_.SetLrLinkActive(on); }

void ViewEditorHost::PostToView(unsigned msg, int wParam, int lParam) { PostMessage(&view_, msg, wParam, lParam); }

bool ViewEditorHost::AskYesNo(const std::string& text) {
    // The language flag is read once here, so the caption and the last argument always come from
    // the same language choice.
    const bool chinese = LanguageFlag.load() != 0;
    // Only an IDYES return counts as yes; any other value from the box gives false.
    return view_.Dialogs().MessageBox(text, chinese ? UiText(PromptCaptionCn) : std::string(PromptCaptionEn), MB_YESNO,
                                      chinese ? -2 : -3) == IDYES;
}

void ViewEditorHost::FocusLevelPanelEdit() {
    // When the gain panel has no widget yet, the call does nothing.
    if (QWidget* w = view_.Gain().Widget()) w->setFocus(Qt::TabFocusReason);
}

// Sets the button check and the selected look together so they stay in step; SetTileChecked
// changes only the check.
void ViewEditorHost::SetTileSelected(int tile, bool selected) {
    if (!IsTile(tile)) return;
    view_.Tiles().SetChannelButtonCheck(tile, selected);
    view_.Tiles().SetSelectedLook(tile, selected);
}

bool ViewEditorHost::TileChecked(int tile) { return IsTile(tile) && view_.Tiles().ChannelButtonChecked(tile); }

void ViewEditorHost::SetTileChecked(int tile, bool checked) {
    if (IsTile(tile)) view_.Tiles().SetChannelButtonCheck(tile, checked);
}

void ViewEditorHost::SetTileMixRowMark(int tile, int row, bool on) {
    if (IsTile(tile)) view_.Tiles().SetMixRowMark(tile, row, on);
}

void ViewEditorHost::RefreshTiles() {
    if (QWidget* w = view_.Tiles().Widget()) w->update();
}

std::unique_ptr<COutputDlg> MakeOutputEditor(CKTV_Data& model, CTunerView& view) {
    auto editor = std::make_unique<COutputDlg>();
    // Controls are initialised before the model route is bound and before the editor takes
    // ownership of its new host.
    editor->OnInitDialog();
    editor->BindOutputRoute(&model);
    editor->AdoptOwner(std::make_unique<ViewEditorHost>(view));
    return editor;
}
