// The main view's commands, its three popup menus, the help file, the title, and the language.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "link/connection.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/link_values.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "shell/cur_sys_dlg.h"
#include "shell/language_rules.h"
#include "shell/link_status_text.h"
#include "shell/shell_texts.h"
#include "shell/tuner_view.h"
#include "resources/view_skins.h"

namespace {
// The frame's title mode: only commands that nothing sends change it.
int FrameTitleMode = 1;

// The action's text starts empty; ApplyMenuTexts or the caller sets it. The command id is kept in
// the action's data.
QAction* AddItem(QMenu& menu, unsigned command) {
    QAction* a = menu.addAction(QString());
    a->setData(command);
    return a;
}

// Returns the first non-separator action whose data equals command, or null if there is none.
QAction* FindItem(QMenu& menu, unsigned command) {
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && a->data().toUInt() == command) return a;
    return nullptr;
}

// A null button is ignored.
void SetBitmaps(CBitButton* b, const SixIds& ids) {
    if (b) b->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
}
}  // namespace

// Ranges map to an index: 720..722 to machine preset 0..2, and 2066..2069 to mode 0..3. Page
// buttons get the raw id. Ids 724 and 726 act only while connected. Any other id outside
// DeviceMenuFirst..DeviceMenuLast is ignored.
void CTunerView::OnCommand(unsigned id) {
    switch (id) {
    case 8801: ShowPresetFileMenu(); break;
    case 8802: TrackSettingsMenu(); break;
    case 8803: OpenSystemDialog(); break;
    case 720: case 721: case 722: parts_.presets->MachinePresetDialog(static_cast<int>(id) - 720); break;
    case 723: parts_.presets->OnReadPresetFile(); break;
    case 725: parts_.presets->OnSavePresetFile(); break;
    case 724:
        if (DeviceConnected) parts_.presets->OnReadAllPresetsFile();
        break;
    case 726:
        // The read asks for its file itself (ChooseAllPresetsFile), once.
        if (DeviceConnected) parts_.presets->OnSaveAllPresets();
        break;
    case 727: parts_.dialogs->OpenFirmwareDialog(); break;
    case 728: parts_.dialogs->OpenAdvancedDialog(); break;
    case 729: ToggleLanguage(1); break;
    case 730: OpenHelpFile(); break;
    case 731: parts_.dialogs->OpenVersionDialog(); break;
    case LinkMenuUsb: link_->conn.OnLinkTypeUsb(); break;
    case LinkMenuNetwork: link_->conn.OnLinkTypeNetwork(); break;
    case 32775: link_->conn.OnFactoryReset(); break;
    case 32777: parts_.dialogs->OpenBootSourceDialog(); break;
    case 4703: parts_.presets->RecallMachinePreset(); break;
    case 4704: parts_.presets->StoreMachinePreset(); break;
    case 1415: parts_.presets->OnLockButton(); break;
    case 1413: link_->conn.ToggleConnection(); break;
    case 2772: OnMinimizeButton(); break;
    case 2773: OnCloseButton(); break;
    case 2066: case 2067: case 2068: case 2069: OnModeButton(static_cast<int>(id) - 2066); break;
    case 2561: case 2562: case 2563: OnPageButton(static_cast<int>(id)); break;
    case 2823: OnPanelToggle(); break;
    case 2819: OnMixPanelButton(); break;
    case 4700: OnStereoButton(); break;
    case 4701: OnLrLinkButton(); break;
    case 4702: OnOutputMapReset(); break;
    default:
        if (id >= DeviceMenuFirst && id <= DeviceMenuLast) link_->conn.OnDeviceMenuItem(id);
        break;
    }
}

// With no widget, the menu opens at the view's top-left corner. When the trackMenu hook is set, it
// replaces exec and its result is returned. The result is null when nothing is chosen.
QAction* CTunerView::Track(QMenu& menu, QWidget* under) {
    // Under the button: left edges aligned, 2 pixels below its bottom.
    const QPoint at = under ? under->mapToGlobal(QPoint(0, under->height() + 2)) : mapToGlobal(QPoint());
    if (trackMenu) return trackMenu(menu, at);
    return menu.exec(at);
}

// A null action means the menu was dismissed.
void CTunerView::RunCommandFromMenu(QAction* chosen) {
    // An item disabled without greying looks enabled but does nothing.
    if (!chosen || chosen->property("inert").toBool()) return;
    OnCommand(chosen->data().toUInt());
}

// exec blocks until the dialog closes.
void CTunerView::OpenSystemDialog() {
    // It edits the model only; the worker sends what it changed.
    CCurSYSDlg dialog(&model_, this);
    dialog.exec();
}

// Items 724 and 726 are made inert rather than disabled while disconnected, so they keep their
// enabled look; OnCommand checks the connection again.
void CTunerView::ShowPresetFileMenu() {
    const bool connected = DeviceConnected != 0;
    for (unsigned id : {724u, 726u})
        if (QAction* a = FindItem(presetFileMenu_, id)) a->setProperty("inert", !connected);
    RunCommandFromMenu(Track(presetFileMenu_, Button(8801)));
}

void CTunerView::TrackSettingsMenu() { RunCommandFromMenu(Track(settingsMenu_, Button(8802))); }

// The menu is rebuilt from items on every call, which also removes the USB and Network entries
// ApplyMenuTexts added.
void CTunerView::TrackLinkMenu(const std::vector<LinkMenuItem>& items) {
    linkMenu_.clear();
    for (const LinkMenuItem& item : items) AddItem(linkMenu_, item.command)->setText(QString::fromStdString(item.text));
    RunCommandFromMenu(Track(linkMenu_, Button(1413)));
}

// A non-zero LanguageFlag picks the Chinese help file. The message is shown both when the file is
// absent and when opening it fails.
void CTunerView::OpenHelpFile() {
    const std::string& path = LanguageFlag != 0 ? helpChinese_ : helpEnglish_;
    const bool found = QFileInfo(QString::fromStdString(path)).isFile() &&
                       QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (found) return;
    parts_.dialogs->MessageBox(PickText(HelpMissingText, LanguageFlag), PickText(HelpCaption, LanguageFlag), 6, 0);
}

void CTunerView::ApplyWindowTitle() {
    // The title is set only in modes 1 and 2.
    if (FrameTitleMode == 1 || FrameTitleMode == 2) window()->setWindowTitle(QString::fromUtf8(ModelName));
}

void CTunerView::OnSettingChange(unsigned flags) {
    // Only these two flag values retitle and repaint; others are ignored.
    if (flags == 0x2F || flags == 0) {
        ApplyWindowTitle();
        update();
    }
}

// Returns the connection state as read right after the toggle call.
int CTunerView::ToggleConnectionAndGetState() {
    link_->conn.ToggleConnection();
    return DeviceConnected;
}

// ---- language

void CTunerView::ToggleLanguage(int flag) {
    // With flag 0 the language stays as it is and is only reapplied.
    if (flag) LanguageFlag = ToggledLanguage(LanguageFlag, localeId_);
    ApplyLanguage();
    update();
}

// The menus are built only while the preset menu is empty, so later calls just retext them. Item
// 729 takes its text from LanguageItemText. Other items keep their old text when MenuItemText has
// none.
void CTunerView::ApplyMenuTexts() {
    const int language = LanguageFlag;
    if (presetFileMenu_.isEmpty()) {
        // The preset menu without the three machine-preset entries and their separator; the
        // settings menu without the player volume and the boot source.
        for (unsigned id : {723u, 725u}) AddItem(presetFileMenu_, id);
        presetFileMenu_.addSeparator();
        for (unsigned id : {724u, 726u}) AddItem(presetFileMenu_, id);
        for (unsigned id : {729u, 728u, 727u, 32775u, 730u, 731u}) AddItem(settingsMenu_, id);
        AddItem(linkMenu_, LinkMenuUsb)->setText(QStringLiteral("USB"));
        AddItem(linkMenu_, LinkMenuNetwork)->setText(QStringLiteral("Network"));
    }
    // The link menu is not in this loop; its two entries keep the fixed text set above.
    for (QMenu* menu : {&presetFileMenu_, &settingsMenu_})
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const unsigned id = a->data().toUInt();
            if (id == 729) a->setText(QString::fromStdString(LanguageItemText(language, localeId_)));
            else if (const ShellText* text = MenuItemText(id)) a->setText(QString::fromStdString(PickText(*text, language)));
        }
}

void CTunerView::ApplyLanguage() {
    // Any LanguageFlag other than 1 or 2 is treated as language 0.
    const int language = LanguageFlag == 1 ? 1 : LanguageFlag == 2 ? 2 : 0;
    for (int id : {2561, 2562, 2563})
        if (CBitButton* b = Button(id)) b->hide();
    if (linkText_) linkText_->hide();
    LanguageName.Set(LanguageNameFor(language));

    for (const ViewButtonSkin& skin : ViewButtonSkins()) SetBitmaps(Button(skin.control), skin.ids[language]);
    FillInputSourceList();
    SetBitmaps(Button(8801), PresetPopupSkin(language));
    SetBitmaps(Button(8802), SettingsPopupSkin(language));
    ShowLinkLook(ConnectionManager::LinkStateLook(language, SyncedFlag != 0));
    ApplyMenuTexts();

    // The preset name of live data that came from no preset.
    if (SyncedFlag && SystemRows.currentPreset == 0) {
        CBitButton* field = Button(2770);
        const QString chinese = QString::fromStdString(UiText(CustomPresetName.simplified));
        // Only the default name of the other language is swapped, so a name the user typed is left
        // as it is.
        if (language != 0 && field->text() == QStringLiteral("Custom")) field->setText(chinese);
        if (language == 0 && (field->text() == QString::fromUtf8(CustomPresetName.simplified) || field->text() == chinese))
            field->setText(QStringLiteral("Custom"));
    }

    // The gain background is set before the tiles for languages 1 and 2, and after them for
    // language 0.
    if (language != 0) parts_.gain->SetBackgroundBitmap(GainBackgroundId(language));
    for (int j = 0; j < 12; ++j) {
        parts_.tiles->SetBackgroundBitmap(j, TileBackgroundId(language));
        parts_.tiles->SetChannelNumberBitmap(j, TileNumberId(language));
        // Only a link-group value has a colour; an own index, a left/right source or a mask keeps
        // the plain bitmap.
        const int g = GroupOfLinkValue(ChannelLinkTable[static_cast<std::size_t>(j)]);
        parts_.tiles->SetCheckedBitmap(j, g >= 0 ? parts_.tiles->LinkGroupBitmap(j, g) : TileNumberId(language));
        parts_.tiles->ShowPositionName(j);
    }
    if (language == 0) parts_.gain->SetBackgroundBitmap(GainBackgroundId(language));

    // The second-source list, saved language name, output lists, mix tiles and gain panel are then
    // refilled in the new language.
    FillSecondSourceList(SystemRows.optionRow[4], 0);
    parts_.settings->SaveLanguageName(LanguageName.Get());
    parts_.output->FillLanguageLists();
    parts_.mix->ApplyLanguageToTiles();
    parts_.gain->RefreshLanguage();
    // The locked picture is opaque: a repaint of the view leaves it out, and it would go on
    // showing the words of the language it was last painted in.
    parts_.lockOverlay->update();
}
