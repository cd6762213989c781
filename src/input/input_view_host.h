#pragma once
// The input equaliser page's way to the running main view.
#include <memory>

#include "input/input_page_host.h"

class CInPutDlg;
class CKTV_Data;
class CTunerView;

class InputViewHost : public InputPageHost {
public:
    explicit InputViewHost(CTunerView& view) : view_(view) {}
    void SendSystemItem(int item) override;
    void SendInputRow(int input) override;
    void ResetInputEqFrequencies(int input) override;
    void QueueSystemItem98() override;
    bool AskYesNo(const std::string& text, const std::string& caption, int captionKind) override;
    void DrainPendingMessages() override;

private:
    CTunerView& view_;
};

// The page over the running view, set up and attached to the model; the view never shows it.
std::unique_ptr<CInPutDlg> MakeInputPage(CKTV_Data& model, CTunerView& view);
