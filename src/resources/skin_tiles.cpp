// The output tiles' art: the tile's background, the CH1..CH12 buttons (a tab of the channel's
// curve colour), the position button, the link button with the twelve link-group colours, the
// mix-row indicators, the position names and the phase panel of the tiles.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "model/curve_colours.h"
#include "model/speaker_positions.h"
#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"
#include "resources/tile_art.h"

namespace {
// The position button has the same 16-pixel height as the channel buttons.
constexpr int ButtonW = 67, ButtonH = 16;
// The position button runs the tile's width: the longest names need it.
constexpr int PositionW = 95;

// Takes the channel's ARGB curve colour and drops the alpha, so the tab is always opaque. The
// channel is a 0-based index straight into OutputCurveColours.
QColor CurveColour(int channel) {
    const std::uint32_t argb = OutputCurveColours[std::size_t(channel)];
    return QColor(int(ArgbRed(argb)), int(ArgbGreen(argb)), int(ArgbBlue(argb)));
}

QImage TileBackground(bool english) {
    QImage image = skin::Canvas(98, 46, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is inset half a pixel inside the 98 x 46 canvas and has corner radius 5.
    skin::Panel(p, QRectF(0.5, 0.5, 97, 45), QColor(44, 49, 60), QColor(28, 31, 38), skin::Edge, 5);
    // A small output symbol beside the channel button: a cone with sound waves.
    p.setPen(QPen(skin::Muted, 1.2));
    // The cone starts as a small box from x 72 to 75 and y 7 to 11, then flares out to x 79 from y
    // 3 to 15.
    QPainterPath cone;
    cone.moveTo(72, 7);
    cone.lineTo(75, 7);
    cone.lineTo(79, 3);
    cone.lineTo(79, 15);
    cone.lineTo(75, 11);
    cone.lineTo(72, 11);
    cone.closeSubpath();
    p.drawPath(cone);
    // The three arcs share their left edge at x 78 and their centre height at y 9. Each spans from
    // -60° to +60°, in Qt's sixteenths of a degree, and each is wider than the one before.
    p.drawArc(QRectF(78, 5, 5, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(78, 2, 9, 14), -60 * 16, 120 * 16);
    p.drawArc(QRectF(78, -1, 13, 20), -60 * 16, 120 * 16);
    // English and Chinese tiles differ only in the accent line under the top edge.
    p.setPen(QPen(english ? QColor(0, 170, 246, 90) : QColor(246, 120, 0, 90), 1));
    // The Chinese tile gets an orange line and the English tile a blue one, both at alpha 90.
    p.drawLine(QPointF(6, 1.5), QPointF(92, 1.5));
    // The groove of the position button's row.
    p.fillRect(QRect(2, 22, 94, 18), QColor(24, 26, 32));
    return image;
}

// The tiles' own set of button states. Unlike skin::Look, it has no Checked state.
enum class Face { Normal, Hover, Pressed, Disabled };

QImage ChannelButton(int channel, Face face) {
    // The canvas colour shows only in the corners outside the rounded panel.
    QImage image = skin::Canvas(ButtonW, ButtonH, QColor(36, 40, 49));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = CurveColour(channel);
    const QRectF r(0.5, 0.5, ButtonW - 1, ButtonH - 1);
    QColor text = skin::Text;
    switch (face) {
    case Face::Normal: skin::Panel(p, r, skin::Raised, skin::Base, skin::Edge, 3); break;
    case Face::Hover: skin::Panel(p, r, skin::Raised.lighter(130), skin::Raised, colour, 3); break;
    case Face::Pressed:
        skin::Panel(p, r, colour.lighter(110), colour.darker(140), colour.lighter(150), 3);
        // The caption turns dark when the colour's lightness is above 150. For example, a colour
        // of lightness 200 gets near-black text and one of lightness 90 gets white.
        text = colour.lightness() > 150 ? QColor(20, 22, 28) : QColor(255, 255, 255);
        break;
    case Face::Disabled:
        skin::Panel(p, r, QColor(40, 43, 50), QColor(32, 34, 40), QColor(56, 60, 70), 3);
        text = skin::Muted;
        break;
    }
    // The 3-pixel colour tab appears only on the normal and hover faces. The pressed face is
    // filled with the colour itself, and the disabled face shows no colour.
    if (face != Face::Pressed && face != Face::Disabled) p.fillRect(QRectF(3, 3, 3, ButtonH - 6), colour);
    // The label starts at x 4 so the caption clears the tab. Index 0 reads CH1.
    skin::Label(p, QRect(4, 0, ButtonW - 4, ButtonH), QStringLiteral("CH%1").arg(channel + 1), text, 12, 700);
    return image;
}

// Disabled wins over everything. After that, selected wins over hover and normal. InstallTileSkin
// passes selected only with the pressed face.
QImage PositionButton(Face face, bool selected) {
    QImage image = skin::Canvas(PositionW, ButtonH, QColor(24, 26, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, PositionW - 1, ButtonH - 1);
    if (face == Face::Disabled) skin::Panel(p, r, QColor(40, 43, 50), QColor(32, 34, 40), QColor(56, 60, 70), 3);
    else if (selected) skin::Panel(p, r, QColor(0, 120, 176), QColor(0, 78, 118), skin::Accent, 3);
    else if (face == Face::Hover) skin::Panel(p, r, QColor(64, 72, 88), QColor(44, 50, 62), skin::Accent, 3);
    else skin::Panel(p, r, QColor(52, 58, 72), QColor(34, 38, 48), skin::Edge, 3);
    return image;
}

// The twelve link-group colours.
QColor GroupColour(int g) {
    static const QColor colours[12] = {{230, 76, 60},  {46, 204, 113}, {52, 152, 219}, {241, 196, 15},
                                       {155, 89, 182}, {26, 188, 156}, {230, 126, 34}, {236, 112, 160},
                                       {149, 165, 166}, {41, 128, 185}, {192, 57, 43},  {22, 160, 133}};
    // The index wraps, so group 12 reuses group 0's colour.
    return colours[g % 12];
}

// A negative group draws the plain unlinked face with LINK or 联调. A group of 0 or more draws its
// colour with the caption G<group+1>, or 组<group+1> in Chinese.
QImage LinkFace(int group, bool english) {
    QImage image = skin::Canvas(32, 16, QColor(36, 40, 49));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, 31, 15);
    if (group < 0) {
        skin::Panel(p, r, skin::Raised, skin::Base, skin::Edge, 3);
        skin::Label(p, image.rect(), english ? QStringLiteral("LINK") : QString::fromUtf8("联调"), skin::Muted, 10);
    } else {
        const QColor c = GroupColour(group);
        skin::Panel(p, r, c.lighter(120), c.darker(130), c.lighter(160), 3);
        skin::Label(p, image.rect(), (english ? QStringLiteral("G%1") : QString::fromUtf8("组%1")).arg(group + 1),
                    QColor(255, 255, 255), 10);
    }
    return image;
}

// A 16 x 15 indicator: green when on, grey when off. Hover lightens the top of the gradient by
// 30%. The caption is the row number at normal weight.
QImage MixRow(int row, bool on, bool hover) {
    QImage image = skin::Canvas(16, 15, QColor(36, 40, 49));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lit = on ? QColor(0, 200, 110) : QColor(60, 66, 78);
    skin::Panel(p, QRectF(0.5, 0.5, 15, 14), hover ? lit.lighter(130) : lit, lit.darker(140), skin::Edge, 3);
    skin::Label(p, image.rect(), QString::number(row), on ? QColor(10, 20, 14) : skin::Muted, 9, 400);
    return image;
}

// The phase panel: its background with the two slider captions, track and thumbs.
QImage PhaseBackground(bool english) {
    QImage image = skin::Canvas(680, 360, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel spans x 8.5 to 671.5 and y 8.5 to 351.5, leaving a Base margin on every side.
    skin::Panel(p, QRectF(8.5, 8.5, 663, 343), QColor(226, 229, 238), QColor(204, 208, 220), QColor(150, 156, 172), 10);
    const QColor ink(41, 41, 41);
    skin::Label(p, QRect(40, 82, 120, 18), english ? QStringLiteral("Polarity") : QString::fromUtf8("极性"), ink, 14);
    skin::Label(p, QRect(273, 118, 240, 18), english ? QStringLiteral("Phase angle") : QString::fromUtf8("相位角度"), ink, 14);
    skin::Label(p, QRect(552, 118, 120, 18), english ? QStringLiteral("Frequency") : QString::fromUtf8("频率"), ink, 14);
    return image;
}

// The angle slider's track: the thumb stands 61 pixels down (the slider's top margin).
QImage PhaseTrack() {
    // The canvas fill is a light grey close to the panel's own gradient.
    QImage image = skin::Canvas(240, 90, QColor(214, 217, 227));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bar spans x 27.5 to 215.5 and y 70.5 to 75.5.
    skin::Panel(p, QRectF(27.5, 70.5, 240 - 52, 5), QColor(120, 126, 140), QColor(90, 96, 110), QColor(80, 86, 100), 2);
    return image;
}

// Painted to its edges: the frequency slider draws its thumb without a colour key.
QImage PhaseThumb(bool lit) {
    const QColor face = lit ? skin::Accent : QColor(92, 98, 112);
    // The darker canvas colour stays as a one-pixel frame round the 12 x 22 face filled at (1, 1).
    QImage image = skin::Canvas(14, 24, face.darker(150));
    QPainter p(&image);
    p.fillRect(QRect(1, 1, 12, 22), face);
    // A light 2-pixel grip line across the middle of the thumb.
    p.fillRect(QRect(3, 11, 8, 2), QColor(230, 232, 238));
    return image;
}

struct Name {
    const char* en;
    const char* cn;
};
// Indexed by position code in the same order as the speaker menu: 0 NULL, 1..6 FL, 7..12 FR,
// 13..15 RL, 16..18 RR, 19..21 C, 22..24 subwoofers.
constexpr Name PositionNames[25] = {
    {"NULL", "空"},           {"FL-Tweeter", "前置左高频"}, {"FL-Midrange", "前置左中频"}, {"FL-Woofer", "前置左低频"},
    {"FL-M && T", "前置左中高频"}, {"FL-M && WF", "前置左中低频"}, {"FL-Full", "前置左全频"},
    {"FR-Tweeter", "前置右高频"}, {"FR-Midrange", "前置右中频"}, {"FR-Woofer", "前置右低频"},
    {"FR-M && T", "前置右中高频"}, {"FR-M && WF", "前置右中低频"}, {"FR-Full", "前置右全频"},
    {"RL-Tweeter", "后置左高频"}, {"RL-Woofer", "后置左低频"}, {"RL-Full", "后置左全频"},
    {"RR-Tweeter", "后置右高频"}, {"RR-Woofer", "后置右低频"}, {"RR-Full", "后置右全频"},
    {"C-Tweeter", "中置高频"},   {"C-Woofer", "中置低频"},   {"C-Full", "中置全频"},
    {"L-Subwoofer", "左超低频"}, {"R-Subwoofer", "右超低频"}, {"Subwoofer", "超低频"},
};
}  // namespace

void InstallTileSkin() {
    using namespace TileArt;
    // The Chinese background has the orange accent line and the English one the blue.
    RegisterBitmapPainter(BackgroundChinese, [=] { return TileBackground(false); });
    RegisterBitmapPainter(BackgroundEnglish, [=] { return TileBackground(true); });
    // Each channel gets three ids spaced three apart. For j = 0 they are hover 817, normal 818,
    // pressed 819; for j = 1 they are 820, 821, 822.
    for (int j = 0; j < 12; ++j) {
        RegisterBitmapPainter(ChannelNormal(j), [=] { return ChannelButton(j, Face::Normal); });
        RegisterBitmapPainter(ChannelHover(j), [=] { return ChannelButton(j, Face::Hover); });
        RegisterBitmapPainter(ChannelPressed(j), [=] { return ChannelButton(j, Face::Pressed); });
    }
    // Only the bridged channel's button is ever disabled (CH2 in stereo mode): its greyed face.
    RegisterBitmapPainter(ChannelDisabled, [=] { return ChannelButton(StereoBridgedChannel, Face::Disabled); });
    RegisterBitmapPainter(PositionNormal, [=] { return PositionButton(Face::Normal, false); });
    RegisterBitmapPainter(PositionHover, [=] { return PositionButton(Face::Hover, false); });
    // The pressed face is drawn as the selected panel: blue with an accent edge.
    RegisterBitmapPainter(PositionPressed, [=] { return PositionButton(Face::Pressed, true); });
    RegisterBitmapPainter(PositionDisabled, [=] { return PositionButton(Face::Disabled, false); });
    RegisterBitmapPainter(LinkButton, [=] { return LinkFace(-1, false); });
    RegisterBitmapPainter(LinkButtonEnglish, [=] { return LinkFace(-1, true); });
    for (int g = 0; g < 12; ++g) {
        RegisterBitmapPainter(LinkColoursChinese[std::size_t(g)], [=] { return LinkFace(g, false); });
        RegisterBitmapPainter(LinkColoursEnglish[std::size_t(g)], [=] { return LinkFace(g, true); });
    }
    // Rows are 1-based here and the table is 0-based, hence row - 1. Only slots 0 (normal) and 1
    // (hover) of each six-id array get painters.
    for (int row = 1; row <= 16; ++row) {
        const MixRowLook& look = MixRowLooks[std::size_t(row - 1)];
        RegisterBitmapPainter(look.off[0], [=] { return MixRow(row, false, false); });
        RegisterBitmapPainter(look.off[1], [=] { return MixRow(row, false, true); });
        RegisterBitmapPainter(look.on[0], [=] { return MixRow(row, true, false); });
        RegisterBitmapPainter(look.on[1], [=] { return MixRow(row, true, true); });
    }
    // PositionNames has 25 entries, so the loop needs SpeakerPositionMax to be at most 24.
    for (int p = 0; p <= SpeakerPositionMax; ++p) {
        const StringPair name{QString::fromUtf8(PositionNames[p].cn), QString::fromUtf8(PositionNames[p].en)};
        // Both language ids get the same pair, since it holds both texts. Position 3, for example,
        // registers 6203 and 6303.
        RegisterStringResource(PositionNameEnglish + p, name);
        RegisterStringResource(PositionNameChinese + p, name);
    }
    // 1173 is the Chinese phase background and 1174 the English one.
    RegisterBitmapPainter(1173, [=] { return PhaseBackground(false); });
    RegisterBitmapPainter(1174, [=] { return PhaseBackground(true); });
    // Both phase sliders run on the same track; the frequency one (1175) is also the output
    // editor's hidden polarity picture.
    RegisterBitmapPainter(1205, [=] { return PhaseTrack(); });
    RegisterBitmapPainter(1175, [=] { return PhaseTrack(); });
    // 1177 is the unlit thumb and 1206 the lit one.
    RegisterBitmapPainter(1177, [=] { return PhaseThumb(false); });
    RegisterBitmapPainter(1206, [=] { return PhaseThumb(true); });
}
