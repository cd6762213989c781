// Pictures of the preset side's windows in the three languages, into dialogs/: the data lock's
// password dialog and locked picture, the memory dialog, the name dialog, the machine-preset list,
// the four unopened dialogs, the colour list, the parameter table and a printed page of it.
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include "controls/bit_button.h"
#include "core/reset_all.h"
#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "presets/data_lock.h"
#include "presets/machine_presets.h"
#include "presets/preset_link_port.h"
#include "presets/ui/add_pw_dlg.h"
#include "presets/ui/add_set_dlg.h"
#include "presets/ui/data_view_dlg.h"
#include "presets/ui/encryption_pane.h"
#include "presets/ui/list_ctrl_cl.h"
#include "presets/ui/list_ctrl_print.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/mix_advance_dlg.h"
#include "presets/ui/program_dlg.h"
#include "presets/ui/save_data_dlg.h"
#include "presets/ui/save_dlg.h"
#include "presets/ui/unencryption_dlg.h"

namespace {

// Runs the shared control set-up, then writes six preset names into the preset images. Slot 3 is
// empty, slot 5 fills fourteen letters, and slot 6 is written in Chinese for any language but 0.
// Preset 2 is made current.
void PreparePresetPage(int language)
{
    PrepareControlPage(language);
    BuildDefaultImage();
    SyncedFlag = 1;
    const char* names[] = {"Rock", "Jazz club", "", "Talk show", "ABCDEFGHIJKLMN", language ? "夜间模式" : "Night drive"};
    // Slot s goes at offset (s - 1) * ImageSize, so "Talk show" lands at 3 * ImageSize.
    for (int s = 1; s <= 6; ++s) StringToField(PresetImages + (s - 1) * ImageSize, PresetNameSize, names[s - 1]);
    // The memory page below checks that MemoryButton(2) is marked because of this value.
    SystemRows.currentPreset = 2;
}

// A link that reports a device as connected while its reads and sends all do nothing. This lets
// the settings panel open with no device present.
class QuietLink : public PresetLinkPort {
public:
    bool DeviceConnected() const override { return true; }
    void ReadLiveImage(int) override {}
    void SendLiveImage(int, bool) override {}
    void SendAllPresets() override {}
    void ReadAllPresets() override {}
    void SendSystemItem(int, int) override {}
    void SendPresetNameAndClearCurrent(int) override {}
    void AppendSystemWrite(int, int) override {}
};

// A host whose connection toggle reports true, whose language apply does nothing and which shows
// no progress.
class QuietPanelHost : public SettingsPanelHost {
public:
    bool ToggleConnectionAndGetState() override { return true; }
    void ApplyLanguage() override {}
    bool ProgressShown() override { return false; }
};

QString Tag(int language) { return QString::fromLatin1(LanguageTag(language)); }

}  // namespace

// For each language, draws the password dialog in lock and then unlock mode with "abc" typed, then
// the locked picture at 1280x607.
GALLERY_PAGE("dialogs", PresetLockDialogs)
{
    for (int language = 0; language < 3; ++language) {
        PreparePresetPage(language);
        for (int mode : {PasswordModeLock, PasswordModeUnlock}) {
            CUnEncryption dialog;
            dialog.SetMode(mode);
            dialog.OnInitDialog();
            dialog.Edit()->setText(QStringLiteral("abc"));
            page.Save(QStringLiteral("lock-password-%1-%2").arg(mode == PasswordModeLock ? "lock" : "unlock", Tag(language)),
                      DialogPicture(&dialog));
        }
        CEncryption picture;
        picture.OnInitDialog();
        picture.resize(1280, 607);
        page.Save(QStringLiteral("lock-picture-%1").arg(Tag(language)), picture.grab().toImage());
    }
    // Clears the names, flags and preset the pictures changed, so they do not carry into other
    // gallery pages.
    ResetAll();
}

GALLERY_PAGE("dialogs", PresetMemoryDialogs)
{
    for (int language = 0; language < 3; ++language) {
        PreparePresetPage(language);
        // Mode 1 is saved as "recall" and mode 0 as "store".
        for (int mode : {1, 0}) {
            CLoadSaveDlg dialog;
            dialog.SetLoadMode(mode);
            dialog.OnInitDialog();
            page.Check(dialog.MemoryButton(2)->GetCheck(), "the current preset is marked");
            page.Save(QStringLiteral("memory-%1-%2").arg(mode ? "recall" : "store", Tag(language)), dialog.grab().toImage());
        }
        // The dialog after this gets no SetLoadMode call, so it is drawn in its own default mode,
        // with no device synced.
        SyncedFlag = 0;
        CLoadSaveDlg unsynced;
        unsynced.OnInitDialog();
        page.Save(QStringLiteral("memory-recall-no-device-%1").arg(Tag(language)), unsynced.grab().toImage());
        CSaveDlg names;
        names.m_nSlot = 5;
        names.OnInitDialog();
        page.Save(QStringLiteral("preset-name-%1").arg(Tag(language)), DialogPicture(&names));
        // Draws the preset list in each of its three modes, 0 to 2.
        for (int mode = 0; mode < 3; ++mode) {
            CProgramDlg list;
            list.m_nMode = mode;
            list.OnInitDialog();
            page.Save(QStringLiteral("preset-list-mode%1-%2").arg(mode).arg(Tag(language)), DialogPicture(&list));
        }
    }
    ResetAll();
}

GALLERY_PAGE("dialogs", PresetUnopenedDialogs)
{
    // The link and host are made once and handed by reference to the settings panel in each
    // language.
    QuietLink link;
    QuietPanelHost host;
    for (int language = 0; language < 3; ++language) {
        PreparePresetPage(language);
        CSaveData_Dlg prompt;
        prompt.OnInitDialog();
        page.Save(QStringLiteral("save-prompt-%1").arg(Tag(language)), DialogPicture(&prompt));
        CMixAdvanceDlg password;
        password.OnInitDialog();
        page.Save(QStringLiteral("eight-digit-prompt-%1").arg(Tag(language)), DialogPicture(&password));
        CAdd_PW_Dlg code;
        code.OnInitDialog();
        page.Save(QStringLiteral("access-code-%1").arg(Tag(language)), DialogPicture(&code));
        CAddSet_Dlg panel(host, link);
        panel.OnInitDialog();
        page.Save(QStringLiteral("settings-panel-page0-%1").arg(Tag(language)), panel.grab().toImage());
        // Switches to page 1 and recalls entry 3 before the second grab.
        panel.OnPage1();
        panel.RecallNumbered(3);
        page.Save(QStringLiteral("settings-panel-page1-%1").arg(Tag(language)), panel.grab().toImage());
    }
    ResetAll();
}

GALLERY_PAGE("dialogs", PresetParameterTable)
{
    // The table is drawn in languages 0 and 1 only.
    for (int language = 0; language < 2; ++language) {
        PreparePresetPage(language);
        CKTV_Data model;
        // The table is saved once before FillAllChannels, which is why the first picture is named
        // "empty".
        model.LoadFromImage(LiveParameterImage, 0);
        CDataViewDlg table;
        table.m_pData = &model;
        table.OnInitDialog();
        page.Save(QStringLiteral("parameter-table-empty-%1").arg(Tag(language)), DialogPicture(&table));
        table.FillAllChannels();
        page.Save(QStringLiteral("parameter-table-filled-%1").arg(Tag(language)), DialogPicture(&table));

        // Page 1 of its print, drawn as the printer draws it, on an A4 page at 96 dots per inch.
        CListCtrlPrint job;
        job.headerText = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
        job.footerText = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
        job.pageFormat = QStringLiteral("Page %d of %d");
        job.list = table.List();
        PrintInfo info;
        // If there are no rows to print, this language's print is skipped; ResetAll still runs
        // after the loop.
        if (!page.Check(job.OnPreparePrinting(info, true), "the table has rows to print")) continue;
        QImage sheet(794, 1123, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        info.drawRect = sheet.rect();
        job.OnBeginPrinting(painter, info);
        // The page count is known only after OnBeginPrinting has measured the table on this
        // painter.
        page.Check(job.PageCount() > 1, "the table needs several pages");
        info.currentPage = 1;
        job.OnPrint(painter, info);
        painter.end();
        page.Save(QStringLiteral("printed-page1-%1").arg(Tag(language)), sheet);
    }
    ResetAll();
}

GALLERY_PAGE("dialogs", PresetColourList)
{
    // The colour list is drawn once, in language 0.
    PreparePresetPage(0);
    CListCtrlCl list;
    list.InsertColumn(0, QStringLiteral("Args"), 0, 110);
    list.InsertColumn(1, QStringLiteral("CH1"), 2, 90);
    list.InsertColumn(2, QStringLiteral("CH2"), 1, 90);
    // Eight rows "EQ1 Gain" to "EQ8 Gain", with CH1 running from -4.0dB to 3.0dB.
    for (int r = 0; r < 8; ++r) list.InsertRow({QStringLiteral("EQ%1 Gain").arg(r + 1), QStringLiteral("%1.0dB").arg(r - 4), QStringLiteral("0.0dB")});
    list.SetRowHeight(22);
    list.SetHeaderTextColor(0x00FFFFFF);
    list.SetDefaultTextColor(0x00402000);
    list.SetColumnBkColor(1, 0x00E0F0FF);
    list.SetRowTextColor(2, 0x000000C0);
    list.SetSingleCellBkColor(2, 5, 0x00C0FFC0);
    list.resize(300, 240);
    // Row 6 is selected before the grab so the picture shows a selected row as well.
    list.selectRow(6);
    list.show();
    page.Save(QStringLiteral("colour-list"), list.grab().toImage());
    ResetAll();
}
