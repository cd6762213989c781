#pragma once
// The boot-source dialog: the input source the device selects when it powers up (byte 1 of the
// option row), sent to the device at once when it changes. No button: it ends with Escape or the
// window's close.
#include <QDialog>

#include "platform/gui/messages.h"

class CComBoxBtn;
class DialogViewOps;
class QLabel;

class CDefSourceDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 1327;
    static constexpr int PromptId = 2937;
    static constexpr int ListId = 2819;
    static constexpr unsigned ListNotifyId = 36941;
    static constexpr std::uint32_t PromptColour = 0x00484849;  // RGB(73, 72, 72)

    CDefSourceDlg(DialogViewOps& view, QWidget* parent = nullptr);

    // The list entry of a stored source (0 S/PDIF, 1 AUX, 2 high level), -1 for any other.
    static int EntryOfSource(int source);
    // The source of a list entry, -1 for none.
    static int SourceOfEntry(int entry);

    // The list's pick (WM_DROPLIST_PICKED with the list's id).
    void OnSourcePicked(int entry);

    CComBoxBtn* List() const { return list_; }
    QLabel* Prompt() const { return prompt_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    void OnInitDialog();

    DialogViewOps& view_;
    QLabel* prompt_ = nullptr;
    CComBoxBtn* list_ = nullptr;
};
