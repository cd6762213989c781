/*
 * Forwards each request of the input equaliser page's host interface to the tuner view and its
 * link, dialogs and message queue. MakeInputPage wraps the view in such a host, runs the page's
 * dialog initialisation and only then attaches the model.
 */
#include "input/input_view_host.h"

#include "input/input_dlg.h"
#include "link/parameter_transfers.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/messages.h"
#include "protocol/link_messages.h"
#include "shell/device_link.h"
#include "shell/tuner_view.h"
#include "shell/view_dialogs_port.h"

void InputViewHost::SendSystemItem(int item) { view_.SendSystemItem(item, 0); }

void InputViewHost::SendInputRow(int input)
{
    // Only inputs 0 to 3 reach the link; any other number is dropped without a report.
    if (input >= 0 && input <= 3) view_.Link().transfers.SendInputRow(input);
}

void InputViewHost::ResetInputEqFrequencies(int input) { view_.ResetInputEqFrequencies(input); }

void InputViewHost::QueueSystemItem98() { view_.QueueSystemItem98(); }

bool InputViewHost::AskYesNo(const std::string& text, const std::string& caption, int captionKind)
{
    return view_.Dialogs().MessageBox(text, caption, MB_YESNO, captionKind) == IDYES;
}

void InputViewHost::DrainPendingMessages() { DrainPostedMessages(&view_, WM_SYSTEM_BLOCK_RECEIVED); }

std::unique_ptr<CInPutDlg> MakeInputPage(CKTV_Data& model, CTunerView& view)
{
    auto page = std::make_unique<CInPutDlg>(std::make_unique<InputViewHost>(view));
    page->OnInitDialog();
    page->AttachModel(&model);
    return page;
}
