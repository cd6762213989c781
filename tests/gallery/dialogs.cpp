// Pictures of the shell's dialogs in the three languages, into dialogs/.
#include <QWidget>

#include "controls/gradient_progress.h"
#include "core/reset_all.h"
#include "controls/control_prompt.h"
#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "link/firmware_host.h"
#include "link/link_state.h"
#include "link/ui/lock_data_dlg.h"
#include "link/ui/percent_progress.h"
#include "link/ui/upgrade_dlg.h"
#include "link/link_state.h"
#include "model/ui_text.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/adv_seting.h"
#include "shell/cur_sys_dlg.h"
#include "shell/display_dlg.h"
#include "shell/gain_dlg.h"
#include "shell/dynamics_curve.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "shell/init_dlg.h"
#include "shell/version_dlg.h"
#include "shell/view_state.h"
#include "shell/warn_dlg.h"
#include "model/system_rows.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include "shell/message_box_dlg.h"
#include "support/failing_settings_store.h"
#include "support/recording_view_port.h"
#include "support/ui/recording_view_ops.h"
#include "link/settings_saved.h"

namespace {

// Each page calls this first, so its dialogs start from the same skin, GDI objects and shared
// state whichever pages ran before.
void PrepareDialogs()
{
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
}

}  // namespace

GALLERY_PAGE("dialogs", MessageBoxes)
{
    PrepareDialogs();
    // One message box to draw: the file-name part, the button style, and the code passed on to the
    // dialog.
    struct Picture {
        const char* name;
        unsigned style;
        int code;
    };
    const Picture pictures[] = {{"prompt", MB_OK, 2000},
                                {"warning-okcancel", MB_OKCANCEL, 2001},
                                {"question-yesno", MB_YESNO, -2},
                                {"help-quit", MB_QUIT, 0}};
    // LanguageFlag is shared state read while dialogs are built, so it is set before each dialog;
    // the page puts it back to 0 at its end so later pages start with the English tag.
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        for (const Picture& p : pictures) {
            // Every language other than 0 gets the Chinese text; the Help caption is the same in
            // all three.
            auto box = CMessageBoxDlg::CMessageBoxDlgWithText(
                language ? QStringLiteral("没有连接可以打开") : QStringLiteral("No connection can be opened"),
                p.style, QStringLiteral("Help"), p.code);
            // OnInitDialog lays out the box's controls before it is pictured.
            box->OnInitDialog();
            page.Save(QStringLiteral("message-box-%1-%2").arg(p.name, LanguageTag(language)), DialogPicture(box.get()));
        }
    }
    LanguageFlag = 0;
}

// The one notice of settings that cannot be saved, as the settings road words it: a full disk
// under an everyday settings file, and the longest reason under a settings file whose name is as
// long as a path can be, whole, without a blank.
GALLERY_PAGE("dialogs", SettingsNotSaved)
{
    PrepareDialogs();
    std::string longest;
    while (longest.size() + 24 < PATH_MAX - 1) longest += "/" + std::string(std::min<std::size_t>(200, PATH_MAX - 26 - longest.size()), 'w');
    longest += "/voxa218k/voxa218k.ini";
    const struct {
        const char* name;
        FileProblem problem;
    } pictures[] = {
        {"settings-not-saved", {FileProblemKind::CannotWrite, "/home/installer/.config/voxa218k/voxa218k.ini", ENOSPC}},
        {"settings-not-saved-longest", {FileProblemKind::FolderNotSynced, longest, ENOTDIR}},
    };
    for (int language = 0; language < 3; ++language)
        for (const auto& p : pictures) {
            // ResetAll before each picture keeps one failed save's state from reaching the next.
            ResetAll();
            LanguageFlag = language;
            RecordingViewPort port;
            FailingSettingsStore store;
            store.failing = true;
            store.reason = p.problem;
            // The store is set to fail with this picture's reason, so WriteValue reports failure
            // and SettingsSaved must raise exactly one notice on the recording port.
            SettingsSaved(store, store.WriteValue("Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu", "Language", "x"));
            if (!page.Check(port.Notices().size() == 1, "the settings road tells the failure")) return;
            // The notice's text becomes the box's message and its second field is passed as the
            // box's code.
            auto box = CMessageBoxDlg::CMessageBoxDlgWithText(QString::fromStdString(port.Notices()[0].first), MB_OK,
                                                              QString::fromUtf8(MessageBoxAppName), port.Notices()[0].second);
            box->OnInitDialog();
            page.Save(QStringLiteral("%1-%2").arg(QString::fromUtf8(p.name), LanguageTag(language)), DialogPicture(box.get()));
        }
    ResetAll();
}

GALLERY_PAGE("dialogs", ProgressWindow)
{
    PrepareDialogs();
    QWidget view;
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        // Each language gets two pictures: the factory-mode window after 60 timer ticks, and the
        // transfer window with its bar at 17 of 40.
        for (bool factory : {false, true}) {
            CDisplayDlg dialog(&view);
            if (factory) dialog.SetFactoryMode();
            // TransferBusy stays set while the progress is shown and is cleared once after the
            // loops.
            TransferBusy = 1;
            dialog.ShowProgress(CDisplayDlg::OwnerList);
            if (factory) {
                for (int i = 0; i < 60; ++i) dialog.OnProgressTimer();
            } else {
                dialog.Bar()->SetRange(0, 40);
                dialog.Bar()->SetPos(17);
            }
            page.Save(QStringLiteral("progress-%1-%2").arg(factory ? "factory" : "transfer", LanguageTag(language)),
                      DialogPicture(&dialog));
            // The progress is hidden before the dialog goes out of scope at the end of this pass.
            dialog.HideProgress();
        }
    }
    TransferBusy = 0;
    LanguageFlag = 0;
}

namespace {

// A host with nothing behind it: the dialog as the user first sees it.
class IdleFirmwareHost : public FirmwareDialogHost {
public:
    bool ChooseFirmwareFile() override { return false; }
    bool ParseFirmwareFile() override { return false; }
    void PrepareFirmwareUpdate() override {}
    std::vector<std::string> FreeDevices() override { return {}; }
    bool IsNetReachable() override { return false; }
    bool StartUsbFirmwareUpdate(const std::string&) override { return false; }
    bool StartNetFirmwareUpdate(std::function<void(bool)>) override { return false; }
    bool NetConnectPending() override { return false; }
    void ForgetNetFirmwareUpdate() override {}
    // Every retry attempt reports failure at once.
    RetryAttempt FirmwareRetryAttempt() override
    {
        return [](bool, const std::atomic<bool>&) { return false; };
    }
    void AbortFirmwareUpdate() override {}
    // The bar of the running picture below uses this same total of 26 steps.
    int FirmwareStepTotal() override { return 26; }
    void ScaleProgress() override {}
    std::vector<SerialPortEntry> SerialPorts() override
    {
        // Two ports are listed, the plain one first and then the USB one.
        SerialPortEntry usb;
        usb.name = "ttyUSB0";
        usb.usb = true;
        SerialPortEntry plain;
        plain.name = "ttyS0";
        return {plain, usb};
    }
    void SetDialogOpen(bool) override {}
    int MessageBox(const std::string&, unsigned, int) override { return 0; }
};

}  // namespace

GALLERY_PAGE("dialogs", FirmwareUpdate)
{
    PrepareDialogs();
    IdleFirmwareHost host;
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        // The file path is shared state the dialogs read, so it is set before both are built and
        // emptied after the loop.
        FirmwareFilePath = "/home/installer/Documents/VOXA218K_update.bin";
        CUpgradeDlg idle(host);
        page.Save(QStringLiteral("firmware-idle-%1").arg(LanguageTag(language)), DialogPicture(&idle));
        CUpgradeDlg running(host);
        running.Bar()->SetRange(0, 26);
        running.Bar()->SetPos(11);
        // The status is set after both dialogs exist; only the running picture is saved after it.
        ShowFirmwareStatus(language ? UiText("数据传输中 请勿中断") : std::string("Programming Do not interrupt"));
        page.Save(QStringLiteral("firmware-running-%1").arg(LanguageTag(language)), DialogPicture(&running));
    }
    FirmwareFilePath = std::string();
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", SmallDialogs)
{
    PrepareDialogs();
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        CINIT reset;
        page.Save(QStringLiteral("factory-reset-%1").arg(LanguageTag(language)), DialogPicture(&reset));
        CWarnDlg warning;
        warning.SetMessage(language ? QStringLiteral("设备异常") : QStringLiteral("Something went wrong"));
        // The message is set before OnInitDialog, so the laid-out dialog shows it.
        warning.OnInitDialog();
        page.Save(QStringLiteral("warning-%1").arg(LanguageTag(language)), DialogPicture(&warning));
    }
    // The log is built after the loop, while LanguageFlag still holds the last language, 2.
    CLockDataDlg log;
    // One written line and one read line, so the log shows both directions.
    log.AppendWritten(QStringLiteral("78 78 78 EE 50 01 00 09 03 00 00 00 00 00 A2 AA"), false, true);
    log.AppendRead(QStringLiteral("78 78 78 EE 51 01 00 09 03 00 00 00 00 00 A3 AA"), false, true);
    page.Save(QStringLiteral("traffic-log"), DialogPicture(&log));
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", DynamicsCurve)
{
    PrepareDialogs();
    CKTV_Data model;
    // The model is loaded from the image ResetAll just rebuilt, so both curves start from the same
    // settings.
    model.LoadFromImage(LiveParameterImage, 0);
    for (int channel : {0, 4}) {
        CCOM_EXT_LIMStatic curve;
        curve.resize(220, 180);
        curve.SetUpPlotArea();
        curve.SetMode(CCOM_EXT_LIMStatic::DrawMode);
        curve.SetModel(&model);
        // The two channels get different limiter thresholds, 300 and 360, so their curves differ.
        model.GetOutput(channel)->SetLimiterThreshold(channel == 0 ? 300 : 360);
        curve.SetChannel(channel);
        page.Save(QStringLiteral("dynamics-curve-channel%1").arg(channel + 1), curve.grab().toImage());
    }
    // This curve has no model set, to show the plot area alone.
    CCOM_EXT_LIMStatic unbound;
    unbound.resize(220, 180);
    unbound.SetUpPlotArea();
    unbound.SetMode(CCOM_EXT_LIMStatic::DrawMode);
    page.Save(QStringLiteral("dynamics-curve-unbound"), unbound.grab().toImage());
}

GALLERY_PAGE("dialogs", LevelPanel)
{
    PrepareDialogs();
    RecordingViewOps view;  // the pictures ask nothing of a view
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        CGainDlg panel(view);
        // English uses bitmap 1153 and the other two languages use 739.
        panel.SetBackgroundBitmap(language == 0 ? 1153 : 739);
        panel.SetValue(54);
        page.Save(QStringLiteral("level-panel-%1").arg(LanguageTag(language)), panel.grab().toImage());
        // The second picture shows the panel at 0 with mute checked.
        panel.SetValue(0);
        panel.SetMuteChecked(true);
        page.Save(QStringLiteral("level-panel-off-muted-%1").arg(LanguageTag(language)), panel.grab().toImage());
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", VersionBox)
{
    PrepareDialogs();
    // Copies the 12 characters, trailing blank included, over the start of the version text.
    std::memcpy(SystemRows.versionText, "VURI-BV1.00 ", 12);
    ModelVariant = 2;  // as from start-up on
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        CVersionDlg box;
        page.Save(QStringLiteral("version-%1").arg(LanguageTag(language)), DialogPicture(&box));
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", AdvancedSettings)
{
    PrepareDialogs();
    RecordingViewOps view;  // the pictures ask nothing of a view
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    model.GetOutput(0)->SetLimiterThreshold(330);
    // The device address is shared state; it goes back to its default at the end of the page.
    DeviceIpAddress.Set("127.0.0.1");
    // Settings as a device reports them (in range: nothing asks).
    SystemRows.optionRow[5] = 100;
    SystemRows.optionRow[6] = 110;
    SystemRows.optionRow[7] = 10;
    SystemRows.levelRow[2] = 50;
    SystemRows.levelRow[3] = 90;
    // Any control prompt raised while the dialogs are built is answered IDNO without being shown;
    // the empty handler set at the end removes this one.
    SetControlPromptHandler([](const ControlPromptRequest&) { return IDNO; });
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        CAdv_Seting dialog(view, &model);
        page.Save(QStringLiteral("advanced-%1").arg(LanguageTag(language)), DialogPicture(&dialog));
    }
    DeviceIpAddress.Set(DefaultDeviceIpAddress);
    SetControlPromptHandler({});
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", SystemDialog)
{
    PrepareDialogs();
    SetControlPromptHandler([](const ControlPromptRequest&) { return IDNO; });
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    // The eight outputs get thresholds 240, 260 and so on up to 380, one step of 20 per output.
    for (int n = 0; n < 8; ++n) model.GetOutput(n)->SetLimiterThreshold(static_cast<std::int16_t>(240 + 20 * n));
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        CCurSYSDlg dialog(&model);
        page.Save(QStringLiteral("system-%1").arg(LanguageTag(language)), DialogPicture(&dialog));
    }
    SetControlPromptHandler({});
    LanguageFlag = 0;
}
