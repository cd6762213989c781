// Pictures of the output tiles (a strip with a selection, linked channels and speaker positions)
// and of the output side's dialogs: the L/R-link prompt, the channel-pair and join-group dialogs,
// the output-map reset, the phase panel and the link-settings dialog, in the three languages
// where they have texts. Into main-window/ and dialogs/.
#include <QTreeWidget>

#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/view_selection.h"
#include "output/all_link_dlg.h"
#include "output/ch_link_dlg.h"
#include "output/jo_de_set_dlg.h"
#include "output/out_route_dlg.h"
#include "output/output_tile_strip.h"
#include "output/phase_setting_dlg.h"
#include "output/re_map_dlg.h"
#include "platform/gui/messages.h"
#include "platform/gui/control_messages.h"
#include "protocol/device_frame.h"
#include "resources/tile_art.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"

namespace {

// Channels in place: a front stage, rear pair and subwoofers.
void PlaceSpeakers() {
    InitSpeakerPositions();
    const int positions[12] = {1, 2, 3, 7, 8, 9, 13, 16, 22, 23, 0, 19};
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(positions[c]);
    ApplyAssignedSpeakerPositions();
}

// The locale that starts the program in each language.
constexpr int LocaleOf[3] = {0x409, 0x804, 0x404};

}  // namespace

GALLERY_PAGE("main-window", OutputTileStrip)
{
    for (int language = 0; language < 3; ++language) {
        PrepareControlPage(language);
        PlaceSpeakers();
        CKTV_Data model;
        OutputTileStrip strip(model);
        for (int j = 0; j < 12; ++j) {
            strip.SetBackgroundBitmap(j, language == 0 ? TileArt::BackgroundEnglish : TileArt::BackgroundChinese);
            strip.ShowPositionName(j);
        }
        // Channel 1 selected; channels 1, 2 and 3 linked (the left front side), 9 outside.
        SelectedOutputChannel = 1;
        for (int c : {1, 2, 3}) ChannelLinkTable[std::size_t(c)] = 1;
        for (int c : {1, 2, 3}) {
            strip.SetChannelButtonCheck(c, true);
            strip.SetSelectedLook(c, c == 1);
        }
        strip.SetSelectButtonEnabled(10, false);
        strip.SetPositionButtonEnabled(10, false);
        page.Save(QStringLiteral("output-tiles-%1").arg(LanguageTag(language)), strip.grab().toImage());
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", OutputLinkDialogs)
{
    for (int language = 0; language < 3; ++language) {
        PrepareControlPage(language);
        const QString tag = QString::fromLatin1(LanguageTag(language));
        {
            CAll_Link_Dlg d;
            page.Save(QStringLiteral("lr-link-prompt-%1").arg(tag), DialogPicture(&d));
        }
        {
            CChangeGroupNum d;
            d.SetEnabledGroups(true, true, false, true);
            d.OnInitDialog();
            page.Save(QStringLiteral("join-group-%1").arg(tag), DialogPicture(&d));
        }
        {
            CReMap_Dlg d;
            page.Save(QStringLiteral("output-map-reset-%1").arg(tag), DialogPicture(&d));
        }
        {
            CKTV_Data model;
            CPhaseSettingDlg d;
            d.SetChannel(2, model.GetOutput(2));
            d.SetCaptionText(language == 0 ? QStringLiteral("FL-Woofer") : QString::fromUtf8("前置左低频"));
            d.show();
            d.RefreshFromRecord();
            page.Save(QStringLiteral("phase-settings-%1").arg(tag), DialogPicture(&d));
            d.hide();
        }
        // The link-settings dialog in both modes: channels 5 and 7 linked, 1 and 2 linked.
        ResetLinkGroups();
        LinkMasks[4] = LinkMasks[6] = 0b1010000;
        LinkMasks[0] = LinkMasks[1] = 0b11;
        for (JointMode mode : {JointMode::NewGroup, JointMode::JoinGroup}) {
            CJoDeSet_Dlg d;
            d.SetMode(mode);
            d.SetOwnerChannel(mode == JointMode::NewGroup ? 2 : 0);
            d.show();
            if (mode == JointMode::NewGroup) d.OperableList()->topLevelItem(3)->setSelected(true);
            page.Save(QStringLiteral("link-settings-%1-%2").arg(mode == JointMode::NewGroup ? "new" : "join", tag),
                      DialogPicture(&d));
            d.hide();
        }
        ResetLinkGroups();
    }
    // The channel-pair dialog has English texts only.
    PrepareControlPage(0);
    CCH_Link_Dlg d;
    d.SetPair(1);
    d.OnInitDialog();
    page.Save(QStringLiteral("channel-pair-link-en"), DialogPicture(&d));
}

// The tiles of the running program, read from a device whose image has the L/R link on (every
// position button disabled), and from one in stereo mode (channel 2's buttons disabled).
GALLERY_PAGE("main-window", OutputTilesLinkedAndStereo)
{
    for (int language = 0; language < 3; ++language) {
        for (const bool stereo : {false, true}) {
            AppRig rig;
            rig.device.SetRow(6, {1, 7, 2, 8, 3, 9, 4, 10});
            rig.device.SetRow(7, {22, 23, 19, 0, 0, 0, 0, 0});
            if (stereo) {
                std::array<std::uint8_t, 8> options = rig.device.Row(SysOptionRow);
                options[2] = 1;
                rig.device.SetRow(SysOptionRow, options);
            } else {
                std::vector<std::uint8_t> image = rig.device.Image(0);
                image[std::size_t(LrLinkFlagOffset)] = 1;
                rig.device.SetImage(0, image);
            }
            if (!page.Check(rig.Start(LocaleOf[language]), "program started")) return;
            if (!page.Check(rig.Connect(), "connected to the simulated device")) return;
            OutputTilesPort& tiles = rig.View().Tiles();
            if (stereo) page.Check(!tiles.SelectButtonEnabled(1) && !tiles.PositionButtonEnabled(1), "channel 2 disabled");
            else page.Check(!tiles.PositionButtonEnabled(0) && !tiles.PositionButtonEnabled(11), "positions disabled");
            QWidget* strip = tiles.Widget();
            page.Save(QStringLiteral("output-tiles-%1-%2").arg(stereo ? "stereo" : "lr-link", LanguageTag(language)),
                      strip->grab().toImage());
        }
    }
}
