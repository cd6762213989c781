// Writes a picture of each control in its main states into VOXA_GALLERY_DIR for a reviewer to
// look at (never compared). Also a smoke test: every state paints something.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/font_static.h"
#include "controls/gradient_progress.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// Lays several widget pictures side by side on the dialog background.
QImage Strip(const std::vector<QImage>& parts) {
    // An 8-pixel gap comes before each part and after the last, plus 8 above and below. Two 20 by
    // 10 parts give 8 + 28 + 28 = 64 by 26.
    int w = 8, h = 0;
    for (const QImage& p : parts) {
        w += p.width() + 8;
        h = std::max(h, p.height());
    }
    QImage out(w, h + 16, QImage::Format_RGB32);
    // The same dark colour as the panels' style sheet, so the gaps match the controls' background.
    out.fill(QColor(30, 33, 40));
    QPainter painter(&out);
    int x = 8;
    for (const QImage& p : parts) {
        painter.drawImage(x, 8, p);
        x += p.width() + 8;
    }
    return out;
}

// A synthetic move with no buttons, at (3,3) and its mapped global position, puts the widget in
// its hover look without a real cursor.
void Hover(QWidget* w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Before each test, installs the skin and then creates the shared GUI objects, which the controls'
// SkinId bitmaps and UiFont use.
class GalleryTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override {
        InstallSkin();
        CreateGuiObjects();
    }
};

TEST_F(GalleryTest, SliderStates) {
    QWidget panel;
    panel.setStyleSheet("background: rgb(30,33,40)");
    CBitmapSlider slider(&panel);
    ASSERT_TRUE(slider.SetBitmapChannel(SkinId::GainTrack, SkinId::GainTrackActive, true));
    ASSERT_TRUE(slider.SetBitmapThumb(SkinId::GainThumb, SkinId::GainThumbActive, true));
    slider.SetDisabledThumbBitmap(SkinId::GainThumb);
    slider.SetMargin(33, 10, 1, 7);
    // With a range of 0 to 66, the positions below cover both ends and the middle.
    slider.SetRange(0, 66);
    std::vector<QImage> shots;
    for (int pos : {0, 33, 66}) {
        slider.SetPos(pos);
        shots.push_back(slider.grab().toImage());
    }
    slider.SetActive(true);
    shots.push_back(slider.grab().toImage());
    slider.SetActive(false);
    // The active look is turned off first, so the last shot shows only the disabled thumb.
    slider.Enable(false);
    shots.push_back(slider.grab().toImage());
    // A smoke check only: each state must have painted something.
    for (const QImage& s : shots) EXPECT_FALSE(s.isNull());
    SaveGalleryImage("bitmap_slider", Strip(shots));
}

TEST_F(GalleryTest, ChannelLineButtons) {
    std::vector<QImage> rows;
    for (int c = 0; c < 12; ++c) {
        const ChannelButtonIds ids = ChannelLineButtonIds(c);
        QWidget parent;
        CBitButton button(&parent);
        // The checked picture also serves the three remaining states.
        button.SetBitmaps(ids.normal, ids.hover, ids.checked, ids.checked, ids.checked, ids.checked);
        std::vector<QImage> states;
        states.push_back(button.grab().toImage());
        Hover(&button);
        states.push_back(button.grab().toImage());
        button.SetCheck(true);
        states.push_back(button.grab().toImage());
        rows.push_back(Strip(states));
    }
    // The sheet is twelve times the height of the first row, with each row drawn at its own
    // offset.
    QImage sheet(rows[0].width(), rows[0].height() * 12, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int i = 0; i < 12; ++i) p.drawImage(0, i * rows[0].height(), rows[std::size_t(i)]);
    // Painting is ended before the sheet is saved.
    p.end();
    SaveGalleryImage("channel_line_buttons", sheet);
    SaveGalleryImage("channel_line_background", LoadBitmapResource(SkinId::ChannelLineBackground));
    SaveGalleryImage("graph_picture", LoadBitmapResource(SkinId::GraphPicture));
}

TEST_F(GalleryTest, ButtonsWithCaptions) {
    QWidget parent;
    CBitButton combo(&parent);
    combo.SetBitmaps(SkinId::ComboNormal, SkinId::ComboHover, SkinId::ComboHover);
    combo.setFont(UiFont(FontArial14Alt));
    combo.setText("Hi.Level");
    combo.SetTextColors(ColorValue(222, 226, 234), ColorValue(255, 255, 255), ColorValue(255, 255, 255), 0, 0, 0);
    std::vector<QImage> shots{combo.grab().toImage()};
    Hover(&combo);
    shots.push_back(combo.grab().toImage());
    // The disabled text colour is set after disabling, and the shot shows whether it still takes
    // effect.
    combo.setEnabled(false);
    combo.SetDisabledTextColor(ColorValue(120, 120, 130));
    shots.push_back(combo.grab().toImage());
    SaveGalleryImage("bit_button_caption", Strip(shots));
}

TEST_F(GalleryTest, PngButtonAndStatics) {
    // A round marker drawn here (the panels' own PNG art comes with them).
    for (int i = 0; i < 3; ++i) {
        QImage image(28, 28, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(i == 0 ? QColor(78, 86, 102) : i == 1 ? QColor(0, 170, 246) : QColor(255, 151, 28));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRectF(2, 2, 24, 24));
        // The painter is ended before the picture is registered, so the stored marker is complete.
        p.end();
        RegisterPngResource(850001 + i, image);
    }
    QWidget parent;
    parent.resize(200, 60);
    parent.setStyleSheet("background: rgb(30,33,40)");
    CBtnPng png(&parent);
    // The normal look uses the grey marker, and the other two looks use the blue one; every
    // checked look uses the orange marker.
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
    // Shots at empty, partial and full show the gradient's extent over the grey background.
    for (int pos : {0, 40, 100}) {
        bar.SetPos(pos);
        shots.push_back(bar.grab().toImage());
    }
    for (const QImage& s : shots) EXPECT_FALSE(s.isNull());
    SaveGalleryImage("png_button_statics_progress", Strip(shots));
}

}  // namespace
