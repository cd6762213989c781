#include "shell/tuner_app.h"

#include "controls/control_prompt.h"
#include "controls/splash_wnd.h"
#include "link/link_state.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/command_line.h"
#include "shell/language_rules.h"
#include "shell/main_frame.h"
#include "shell/message_box_dlg.h"
#include "shell/tuner_doc.h"

CTunerApp::CTunerApp() = default;

CTunerApp::~CTunerApp() { ExitInstance(); }

bool CTunerApp::InitInstance(AppEnvironment env) {
    const CommandLine line = ReadCommandLine(env.arguments);
    if (line.action != CommandLineAction::Run) return false;
    if (line.device) {
        // This run's device address: the network search and every connect use it.
        DeviceIpAddress.Set(line.device->address);
        DevicePort = line.device->port;
    }
    ResetLinkGroups();
    BuildDefaultImage();
    ResetAllLinkFlags();
    InstallSkin();
    CreateGuiObjects();
    // The controls ask their questions (a value out of range, a font that cannot be made) in the
    // program's own message box.
    SetControlPromptHandler([](const ControlPromptRequest& r) { return DoMessageBox(r.text, r.style, r.captionCode); });
    CSplashWnd::EnableSplashScreen(true);
    LanguageFlag = LanguageFlagForLocale(env.localeId);
    ViewParts parts;
    if (env.makeParts) env.makeParts(parts);

    doc_ = std::make_unique<CTunerDoc>();
    doc_->OnNewDocument();
    frame_ = std::make_unique<CMainFrame>();
    parts.localeId = env.localeId;
    parts.workingFolder = env.workingFolder;
    auto* view = new CTunerView(doc_->Model(), env.link, std::move(parts));
    view_ = view;
    frame_->SetView(view);
    view->OnInitialUpdate();
    frame_->show();
    return true;
}

int CTunerApp::ExitInstance() {
    if (exited_) return 0;
    exited_ = true;
    if (view_) view_->Shutdown();
    frame_.reset();  // the view goes with its frame
    view_ = nullptr;
    doc_.reset();
    return 0;
}

CKTV_Data& CTunerApp::Model() { return doc_->Model(); }
