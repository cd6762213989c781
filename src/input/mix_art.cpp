// The input mixer's art: three backgrounds (the title and the row labels in English, Simplified
// and Traditional Chinese) with one band per row under the row's controls, the four level-slider
// tracks, the thumbs, the compact slider, and the plus, minus, on/off and indicator buttons.
#include <QPainter>
#include <QPainterPath>

#include "input/mix_layout.h"
#include "platform/gui/resources.h"
#include "resources/skin_paint.h"

using namespace mix_layout;

namespace {

// The page colour also matches the fallback fill that CMixInPutCom::paintEvent uses when no
// background image is held.
const QColor Page(41, 44, 51);
const QColor Band(55, 58, 66);
const QColor BandEdge(70, 74, 84);
const QColor Red(226, 58, 48);

// One string per language; Pick maps 0 to English, 1 to Simplified and every other value to
// Traditional Chinese.
struct Tri {
    const char* en;
    const char* sc;
    const char* tc;
    QString Pick(int language) const { return QString::fromUtf8(language == 0 ? en : language == 1 ? sc : tc); }
};

// Indexed by row minus one; rows 11 and 12 carry the AUX labels, and rows 13 to 16 come in left
// and right pairs.
const Tri RowLabels[16] = {
    {"Hi.Level 1", "高电平 1", "高電平 1"},   {"Hi.Level 2", "高电平 2", "高電平 2"},
    {"Hi.Level 3", "高电平 3", "高電平 3"},   {"Hi.Level 4", "高电平 4", "高電平 4"},
    {"Hi.Level 5", "高电平 5", "高電平 5"},   {"Hi.Level 6", "高电平 6", "高電平 6"},
    {"Hi.Level 7", "高电平 7", "高電平 7"},   {"Hi.Level 8", "高电平 8", "高電平 8"},
    {"Hi.Level 9", "高电平 9", "高電平 9"},   {"Hi.Level 10", "高电平 10", "高電平 10"},
    {"AUX 1", "低电平 1", "低電平 1"},        {"AUX 2", "低电平 2", "低電平 2"},
    {"SPDIF-L", "数字左", "數字左"},          {"SPDIF-R", "数字右", "數字右"},
    {"Bluetooth-L", "蓝牙左", "藍牙左"},      {"Bluetooth-R", "蓝牙右", "藍牙右"},
};

// Qt angles count in sixteenths of a degree from three o'clock, anticlockwise: the arc starts at
// 120° and sweeps 300° to 60°, leaving a gap at the top that the stem fills, from just above the
// circle down to 0.2 r above the centre.
void PowerSymbol(QPainter& p, const QPointF& c, qreal r, const QColor& colour, qreal width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
    p.drawLine(QPointF(c.x(), c.y() - r - 1), QPointF(c.x(), c.y() - r * 0.2));
}

// Odd rows sit in the left column at x 24, even rows in the right at x 649; each band and its
// label box take their height from the row's slider top in Places.
QImage Background(int language) {
    QImage image = skin::Canvas(Width, Height, Page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PowerSymbol(p, QPointF(Width / 2.0 - 130, 24), 9, Red, 2.5);
    const Tri title{"INPUT MIX SETTINGS", "输入混音设置", "輸入混音設置"};
    skin::Label(p, QRect(Width / 2 - 110, 8, 260, 32), title.Pick(language), QColor(230, 232, 236), 22);
    for (int row = 1; row <= 16; ++row) {
        const RowPlace& at = Places[static_cast<std::size_t>(row - 1)];
        const int sliderTop = Px(at.slider, 1, 1).top();
        const int left = row % 2 == 1 ? 24 : 649;
        // 46 pixels high around the slider, so that the bands of neighbouring rows never touch.
        const QRectF band(left + 0.5, sliderTop - 6.5, 605, 45);
        skin::Panel(p, band, Band.lighter(106), Band, BandEdge, 4);
        // The Chinese labels are drawn one point larger than the English ones.
        skin::Label(p, QRect(left + 6, sliderTop - 6, 118, 46), RowLabels[row - 1].Pick(language), QColor(200, 204, 212),
                    language == 0 ? 14 : 15);
    }
    return image;
}

// A 340 x 32 tile: a dark 329 x 6 groove with a 3 px lit line inside, and eleven ticks at x = 12 +
// i * 32, from 12 to 332, where ticks 0, 5 and 10 reach down to 29 and the rest to 26.
QImage Track(const QColor& lit) {
    QImage image = skin::Canvas(340, 32, Band);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 26, 31));
    p.drawRoundedRect(QRectF(7, 13, 329, 6), 3, 3);
    p.setBrush(lit);
    p.drawRoundedRect(QRectF(8, 14.5, 327, 3), 1.5, 1.5);
    p.setPen(QColor(110, 116, 128));
    for (int i = 0; i <= 10; ++i) {
        const int x = 12 + i * 320 / 10;
        p.drawLine(x, 23, x, i % 5 == 0 ? 29 : 26);
    }
    return image;
}

// A 10 x 14 rounded thumb with a vertical grip line down its middle.
QImage Knob(const QColor& face) {
    QImage image = skin::Canvas(10, 14, Band);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 22, 26), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 9, 13), 2, 2);
    p.setPen(QColor(90, 94, 102));
    p.drawLine(5, 3, 5, 10);
    return image;
}

// 24 x 24: a round face with a sign or a power symbol.
QImage RoundButton(const QColor& face, const QColor& ink, int sign) {
    QImage image = skin::Canvas(24, 24, Band);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(26, 28, 33), 1));
    p.setBrush(face);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    if (sign == 0) {
        PowerSymbol(p, QPointF(12, 12.5), 5.5, ink, 2);
    } else {
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        if (sign > 0) p.drawLine(QPointF(12, 7), QPointF(12, 17));
    }
    return image;
}

}  // namespace

// The English background serves as the marker: once it exists, the call returns without
// registering any painter again.
void InstallMixArt() {
    if (HasBitmapResource(BackgroundEnglish)) return;
    RegisterBitmapPainter(BackgroundChinese, [=] { return Background(1); });
    RegisterBitmapPainter(BackgroundTraditional, [=] { return Background(2); });
    RegisterBitmapPainter(BackgroundEnglish, [=] { return Background(0); });
    // One track colour per group of rows; the row's track is chosen by TrackOf when the controls
    // are set up.
    RegisterBitmapPainter(TrackRows1To8, [=] { return Track(QColor(0, 170, 246)); });
    RegisterBitmapPainter(TrackRows9To12, [=] { return Track(QColor(72, 200, 120)); });
    RegisterBitmapPainter(TrackRows13To14, [=] { return Track(QColor(240, 170, 40)); });
    RegisterBitmapPainter(TrackRows15To16, [=] { return Track(QColor(80, 120, 250)); });
    RegisterBitmapPainter(Thumb, [=] { return Knob(QColor(196, 200, 208)); });
    RegisterBitmapPainter(ThumbFocused, [=] { return Knob(QColor(255, 255, 255)); });
    RegisterBitmapPainter(CompactTrack, [=] { return Track(QColor(96, 100, 110)); });
    RegisterBitmapPainter(CompactThumb, [=] { return Knob(QColor(128, 132, 140)); });
    // Plus and minus share the orange hover and pressed inks; the on/off switch uses white for
    // hover and red for pressed.
    const QColor face(62, 66, 76), hover(255, 150, 40), pressed(200, 110, 20);
    // Each lambda captures by value, so the local colours stay valid when the painter runs after
    // InstallMixArt has returned.
    RegisterBitmapPainter(PlusNormal, [=] { return RoundButton(face, QColor(220, 224, 230), +1); });
    RegisterBitmapPainter(PlusHover, [=] { return RoundButton(face, hover, +1); });
    RegisterBitmapPainter(PlusPressed, [=] { return RoundButton(face, pressed, +1); });
    RegisterBitmapPainter(MinusNormal, [=] { return RoundButton(face, QColor(220, 224, 230), -1); });
    RegisterBitmapPainter(MinusHover, [=] { return RoundButton(face, hover, -1); });
    RegisterBitmapPainter(MinusPressed, [=] { return RoundButton(face, pressed, -1); });
    RegisterBitmapPainter(OnOffNormal, [=] { return RoundButton(face, QColor(150, 154, 162), 0); });
    RegisterBitmapPainter(OnOffHover, [=] { return RoundButton(face, QColor(255, 255, 255), 0); });
    RegisterBitmapPainter(OnOffPressed, [=] { return RoundButton(face, Red, 0); });
    // Both indicators use a darker face; on differs from off only by its reddish ink.
    RegisterBitmapPainter(IndicatorOff, [=] { return RoundButton(QColor(50, 53, 60), QColor(96, 100, 108), 0); });
    RegisterBitmapPainter(IndicatorOn, [=] { return RoundButton(QColor(50, 53, 60), QColor(150, 60, 54), 0); });
}
