// The output tiles: the channel-number button selects, the position menu shows free, taken and
// unavailable positions and reports only a change, the red frame follows the selected channel,
// the hidden link button's gestures found, join and leave groups. Alone under a recording owner,
// and in the running program against the simulated device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QAction>
#include <QImage>
#include <QMenu>

#include "controls/bit_button.h"
#include "controls/num_edit.h"
#include "model/channel_links.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "output/out_route_dlg.h"
#include "output/output_dlg.h"
#include "output/output_messages.h"
#include "output/output_tile_strip.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/output_template.h"
#include "resources/skin.h"
#include "resources/tile_art.h"
#include "shell/view_messages.h"
#include "support/model_world.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"
#include "support/ui/page_world.h"

namespace {

void Click(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Assign(const std::array<int, 12>& positions) {
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = std::uint8_t(positions[std::size_t(c)]);
    ApplyAssignedSpeakerPositions();
}

QAction* MenuAction(QMenu& menu, int position) {
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->data().isValid() && a->data().toInt() == SpeakerMenuCommandBase + position) return a;
    return nullptr;
}

// Where a caption lies: the pixels of `shot` that differ from `blank` (the same button without
// its caption) by at least half the largest difference, so that faint edge pixels of either
// colour count alike. Also the colour of the caption's solid pixels.
struct Caption {
    QRect box;
    QColor ink;
};
Caption CaptionOf(const QImage& shot, const QImage& blank) {
    auto diff = [&](int x, int y) {
        const QColor a = shot.pixelColor(x, y), b = blank.pixelColor(x, y);
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    int most = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) most = std::max(most, diff(x, y));
    Caption c;
    if (most == 0) return c;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int d = diff(x, y);
            if (2 * d >= most) c.box |= QRect(x, y, 1, 1);
            if (d == most) c.ink = shot.pixelColor(x, y);
        }
    return c;
}

// A channel button's "CHn" label, right of its colour stripe: the pixels at least halfway from
// the face's lightness (at its right end, where no letter stands) to the label's brightest.
QRect LabelBox(const QImage& face) {
    const int ground = face.pixelColor(face.width() - 4, face.height() / 2).lightness();
    int brightest = ground;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 7; x < face.width(); ++x) brightest = std::max(brightest, face.pixelColor(x, y).lightness());
    QRect box;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 7; x < face.width(); ++x)
            if (brightest > ground + 40 && 2 * (face.pixelColor(x, y).lightness() - ground) >= brightest - ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

class TilesAlone : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        StartSkinnedWorld();
        LoadSpeakerPositionMenu(true);
        model = std::make_unique<CKTV_Data>();
        strip = new OutputTileStrip(*model, &owner);
        owner.resize(1300, 60);
    }
    COutRoute_Dlg& Tile(int j) { return *strip->Tile(j); }
    std::vector<RecordedMessage> Take(std::initializer_list<unsigned> ids) { return owner.Take(ids); }

    std::unique_ptr<CKTV_Data> model;
    RecordingWindow owner;
    OutputTileStrip* strip = nullptr;
};

TEST_F(TilesAlone, TheChannelButtonAsksTheOwnerToSelect) {
    for (int j : {0, 5, 11}) {
        Click(Tile(j).ChannelButton());
        const auto posted = Take({WM_SELECT_OUTPUT_CHANNEL});
        ASSERT_EQ(posted.size(), 1u) << j;
        EXPECT_EQ(posted[0].wParam, j);
        EXPECT_EQ(posted[0].lParam, 0);
    }
    EXPECT_EQ(SelectedOutputChannel, 0) << "the tile itself changes nothing";
}

TEST_F(TilesAlone, PositionMenuStatesAndWhatAPickReports) {
    // Channel 4 front left tweeter, channel 1 front left woofer, channel 2 the left subwoofer.
    Assign({0, 3, 22, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    QMenu& menu = SpeakerPositionMenu();
    Tile(4).UpdatePositionMenu(menu);
    struct Expected {
        int position;
        bool enabled, checked;
    };
    for (const Expected& e : {Expected{0, true, false}, Expected{1, true, true}, Expected{3, false, true},
                              Expected{22, false, true}, Expected{2, true, false}}) {
        QAction* a = MenuAction(menu, e.position);
        ASSERT_NE(a, nullptr) << e.position;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.position;
        EXPECT_EQ(a->isChecked(), e.checked) << e.position;
    }
    const auto before = SpeakerPositionState;
    const struct {
        int pick;
        bool posts;
    } picks[] = {{1, false}, {0, true}, {2, true}, {13, true}, {24, false}};
    for (const auto& p : picks) {
        Tile(4).trackMenu = [&](QMenu& m, QPoint) { return MenuAction(m, p.pick); };
        Tile(4).OnPositionButton();
        const auto posted = Take({WM_TILE_POSITION_PICKED});
        ASSERT_EQ(posted.size(), p.posts ? 1u : 0u) << p.pick;
        if (p.posts) {
            EXPECT_EQ(posted[0].wParam, 4);
            EXPECT_EQ(posted[0].lParam, p.pick);
        }
    }
    EXPECT_EQ(SpeakerPositionState, before) << "opening the menu changes no position";
    EXPECT_FALSE(MenuAction(menu, 24)->isEnabled()) << "the mono subwoofer next to a subwoofer pair is unavailable";
    // Closing the menu without a choice, and choices outside the menu, report nothing.
    Tile(4).trackMenu = [](QMenu&, QPoint) { return nullptr; };
    Tile(4).OnPositionButton();
    for (int k : {-1, 25, 1000}) Tile(4).OnUpdatePositionItem(k);
    EXPECT_TRUE(Take({WM_TILE_POSITION_PICKED}).empty());
}

TEST_F(TilesAlone, TheRedFrameMarksOnlyTheSelectedChannel) {
    const QRgb frame = ToQColor(COutRoute_Dlg::FrameColour).rgb();
    for (int selected : {2, 7}) {
        SelectedOutputChannel = selected;
        for (int j = 0; j < 12; ++j) {
            const QImage image = Tile(j).grab().toImage();
            const bool framed = image.pixel(0, 0) == frame && image.pixel(0, 20) == frame && image.pixel(40, 46) == frame &&
                                image.pixel(98, 20) == frame;
            EXPECT_EQ(framed, j == selected) << "selected " << selected << ", tile " << j;
        }
    }
}

TEST_F(TilesAlone, KeysChangeNothing) {
    Tile(3).setFocus();
    for (int key : {Qt::Key_C, Qt::Key_V}) SendKey(&Tile(3), key, Qt::ControlModifier);
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab}) SendKey(Tile(3).ChannelButton(), key);
    ProcessEvents();
    EXPECT_TRUE(owner.messages.empty());
    EXPECT_EQ(SelectedOutputChannel, 0);
}

TEST_F(TilesAlone, NamesLooksAndBadInput) {
    Assign({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    LanguageFlag = 0;
    strip->ShowPositionName(0);
    strip->ShowPositionName(11);
    EXPECT_EQ(Tile(0).PositionCaption(), QStringLiteral("FR-Full"));
    EXPECT_EQ(Tile(11).PositionCaption(), QStringLiteral("FL-M & T"));
    LanguageFlag = 1;
    strip->ShowPositionName(0);
    EXPECT_EQ(Tile(0).PositionCaption(), QStringLiteral("前置右全频"));
    LanguageFlag = 0;
    // A position the device cannot mean shows no name.
    SpeakerAssignment(5) = 200;
    strip->ShowPositionName(5);
    EXPECT_TRUE(Tile(5).PositionCaption().isEmpty());

    strip->SetSelectedLook(3, true);
    EXPECT_EQ(Tile(3).PositionButton()->CurrentLook().bitmap, unsigned(TileArt::PositionPressed));
    strip->SetSelectedLook(3, false);
    EXPECT_EQ(Tile(3).PositionButton()->CurrentLook().bitmap, unsigned(TileArt::PositionNormal));
    strip->SetMixRowMark(2, 7, true);
    EXPECT_TRUE(Tile(2).MixRowMark(7));
    EXPECT_FALSE(Tile(2).MixRowButton(7)->isVisible());
    // Tiles, rows and groups out of range are ignored.
    for (int t : {-1, 12, 99}) {
        strip->SetChannelButtonCheck(t, true);
        strip->SetMixRowMark(t, 1, true);
        strip->ShowPositionName(t);
        EXPECT_FALSE(strip->ChannelButtonChecked(t));
    }
    strip->SetMixRowMark(2, 0, true);
    strip->SetMixRowMark(2, 17, true);
    EXPECT_EQ(strip->LinkGroupBitmap(0, 12), 0);
    EXPECT_EQ(strip->LinkGroupBitmap(0, 0), TileArt::LinkColoursEnglish[0]);
    EXPECT_FALSE(Tile(0).LinkButton()->isVisible());
}

// The L/R link and stereo mode disable position buttons: the name stays where it stands on an
// enabled button, whole, in the disabled colour on the disabled face.
TEST_F(TilesAlone, ADisabledPositionButtonDrawsItsNameInPlaceGreyed) {
    const struct {
        int position, language;
    } cases[] = {{2, 0}, {4, 0}, {24, 0}, {2, 1}, {10, 2}};
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        Assign({0, 0, 0, c.position, 0, 0, 0, 0, 0, 0, 0, 0});
        strip->ShowPositionName(3);
        CBitButton* button = Tile(3).PositionButton();
        const QString name = button->text();
        ASSERT_FALSE(name.isEmpty());
        auto caption = [&](bool enabled) {
            button->setEnabled(enabled);
            const QImage shot = button->grab().toImage();
            button->setText(QString());
            const QImage blank = button->grab().toImage();
            button->setText(name);
            EXPECT_EQ(shot.size(), blank.size());
            return CaptionOf(shot, blank);
        };
        const Caption enabled = caption(true);
        const Caption disabled = caption(false);
        button->setEnabled(true);
        const std::string what = name.toStdString();
        ASSERT_FALSE(enabled.box.isEmpty()) << what;
        EXPECT_EQ(disabled.box, enabled.box) << what;
        EXPECT_LE(disabled.ink.lightness(), enabled.ink.lightness()) << what << ": greyed";
        EXPECT_GT(disabled.ink.lightness(), 100) << what << ": still readable";
    }
    LanguageFlag = 0;
}

TEST_F(TilesAlone, LinkGesturesReachTheTablesAndTheLinkByte) {
    PostMessage(&Tile(4), WM_BITBUTTON_CLICK, GestureLeftClick, 0);
    ProcessEvents();
    EXPECT_EQ(ChannelLinkTable[4], GroupLinkValue(0));
    EXPECT_TRUE(Tile(4).LinkButtonChecked());
    EXPECT_EQ(LiveParameterImage[OutputRowStart(4) + OutRow::LinkGroup], 1);
    EXPECT_TRUE(model->GetOutput(4)->IsLimiterDirty());
    // The selected channel's tile (0) is not in a group: another click founds group 1.
    PostMessage(&Tile(6), WM_BITBUTTON_CLICK, GestureLeftClick, 0);
    ProcessEvents();
    EXPECT_TRUE(AreChannelsLinked(4, 6)) << "the newest open group takes it";
    // A right press on an unchecked button does nothing.
    PostMessage(&Tile(9), WM_BITBUTTON_CLICK, GestureRightPress, 0);
    PostMessage(&Tile(9), WM_BITBUTTON_CLICK, 0x999, 0);
    ProcessEvents();
    EXPECT_EQ(ChannelLinkTable[9], 9);
    EXPECT_FALSE(model->GetOutput(9)->IsLimiterDirty());
    // The mix-row messages reach the owner; copy and paste do nothing.
    Tile(2).OnMixRowButton(3);
    const auto rows = Take({1235});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].wParam, 2);
    EXPECT_EQ(rows[0].lParam, 1);
}

TEST_F(TilesAlone, LeaveAndDissolveFromTheMenu) {
    for (int c : {1, 2, 5}) LinkMasks[std::size_t(c)] = 0b100110;
    Tile(2).OnLinkMenuCommand(32773);
    EXPECT_EQ(LinkMasks[2], 0b100u);
    EXPECT_TRUE(AreChannelsLinked(1, 5));
    EXPECT_FALSE(HasLinkedChannels(2));
    Tile(1).OnLinkMenuCommand(32774);
    for (int c : {1, 5}) EXPECT_FALSE(HasLinkedChannels(c)) << c;
    Tile(1).OnLinkMenuCommand(1);  // no such command
}

// ---- in the running program

class TilesInProgram : public ::testing::Test, protected WithControlsApp {
protected:
    void Start(int locale = 0x409) {
        std::vector<std::uint8_t> image = rig.device.Image(0);
        for (int c = 0; c < 12; ++c) WriteI16(image.data() + OutputRowStart(c) + OutRow::Gain, 300 + 10 * c);
        rig.device.SetImage(0, image);
        rig.device.SetRow(6, {1, 3, 7, 9, 13, 16, 22, 0});
        rig.device.SetRow(7, {0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(rig.Start(locale));
        ASSERT_TRUE(rig.Connect());
    }
    OutputTileStrip& Strip() { return static_cast<OutputTileStrip&>(rig.View().Tiles()); }
    int DeviceLinkByte(int c) { return rig.device.Image(0)[std::size_t(OutputRowStart(c) + OutRow::LinkGroup)]; }

    AppRig rig;
};

TEST_F(TilesInProgram, SelectingAChannelByItsTile) {
    Start();
    CTunerView& view = rig.View();
    auto* editor = dynamic_cast<COutputDlg*>(&view.Output());
    ASSERT_NE(editor, nullptr);
    const QRgb frame = ToQColor(COutRoute_Dlg::FrameColour).rgb();
    Click(Strip().Tile(6)->ChannelButton());
    ProcessEvents();
    EXPECT_EQ(SelectedOutputChannel, 6);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(Strip().ChannelButtonChecked(j), j == 6) << j;
        EXPECT_EQ(Strip().Tile(j)->SelectedLook(), j == 6) << j;
        EXPECT_EQ(Strip().Tile(j)->grab().toImage().pixel(0, 0) == frame, j == 6) << j;
    }
    // The editor shows the new channel: its level edit holds channel 6's level from the device.
    EXPECT_EQ(editor->Edit(output_layout::Gain)->GetValue(), 360);

    // A position chosen on the tile reaches the device's speaker row.
    rig.device.ClearLog();
    Strip().Tile(7)->trackMenu = [](QMenu& m, QPoint) { return MenuAction(m, 20); };
    Click(Strip().Tile(7)->PositionButton());
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(6)[7] == 20; }));
    EXPECT_EQ(SpeakerAssignment(7), 20);
    EXPECT_EQ(Strip().Tile(7)->PositionCaption(), QStringLiteral("C-Woofer"));
    rig.Stop();
}

// Stereo mode bridges channel 2 to channel 1: tile 2's buttons are disabled and still say which
// channel and which position they are, greyed.
TEST_F(TilesInProgram, StereoLeavesChannelTwosLabelGreyed) {
    Start();
    COutRoute_Dlg& tile = *Strip().Tile(1);
    const QImage enabled = tile.ChannelButton()->grab().toImage();
    const QRect label = LabelBox(enabled);
    ASSERT_FALSE(label.isEmpty());
    Click(rig.View().Button(4700));  // the note's question answered OK
    ProcessEvents();
    ASSERT_TRUE(rig.View().Button(4700)->GetCheck());
    ASSERT_FALSE(tile.ChannelButtonEnabled());
    ASSERT_FALSE(tile.PositionButtonEnabled());
    const QImage disabled = tile.ChannelButton()->grab().toImage();
    EXPECT_EQ(LabelBox(disabled), label) << "CH2 in place";
    EXPECT_NE(disabled, enabled) << "greyed";
    EXPECT_EQ(tile.PositionCaption(), QStringLiteral("FL-Woofer"));
    rig.Stop();
}

TEST_F(TilesInProgram, LinkGroupsReachTheDeviceWithTheirLinkByte) {
    Start();
    std::array<int, 12> before{};
    for (int c = 0; c < 12; ++c) before[std::size_t(c)] = DeviceLinkByte(c);
    // Channel 3 founds a group and becomes the selected one; channel 5 joins it and takes its
    // equaliser; channel 8 founds another group and becomes the selected one.
    PostMessage(Strip().Tile(3), WM_BITBUTTON_CLICK, GestureDoubleClick, 0);
    ProcessEvents();
    EXPECT_EQ(SelectedOutputChannel, 3);
    rig.View().Model().GetOutput(3)->GetBand(4)->SetFreq(1234);
    PostMessage(Strip().Tile(5), WM_BITBUTTON_CLICK, GestureLeftClick, 0);
    ProcessEvents();
    EXPECT_TRUE(AreChannelsLinked(3, 5));
    EXPECT_TRUE(Strip().ChannelButtonChecked(5)) << "a mate of the selected channel is highlighted";
    PostMessage(Strip().Tile(8), WM_BITBUTTON_CLICK, GestureDoubleClick, 0);
    ProcessEvents();
    EXPECT_FALSE(HasLinkedChannels(8));
    EXPECT_EQ(SelectedOutputChannel, 8);
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceLinkByte(3) == 1 && DeviceLinkByte(5) == 1 && DeviceLinkByte(8) == 2; }));
    ASSERT_TRUE(rig.PumpUntil([&] {
        const std::vector<std::uint8_t> image = rig.device.Image(0);
        return std::equal(image.begin() + OutputRowStart(5) + 4 * ItemSize, image.begin() + OutputRowStart(5) + 5 * ItemSize,
                          image.begin() + OutputRowStart(3) + 4 * ItemSize);
    })) << "channel 5's band 5 came from channel 3";
    EXPECT_EQ(rig.View().Model().GetOutput(5)->GetBand(4)->GetFreq(), 1234);
    for (int c : {0, 1, 2, 4, 6, 7, 9, 10, 11}) EXPECT_EQ(DeviceLinkByte(c), before[std::size_t(c)]) << "untouched " << c;

    // Channel 5 leaves for good: its byte goes back to 0, channel 3's stays.
    PostMessage(Strip().Tile(5), WM_BITBUTTON_CLICK, GestureRightPress, 0);
    ProcessEvents();
    EXPECT_FALSE(HasLinkedChannels(3));
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceLinkByte(5) == 0; }));
    EXPECT_EQ(DeviceLinkByte(3), 1);
    rig.Stop();
}

// With the L/R link on every position button is disabled, and the selected channel's still shows
// its selected art, whatever the user does to the rest of the window: a stereo toggle, a switch of
// the language through the settings menu.
enum class Step { None, StereoOn, StereoOnOff, Language, LanguageTwice };
struct LookCase {
    const char* name;
    int locale;
    Step step;
    int language;  // the language shown afterwards
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class SelectedLookWithLrLink : public TilesInProgram, public ::testing::WithParamInterface<LookCase> {
protected:
    void Do(Step step) {
        auto stereo = [&] {
            Click(rig.View().Button(4700));  // the note's question answered OK
            ASSERT_TRUE(rig.PumpUntil([&] { return rig.Connected(); }));
        };
        switch (step) {
        case Step::None: break;
        case Step::StereoOn: stereo(); break;
        case Step::StereoOnOff: stereo(); stereo(); break;
        case Step::Language: rig.SwitchLanguage(); break;
        case Step::LanguageTwice: rig.SwitchLanguage(); rig.SwitchLanguage(); break;
        }
        ProcessEvents();
    }
};

TEST_P(SelectedLookWithLrLink, SelectedChannelKeepsItsLook) {
    const LookCase& c = GetParam();
    std::vector<std::uint8_t> image = rig.device.Image(0);
    image[std::size_t(LrLinkFlagOffset)] = 1;
    rig.device.SetImage(0, image);
    Start(c.locale);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(rig.ShowWindow());
    ASSERT_TRUE(rig.View().Button(4701)->GetCheck()) << "the L/R link is on";
    // CH4 (front right woofer) selected: CH2, front left woofer, is its L/R source.
    Click(Strip().Tile(3)->ChannelButton());
    ProcessEvents();
    ASSERT_EQ(SelectedOutputChannel, 3);

    Do(c.step);
    ASSERT_EQ(LanguageFlag, c.language);
    ASSERT_EQ(SelectedOutputChannel, 3);
    const QImage selectedArt = LoadBitmapResource(TileArt::PositionPressed);
    const QImage plainArt = LoadBitmapResource(TileArt::PositionDisabled);
    for (int j = 0; j < 12; ++j) {
        SCOPED_TRACE("CH" + std::to_string(j + 1));
        CBitButton* button = Strip().Tile(j)->PositionButton();
        EXPECT_FALSE(button->isEnabled()) << "the L/R link holds the positions";
        const bool selected = j == 3 || j == 1;  // the channel and its L/R source
        EXPECT_EQ(Strip().Tile(j)->SelectedLook(), selected);
        // The middle of the button's left end, clear of its caption.
        const QPoint at(4, button->height() / 2);
        const QRgb shown = OnScreen(*button).pixel(at);
        EXPECT_EQ(shown, (selected ? selectedArt : plainArt).pixel(at));
        // The selected art is a blue face; the plain one a grey.
        EXPECT_EQ(qBlue(shown) > qRed(shown) + 60, selected) << std::hex << shown;
    }
    rig.Stop();
}

INSTANTIATE_TEST_SUITE_P(Steps, SelectedLookWithLrLink,
                         ::testing::Values(LookCase{"AfterConnect", 0x409, Step::None, 0},
                                           LookCase{"StereoOn", 0x409, Step::StereoOn, 0},
                                           LookCase{"StereoOnAndOff", 0x409, Step::StereoOnOff, 0},
                                           LookCase{"EnglishToTraditional", 0x409, Step::Language, 2},
                                           LookCase{"SimplifiedToEnglish", 0x804, Step::Language, 0},
                                           LookCase{"EnglishToSimplified", 0x804, Step::LanguageTwice, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
