#pragma once
// The main view as the output editor's host, and the editor the view builds by default.
#include <memory>

#include "output/output_editor_host.h"

class CKTV_Data;
class CTunerView;
class COutputDlg;

class ViewEditorHost : public OutputEditorHost {
public:
    explicit ViewEditorHost(CTunerView& view) : view_(view) {}

    void QueueSystemItem98() override;
    void QueueOutputRow(int channel) override;
    void PushSendItem(SendItemPtr item) override;
    void ResetOutputEqFrequencies() override;
    void CopyChannelEq(int from, int to) override;
    void PasteChannelEq(int from, int to) override;
    void SelectOutputChannel(int channel) override;
    void ApplySpeakerPositionChange(int channel) override;
    bool LrLinkActive() override;
    void SetLrLinkActive(bool on) override;
    void PostToView(unsigned msg, int wParam, int lParam) override;
    bool AskYesNo(const std::string& text) override;
    void FocusLevelPanelEdit() override;
    void SetTileSelected(int tile, bool selected) override;
    bool TileChecked(int tile) override;
    void SetTileChecked(int tile, bool checked) override;
    void SetTileMixRowMark(int tile, int row, bool on) override;
    void RefreshTiles() override;

private:
    CTunerView& view_;
};

// The output editor of a view: set up, bound to the model and owned by the port the view keeps.
std::unique_ptr<COutputDlg> MakeOutputEditor(CKTV_Data& model, CTunerView& view);
