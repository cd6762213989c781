// Pictures of each control in its main states, into control-gallery/.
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
#include "core/reset_all.h"
#include "gallery/gallery.h"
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

// The skin, the GDI objects and the shared state every control draws from, as at start-up.
void PrepareControls() {
    // Each page calls this first, so its pictures start from the same skin, GDI objects and shared
    // state whichever pages ran before.
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
}

// Lays several widget pictures side by side on the dialog background.
QImage Strip(const std::vector<QImage>& parts) {
    // Width is an 8-pixel margin plus each part's width and an 8-pixel gap; height is the tallest
    // part plus 8 above and 8 below. Two parts 100 and 50 wide, 30 and 40 high, give a 174 by 56
    // image.
    int w = 8, h = 0;
    for (const QImage& p : parts) {
        w += p.width() + 8;
        h = std::max(h, p.height());
    }
    // RGB32 has no alpha, so the fill gives every part an opaque background and transparent pixels
    // in a part show this colour.
    QImage out(w, h + 16, QImage::Format_RGB32);
    out.fill(QColor(30, 33, 40));
    QPainter painter(&out);
    int x = 8;
    for (const QImage& p : parts) {
        // Parts are top-aligned at y = 8; shorter parts leave background below them.
        painter.drawImage(x, 8, p);
        x += p.width() + 8;
    }
    return out;
}

// Moves the mouse with no button held to a point just inside the widget, so the control draws its
// hover state in the next grab.
void Hover(QWidget* w) { SendMouse(w, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton); }

// A channel with a few bands and a crossover, the way an installer leaves it.
void ShapeChannel(CKTV_OutData& out) {
    // Band indices start at 0: the page saves band index 12 as "band13".
    out.GetBand(3)->SetGainSteps(290);    // 40 Hz +9 dB
    out.GetBand(12)->SetGainSteps(150);   // 315 Hz -5 dB
    out.GetBand(12)->SetBandwidthIndex(40);
    out.GetBand(20)->SetGainSteps(240);   // 2 kHz +4 dB
    out.GetBand(27)->SetGainSteps(120);   // 10 kHz -8 dB
    out.GetHighPass()->SetFreq(60, false);
    out.GetLowPass()->SetFreq(9000, false);
}

}  // namespace

GALLERY_PAGE("control-gallery", ResponseGraph) {
    PrepareControls();
    SteppedTimerClock clock;
    CKTV_Data root;
    ShapeChannel(*root.GetOutput(0));
    root.GetOutput(2)->GetBand(15)->SetGainSteps(300);
    root.GetOutput(2)->GetHighPass()->SetFreq(200, false);
    CFStatic graph;
    graph.resize(1210, 320);
    // The second argument here matches the mode set below: 4 for the output graph, 3 for the music
    // graph.
    graph.AttachData(&root, 4);
    graph.ShowOutputChannel(0);
    graph.SetMode(4);
    graph.RenderAll();
    page.Save(QStringLiteral("graph_output_plain"), graph.Surface());
    // Marks the third channel's curve as shown, so the next picture also draws it; the flag is
    // shared state that PrepareControls resets on later pages.
    ChannelCurveShown[2] = 1;
    // Redraw takes a band index; 12 picks the thirteenth band, and the high-pass picture below
    // passes the channel's own high-pass index the same way.
    graph.Redraw(12);
    graph.RenderAll();
    page.Save(QStringLiteral("graph_output_band13_with_ch3"), graph.Surface());
    graph.Redraw(root.GetOutput(0)->GetHighPassIndex());
    graph.RenderAll();
    page.Save(QStringLiteral("graph_output_highpass"), graph.Surface());

    CFStatic music;
    music.resize(1210, 320);
    music.AttachData(&root, 3);
    // These music-input gains are set after AttachData and before RenderAll, so the picture shows
    // them.
    root.GetMusicInput(0)->GetBand(4)->SetGainSteps(280);
    root.GetMusicInput(0)->GetBand(9)->SetGainSteps(130);
    music.ShowMusicInput(0);
    music.SetMode(3);
    music.Redraw(4);
    music.RenderAll();
    page.Save(QStringLiteral("graph_music_band5"), music.Surface());

    CFStatic empty;
    empty.resize(1210, 320);
    // With no model attached the graph must still render its empty frame.
    empty.AttachData(nullptr, 4);
    empty.RenderAll();
    page.Save(QStringLiteral("graph_empty"), empty.Surface());
}

GALLERY_PAGE("control-gallery", TabControl) {
    PrepareControls();
    // The custom look is a static switch shared by every tab control; the page turns it off again
    // at its end so later pages draw tabs without it.
    CSkinTabCtrl::EnableCustomLook(1, 0x1F);
    CSkinTabCtrl tab;
    tab.SetBkColor(ColorValue(227, 228, 238));
    tab.EnableDraw(2);
    // The first picture is taken before any item size or item exists, to show the control with no
    // tabs.
    tab.Create(nullptr, QRect(0, 0, 420, 160), 1000);
    page.Save(QStringLiteral("tab_empty"), tab.grab().toImage());
    tab.SetItemSize(QSize(90, 26));
    for (const char* t : {"Output", "Mixer", "Inputs", "Effect", "A long tab caption"})
        tab.InsertItem(tab.GetItemCount(), QString::fromLatin1(t));
    tab.SetCurSel(1);
    tab.grab();
    page.Save(QStringLiteral("tab_with_tabs"), tab.grab().toImage());
    CSkinTabCtrl::EnableCustomLook(0, 0);
}

GALLERY_PAGE("control-gallery", ComboButtonAndDropList) {
    PrepareControls();
    // The combo box is created with new and parented to this window, which deletes it with the
    // drop list when the page ends.
    RecordingWindow parent;
    parent.resize(300, 260);
    parent.setStyleSheet(QStringLiteral("background: #292c33"));
    auto* combo = new CComBoxBtn(&parent);
    combo->setGeometry(20, 20, 140, 24);
    combo->SetBitmaps(1273, 1274);
    // Check records the failure and returns false; the page then stops, since every later step
    // needs the drop list.
    if (!page.Check(combo->CreateDropList(&parent, 1), "drop list created")) return;
    for (const char* t : {"Hi.Level", "AUX", "S/PDIF", "Bluetooth", "20Hz", "25Hz", "32Hz", "40Hz", "50Hz"})
        combo->AddString(QString::fromLatin1(t));
    combo->SetCurSel(0);
    parent.show();
    // Waiting for exposure gives the combo a real on-screen geometry before the mouse is moved
    // over it.
    if (!page.Check(QTest::qWaitForWindowExposed(&parent), "window exposed")) return;
    page.Save(QStringLiteral("combo_normal"), combo->grab().toImage());
    QTest::mouseMove(combo, QPoint(20, 10));
    page.Save(QStringLiteral("combo_hover"), combo->grab().toImage());
    combo->ShowDropDown();
    CDropListBox* list = combo->DropList();
    // Points the mouse at the centre of the third item so the open list shows that row
    // highlighted.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(2)).center());
    page.Save(QStringLiteral("droplist_open"), combo->DropWindow()->grab().toImage());
    // The drop window is hidden before the combo is disabled, so the last picture shows the closed
    // combo only.
    combo->DropWindow()->hide();
    combo->setEnabled(false);
    page.Save(QStringLiteral("combo_disabled"), combo->grab().toImage());
}

GALLERY_PAGE("control-gallery", ChannelLinePanel) {
    PrepareControls();
    QWidget host;
    auto* panel = new CChangnal_Line(&host);
    panel->OnInitDialog();
    panel->setFixedSize(40, 320);
    // Presses channel buttons 1, 4 and 9 so the picture shows selected buttons.
    for (int c : {1, 4, 9}) panel->OnChannelButton(c);
    page.Save(QStringLiteral("channel_line"), panel->grab().toImage());
}

GALLERY_PAGE("control-gallery", SliderStates) {
    PrepareControls();
    QWidget panel;
    panel.setStyleSheet("background: rgb(30,33,40)");
    CBitmapSlider slider(&panel);
    // Without the track and thumb bitmaps there is nothing to draw, so the page stops here.
    if (!page.Check(slider.SetBitmapChannel(SkinId::GainTrack, SkinId::GainTrackActive, true), "slider track")) return;
    if (!page.Check(slider.SetBitmapThumb(SkinId::GainThumb, SkinId::GainThumbActive, true), "slider thumb")) return;
    slider.SetDisabledThumbBitmap(SkinId::GainThumb);
    slider.SetMargin(33, 10, 1, 7);
    // Positions 0, 33 and 66 below are the minimum, the middle and the maximum of this range.
    slider.SetRange(0, 66);
    std::vector<QImage> shots;
    for (int pos : {0, 33, 66}) {
        slider.SetPos(pos);
        shots.push_back(slider.grab().toImage());
    }
    slider.SetActive(true);
    shots.push_back(slider.grab().toImage());
    slider.SetActive(false);
    slider.Enable(false);
    shots.push_back(slider.grab().toImage());
    // A null picture is recorded as a failure, but the strip is still saved with every shot.
    for (const QImage& s : shots) page.Check(!s.isNull(), "every state drawn");
    page.Save("bitmap_slider", Strip(shots));
}

GALLERY_PAGE("control-gallery", ChannelLineButtons) {
    PrepareControls();
    std::vector<QImage> rows;
    // One row per channel button, each with three states: normal, hover and checked.
    for (int c = 0; c < 12; ++c) {
        const ChannelButtonIds ids = ChannelLineButtonIds(c);
        QWidget parent;
        CBitButton button(&parent);
        // The checked bitmap fills the last four slots, so checked states draw the same whatever
        // else applies.
        button.SetBitmaps(ids.normal, ids.hover, ids.checked, ids.checked, ids.checked, ids.checked);
        std::vector<QImage> states;
        states.push_back(button.grab().toImage());
        Hover(&button);
        states.push_back(button.grab().toImage());
        button.SetCheck(true);
        states.push_back(button.grab().toImage());
        rows.push_back(Strip(states));
    }
    // The sheet is sized from the first row; every row is built the same way, so each is placed at
    // i times the first row's height.
    QImage sheet(rows[0].width(), rows[0].height() * 12, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int i = 0; i < 12; ++i) p.drawImage(0, i * rows[0].height(), rows[std::size_t(i)]);
    // Painting ends before the sheet is saved, so the picture holds every row.
    p.end();
    page.Save("channel_line_buttons", sheet);
    page.Save("channel_line_background", LoadBitmapResource(SkinId::ChannelLineBackground));
    page.Save("graph_picture", LoadBitmapResource(SkinId::GraphPicture));
}

GALLERY_PAGE("control-gallery", ButtonsWithCaptions) {
    PrepareControls();
    QWidget parent;
    CBitButton combo(&parent);
    combo.SetBitmaps(SkinId::ComboNormal, SkinId::ComboHover, SkinId::ComboHover);
    combo.setFont(UiFont(FontArial14Alt));
    combo.setText("Hi.Level");
    // Normal, hover and pressed text colours; the remaining three are left at zero.
    combo.SetTextColors(ColorValue(222, 226, 234), ColorValue(255, 255, 255), ColorValue(255, 255, 255), 0, 0, 0);
    std::vector<QImage> shots{combo.grab().toImage()};
    Hover(&combo);
    shots.push_back(combo.grab().toImage());
    combo.setEnabled(false);
    // The disabled colour is set after setEnabled(false), before the grab that shows it.
    combo.SetDisabledTextColor(ColorValue(120, 120, 130));
    shots.push_back(combo.grab().toImage());
    page.Save("bit_button_caption", Strip(shots));
}

GALLERY_PAGE("control-gallery", PngButtonAndStatics) {
    PrepareControls();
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
        RegisterPngResource(850001 + i, image);
    }
    QWidget parent;
    parent.resize(200, 60);
    parent.setStyleSheet("background: rgb(30,33,40)");
    CBtnPng png(&parent);
    // Unchecked, the button uses the grey marker and the blue one for its two other states;
    // checked, it uses the orange marker for all three.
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
    // Three fill levels of the same bar; the strip ends up with six pictures: two button states,
    // the label and these three bars.
    for (int pos : {0, 40, 100}) {
        bar.SetPos(pos);
        shots.push_back(bar.grab().toImage());
    }
    for (const QImage& s : shots) page.Check(!s.isNull(), "every state drawn");
    page.Save("png_button_statics_progress", Strip(shots));
}
