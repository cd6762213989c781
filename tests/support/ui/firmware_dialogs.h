#pragma once
// The view's windows as the rig answers them, but with the program's own firmware dialog and its
// status line; its message boxes are recorded with the view's.
#include <string>

#include "link/ui/upgrade_dlg.h"
#include "shell/view_dialogs.h"
#include "support/ui/app_rig.h"

class FirmwareDialogs : public RecordingDialogs {
public:
    using RecordingDialogs::RecordingDialogs;
    void OpenFirmwareDialog() override {
        RunFirmwareDialog([] { return false; },
                          [this](const std::string& text, unsigned style, int code) { return MessageBox(text, {}, style, code); });
    }
    void SetFirmwareStatus(const std::string& text) override { ShowFirmwareStatus(text); }
};
