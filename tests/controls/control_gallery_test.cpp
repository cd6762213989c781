// Writes a picture of each control in its main states into the gallery folder for a reviewer to
// look at. Nothing is compared; the tests check that every picture was drawn and written.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/channel_line_panel.h"
#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "controls/font_static.h"
#include "controls/gradient_progress.h"
#include "controls/response_graph.h"
#include "controls/tab_ctrl.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "platform/gui/timers.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// SetUp installs the skin and creates the GUI objects before resetting shared, view and model
// state, and it needs a gallery folder. TearDown resets the view selection again after each test.
class ControlGallery : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        InstallSkin();
        CreateGuiObjects();
        ResetSharedState();
        ResetViewSelection();
        ResetModelState();
        ASSERT_FALSE(GalleryDir().isEmpty());
    }
    void TearDown() override { ResetViewSelection(); }
    // A picture that could not be written fails the test with its name, but the remaining pictures
    // are still saved.
    void Save(const QString& name, const QImage& image) { EXPECT_TRUE(SaveGalleryImage(name, image)) << name.toStdString(); }
};

// Lays several widget pictures side by side on the dialog background.
QImage Strip(const std::vector<QImage>& parts) {
    // The width is an 8 px margin plus each part's width and an 8 px gap after it. The height is
    // the tallest part plus 8 px above and below. Two 100 x 40 parts give 8 + 108 + 108 = 224 by
    // 56.
    int w = 8, h = 0;
    for (const QImage& p : parts) {
        w += p.width() + 8;
        h = std::max(h, p.height());
    }
    QImage out(w, h + 16, QImage::Format_RGB32);
    out.fill(QColor(30, 33, 40));
    QPainter painter(&out);
    int x = 8;
    for (const QImage& p : parts) {
        // Parts are top-aligned at y = 8, and shorter parts leave background below them.
        painter.drawImage(x, 8, p);
        x += p.width() + 8;
    }
    return out;
}

// A move with no button pressed, sent at (3, 3), is the event the hover pictures rely on.
void Hover(QWidget* w) { SendMouse(w, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton); }

// A channel with a few bands and a crossover, the way an installer leaves it.
void ShapeChannel(CKTV_OutData& out) {
    out.GetBand(3)->SetGainSteps(290);    // 40 Hz +9 dB
    out.GetBand(12)->SetGainSteps(150);   // 315 Hz -5 dB
    out.GetBand(12)->SetBandwidthIndex(40);
    out.GetBand(20)->SetGainSteps(240);   // 2 kHz +4 dB
    out.GetBand(27)->SetGainSteps(120);   // 10 kHz -8 dB
    out.GetHighPass()->SetFreq(60, false);
    out.GetLowPass()->SetFreq(9000, false);
}

TEST_F(ControlGallery, ResponseGraph) {
    SteppedTimerClock clock;
    CKTV_Data root;
    ShapeChannel(*root.GetOutput(0));
    root.GetOutput(2)->GetBand(15)->SetGainSteps(300);
    root.GetOutput(2)->GetHighPass()->SetFreq(200, false);
    CFStatic graph;
    graph.resize(1210, 320);
    // Each graph gets the same number in AttachData and SetMode: 4 for the output graph with
    // ShowOutputChannel, and 3 for the music graph with ShowMusicInput below.
    graph.AttachData(&root, 4);
    graph.ShowOutputChannel(0);
    graph.SetMode(4);
    graph.RenderAll();
    Save(QStringLiteral("graph_output_plain"), graph.Surface());
    ChannelCurveShown[2] = 1;
    // Redraw(12) targets band index 12, the thirteenth band, after channel index 2's flag is set;
    // the picture is named for both.
    graph.Redraw(12);
    graph.RenderAll();
    Save(QStringLiteral("graph_output_band13_with_ch3"), graph.Surface());
    // The high-pass index comes from the channel itself, so this picture centres on its crossover.
    graph.Redraw(root.GetOutput(0)->GetHighPassIndex());
    graph.RenderAll();
    Save(QStringLiteral("graph_output_highpass"), graph.Surface());

    CFStatic music;
    music.resize(1210, 320);
    music.AttachData(&root, 3);
    root.GetMusicInput(0)->GetBand(4)->SetGainSteps(280);
    root.GetMusicInput(0)->GetBand(9)->SetGainSteps(130);
    music.ShowMusicInput(0);
    music.SetMode(3);
    music.Redraw(4);
    music.RenderAll();
    Save(QStringLiteral("graph_music_band5"), music.Surface());

    CFStatic empty;
    empty.resize(1210, 320);
    // With no data attached the graph must still render a picture.
    empty.AttachData(nullptr, 4);
    empty.RenderAll();
    Save(QStringLiteral("graph_empty"), empty.Surface());
}

TEST_F(ControlGallery, TabControl) {
    // The custom look is switched on before the tab is created and switched off at the end, so
    // later tests get the default look.
    CSkinTabCtrl::EnableCustomLook(1, 0x1F);
    CSkinTabCtrl tab;
    tab.SetBkColor(ColorValue(227, 228, 238));
    tab.EnableDraw(2);
    tab.Create(nullptr, QRect(0, 0, 420, 160), 1000);
    Save(QStringLiteral("tab_empty"), tab.grab().toImage());
    tab.SetItemSize(QSize(90, 26));
    for (const char* t : {"Output", "Mixer", "Inputs", "Effect", "A long tab caption"})
        tab.InsertItem(tab.GetItemCount(), QString::fromLatin1(t));
    tab.SetCurSel(1);
    tab.grab();
    Save(QStringLiteral("tab_with_tabs"), tab.grab().toImage());
    CSkinTabCtrl::EnableCustomLook(0, 0);
}

TEST_F(ControlGallery, ComboButtonAndDropList) {
    RecordingWindow parent;
    parent.resize(300, 260);
    parent.setStyleSheet(QStringLiteral("background: #292c33"));
    auto* combo = new CComBoxBtn(&parent);
    combo->setGeometry(20, 20, 140, 24);
    combo->SetBitmaps(1273, 1274);
    ASSERT_TRUE(combo->CreateDropList(&parent, 1));
    for (const char* t : {"Hi.Level", "AUX", "S/PDIF", "Bluetooth", "20Hz", "25Hz", "32Hz", "40Hz", "50Hz"})
        combo->AddString(QString::fromLatin1(t));
    combo->SetCurSel(0);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    Save(QStringLiteral("combo_normal"), combo->grab().toImage());
    QTest::mouseMove(combo, QPoint(20, 10));
    Save(QStringLiteral("combo_hover"), combo->grab().toImage());
    combo->ShowDropDown();
    CDropListBox* list = combo->DropList();
    // Moving over entry 2 selects it in the open list before the drop window is grabbed.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(2)).center());
    Save(QStringLiteral("droplist_open"), combo->DropWindow()->grab().toImage());
    // The drop window is hidden before disabling, so the last picture shows only the button.
    combo->DropWindow()->hide();
    combo->setEnabled(false);
    Save(QStringLiteral("combo_disabled"), combo->grab().toImage());
}

TEST_F(ControlGallery, ChannelLinePanel) {
    QWidget host;
    auto* panel = new CChangnal_Line(&host);
    panel->OnInitDialog();
    panel->setFixedSize(40, 320);
    // Channels 1, 4 and 9 are toggled through the panel's handler rather than by mouse.
    for (int c : {1, 4, 9}) panel->OnChannelButton(c);
    Save(QStringLiteral("channel_line"), panel->grab().toImage());
}


TEST_F(ControlGallery, SliderStates) {
    QWidget panel;
    panel.setStyleSheet("background: rgb(30,33,40)");
    CBitmapSlider slider(&panel);
    ASSERT_TRUE(slider.SetBitmapChannel(SkinId::GainTrack, SkinId::GainTrackActive, true));
    ASSERT_TRUE(slider.SetBitmapThumb(SkinId::GainThumb, SkinId::GainThumbActive, true));
    slider.SetDisabledThumbBitmap(SkinId::GainThumb);
    slider.SetMargin(33, 10, 1, 7);
    // With the range 0 to 66, the three positions are the two ends and the middle.
    slider.SetRange(0, 66);
    std::vector<QImage> shots;
    for (int pos : {0, 33, 66}) {
        slider.SetPos(pos);
        shots.push_back(slider.grab().toImage());
    }
    // The active picture is taken at the last position, 66.
    slider.SetActive(true);
    shots.push_back(slider.grab().toImage());
    slider.SetActive(false);
    // The disabled picture has the active state off and uses the disabled thumb set above.
    slider.Enable(false);
    shots.push_back(slider.grab().toImage());
    for (const QImage& s : shots) EXPECT_FALSE(s.isNull());
    Save("bitmap_slider", Strip(shots));
}

TEST_F(ControlGallery, ChannelLineButtons) {
    std::vector<QImage> rows;
    // One row per channel index 0 to 11, each with a normal, a hover and a checked picture. The
    // checked id fills all four remaining SetBitmaps slots.
    for (int c = 0; c < 12; ++c) {
        const ChannelButtonIds ids = ChannelLineButtonIds(c);
        QWidget parent;
        CBitButton button(&parent);
        button.SetBitmaps(ids.normal, ids.hover, ids.checked, ids.checked, ids.checked, ids.checked);
        std::vector<QImage> states;
        states.push_back(button.grab().toImage());
        Hover(&button);
        states.push_back(button.grab().toImage());
        button.SetCheck(true);
        states.push_back(button.grab().toImage());
        rows.push_back(Strip(states));
    }
    // The sheet stacks the 12 rows at multiples of the first row's height and uses the first row's
    // width.
    QImage sheet(rows[0].width(), rows[0].height() * 12, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int i = 0; i < 12; ++i) p.drawImage(0, i * rows[0].height(), rows[std::size_t(i)]);
    // The painter is ended before the sheet is saved.
    p.end();
    Save("channel_line_buttons", sheet);
    Save("channel_line_background", LoadBitmapResource(SkinId::ChannelLineBackground));
    Save("graph_picture", LoadBitmapResource(SkinId::GraphPicture));
}

TEST_F(ControlGallery, ButtonsWithCaptions) {
    QWidget parent;
    CBitButton combo(&parent);
    combo.SetBitmaps(SkinId::ComboNormal, SkinId::ComboHover, SkinId::ComboHover);
    combo.setFont(UiFont(FontArial14Alt));
    combo.setText("Hi.Level");
    combo.SetTextColors(ColorValue(222, 226, 234), ColorValue(255, 255, 255), ColorValue(255, 255, 255), 0, 0, 0);
    std::vector<QImage> shots{combo.grab().toImage()};
    Hover(&combo);
    shots.push_back(combo.grab().toImage());
    combo.setEnabled(false);
    // The disabled text colour is set after disabling and before the grab.
    combo.SetDisabledTextColor(ColorValue(120, 120, 130));
    shots.push_back(combo.grab().toImage());
    Save("bit_button_caption", Strip(shots));
}

TEST_F(ControlGallery, PngButtonAndStatics) {
    // A round marker drawn here (the panels' own PNG art comes with them).
    for (int i = 0; i < 3; ++i) {
        QImage image(28, 28, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(i == 0 ? QColor(78, 86, 102) : i == 1 ? QColor(0, 170, 246) : QColor(255, 151, 28));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRectF(2, 2, 24, 24));
        p.end();
        // Registered as ids 850001 to 850003, which are grey, blue and orange. The unchecked
        // states use grey and blue, and all checked states use orange.
        RegisterPngResource(850001 + i, image);
    }
    QWidget parent;
    parent.resize(200, 60);
    parent.setStyleSheet("background: rgb(30,33,40)");
    CBtnPng png(&parent);
    png.SetPngImages(850001, 850002, 850002);
    png.SetCheckedPngImages(850003, 850003, 850003);
    std::vector<QImage> shots{png.grab().toImage()};
    png.SetCheck(true);
    shots.push_back(png.grab().toImage());

    CFontStatic label("Level", &parent);
    label.resize(120, 24);
    label.SetTextStyle("", 18, ColorValue(222, 226, 234), 0x21);
    shots.push_back(label.grab().toImage());

    CGradientProgressCtrl bar(&parent);
    bar.resize(255, 14);
    bar.SetBkColor(ColorValue(128, 128, 128));
    for (int pos : {0, 40, 100}) {
        // The bar is shown at 0, 40 and 100 on a 255-wide control over a grey background.
        bar.SetPos(pos);
        shots.push_back(bar.grab().toImage());
    }
    for (const QImage& s : shots) EXPECT_FALSE(s.isNull());
    Save("png_button_statics_progress", Strip(shots));
}

}  // namespace
