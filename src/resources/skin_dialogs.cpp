// Art of the shell's dialogs and the level panel: the panel's background, step and mute buttons
// and horizontal slider; the advanced-settings dialog's background and buttons (with their
// captions in English and Chinese); the picture of the version dialog.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

#include "platform/gui/gdi.h"

#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"

namespace {

using skin::FaceOf;
using skin::Look;
using skin::TextButton;

// A small square button with a drawn symbol.
QImage SymbolButton(int size, Look look, const std::function<void(QPainter&, const QColor&)>& symbol)
{
    QImage image = skin::Canvas(size, size, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame rect is inset by half a pixel and is one pixel smaller than the image, so with
    // anti-aliasing a one-pixel outline along it stays on pixel centres inside the canvas. Only
    // the hover look swaps the edge colour to the accent.
    skin::Panel(p, QRectF(0.5, 0.5, size - 1, size - 1), FaceOf(look), FaceOf(look).darker(130),
                look == Look::Hover ? skin::Accent : skin::Edge, 4);
    // The symbol callback draws in fixed coordinates, so it is centred only at the size of 22 used
    // below. Hover changes its ink from the text colour to a lighter accent.
    symbol(p, look == Look::Hover ? skin::Accent.lighter(130) : skin::Text);
    return image;
}

// The minus bar spans x 6 to 16 and y 10 to 12, centred on 11, the middle of a 22-pixel button.
// Plus adds the matching vertical bar, x 10 to 12 and y 6 to 16, crossing it at the centre.
void Minus(QPainter& p, const QColor& c) { p.fillRect(QRectF(6, 10, 10, 2), c); }
void Plus(QPainter& p, const QColor& c)
{
    p.fillRect(QRectF(6, 10, 10, 2), c);
    p.fillRect(QRectF(10, 6, 2, 10), c);
}

// A loudspeaker; crossed out when muted.
QImage Speaker(Look look, bool muted)
{
    QImage image = skin::Canvas(26, 22, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Muted replaces only the face's top colour with a dark red and keeps the look's darker lower
    // colour. The mark's ink below also turns from the accent to a light red.
    skin::Panel(p, QRectF(0.5, 0.5, 25, 21), muted ? QColor(120, 30, 30) : FaceOf(look), FaceOf(look).darker(130),
                look == Look::Hover ? skin::Accent : skin::Edge, 4);
    // The cone is a closed six-point outline: a box 3 pixels wide from y 8 to 14 that widens to
    // the full 4-to-18 height at x 13.
    QPainterPath cone;
    cone.moveTo(6, 8);
    cone.lineTo(9, 8);
    cone.lineTo(13, 4);
    cone.lineTo(13, 18);
    cone.lineTo(9, 14);
    cone.lineTo(6, 14);
    cone.closeSubpath();
    p.fillPath(cone, skin::Text);
    p.setPen(QPen(muted ? QColor(255, 90, 70) : skin::Accent, 1.6));
    // Muted draws an X of two 5-by-6 diagonals to the right of the cone; otherwise two arcs stand
    // for the sound waves.
    if (muted) {
        p.drawLine(QPointF(16, 8), QPointF(21, 14));
        p.drawLine(QPointF(21, 8), QPointF(16, 14));
    } else {
        // Qt arc angles are in sixteenths of a degree, so each arc starts at -50 degrees and
        // sweeps 100, opening to the right. The second, larger rect gives the outer wave.
        p.drawArc(QRectF(12, 6, 6, 10), -50 * 16, 100 * 16);
        p.drawArc(QRectF(12, 3, 10, 16), -50 * 16, 100 * 16);
    }
    return image;
}

QImage PanelBackground(int w, int h)
{
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses fixed colours rather than a Look, so for a given size every id that uses it gets the
    // same art.
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), QColor(40, 44, 53), QColor(26, 28, 34), skin::Edge, 6);
    return image;
}

// The level slider's groove, horizontal, with a scale under it. Keyed (no anti-aliasing).
QImage LevelTrack(bool lit)
{
    // No anti-aliasing hint is set, so every fill lands on whole pixels. The canvas is created
    // without the Base colour argument that the anti-aliased pieces pass.
    constexpr int W = 124, H = 26;
    QImage image = skin::Canvas(W, H);
    QPainter p(&image);
    // The edge strip runs from x 6 to 118, and the inner groove is one pixel smaller on each side,
    // x 7 to 117. Lit fills the groove with the accent.
    p.fillRect(QRect(6, 9, W - 12, 6), skin::Edge);
    p.fillRect(QRect(7, 10, W - 14, 4), lit ? skin::Accent : QColor(18, 20, 24));
    p.setPen(skin::Muted);
    for (int i = 0; i <= 11; ++i) {
        // Twelve ticks run from x 9 to 115, and the multiplication happens before the integer
        // division: i = 1 gives 9 + 106/11 = 18, and i = 11 gives exactly 115. Ticks i = 0, 5 and
        // 10 reach y 23; the rest stop at 21.
        const int x = 9 + i * (W - 18) / 11;
        p.drawLine(x, 18, x, i % 5 == 0 ? 23 : 21);
    }
    return image;
}

QImage LevelThumb(bool lit)
{
    QImage image = skin::Canvas(10, 20);
    QPainter p(&image);
    const QColor face = lit ? skin::Accent.darker(110) : QColor(170, 176, 188);
    // The two overlapping rects leave the four corner pixels unpainted, which clips the corners
    // without anti-aliasing. The narrow middle bar forms the grip.
    p.fillRect(QRect(1, 0, 8, 20), face);
    p.fillRect(QRect(0, 1, 10, 18), face);
    p.fillRect(QRect(4, 3, 2, 14), lit ? QColor(255, 255, 255) : QColor(40, 44, 52));
    return image;
}

// The advanced-settings dialog's background: framed areas for the device settings, the limiter
// and the network, with their headings.
QImage AdvancedBackground(bool chinese)
{
    constexpr int W = 760, H = 360;
    QImage image = skin::Canvas(W, H, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Area {
        QRectF r;
        const char* en;
        const char* cn;
    };
    // Each heading sits 8 pixels in from its area's sides and 3 below its top. The English texts
    // are plain ASCII, so fromLatin1 is enough for them, while the Chinese ones need fromUtf8.
    const Area areas[] = {
        {{8, 8, 308, 170}, "Device settings", "设备设置"},
        {{316, 8, 436, 250}, "Limiter", "限幅器"},
        {{8, 186, 300, 72}, "Display", "显示"},
        {{8, 266, 744, 86}, "Network", "网络"},
    };
    for (const Area& a : areas) {
        skin::Panel(p, a.r, QColor(38, 42, 51), QColor(28, 31, 38), skin::Edge, 6);
        p.setPen(skin::Muted);
        p.setFont(MakeFont(QStringLiteral("Arial"), 14, 700));
        p.drawText(a.r.adjusted(8, 3, -8, 0), Qt::AlignLeft | Qt::AlignTop,
                   chinese ? QString::fromUtf8(a.cn) : QString::fromLatin1(a.en));
    }
    return image;
}

QImage CheckBox(bool checked, Look look)
{
    QImage image = skin::Canvas(18, 18, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 17, 17), FaceOf(look), FaceOf(look).darker(130),
                look == Look::Hover ? skin::Accent : skin::Edge, 3);
    if (checked) {
        p.setPen(QPen(skin::Accent.lighter(130), 2.4));
        p.drawLine(QPointF(4, 9), QPointF(8, 13));
        p.drawLine(QPointF(8, 13), QPointF(14, 5));
    }
    return image;
}

// The version dialog's picture: the model name over a stylised response curve.
QImage VersionPicture()
{
    constexpr int W = 300, H = 90;
    QImage image = skin::Canvas(W, H, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, W - 1, H - 1), QColor(36, 40, 49), QColor(20, 22, 27), skin::Edge, 8);
    QPainterPath wave;
    for (int x = 10; x <= W - 10; ++x) {
        // t runs from 0 at x 10 to 1 at x 290, and the curve is a sine damped by exp(-1.2t) around
        // y 62. It peaks near t = 0.22 (x about 73, y about 51) and ends near y 59 at x 290.
        const double t = (x - 10) / double(W - 20);
        const double y = 62 - 14 * std::sin(t * 7.0) * std::exp(-1.2 * t);
        // The first point starts the path, and each later point extends it with a one-pixel line
        // segment.
        if (x == 10) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    p.setPen(QPen(skin::Accent, 2));
    p.drawPath(wave);
    // The name is drawn last, over the band from y 8 to 42, so it lies on top of the panel above
    // the curve.
    skin::Label(p, QRect(0, 8, W, 34), QStringLiteral("VOXA218K"), skin::Text, 30);
    return image;
}

// Registers the looks of one text button under four ids. A disabled id of 0 registers no disabled
// look, as the Close buttons below use. The lambdas copy the size and text, so they still work
// whenever the painter runs.
void Buttons(int normal, int hover, int pressed, int disabled, int w, int h, const QString& text)
{
    RegisterBitmapPainter(normal, [=] { return TextButton(w, h, text, Look::Normal); });
    RegisterBitmapPainter(hover, [=] { return TextButton(w, h, text, Look::Hover); });
    RegisterBitmapPainter(pressed, [=] { return TextButton(w, h, text, Look::Pressed); });
    if (disabled) RegisterBitmapPainter(disabled, [=] { return TextButton(w, h, text, Look::Disabled); });
}

}  // namespace

void InstallDialogSkin()
{
    // Level panel.
    RegisterBitmapPainter(739, [=] { return PanelBackground(350, 31); });
    // Both panel ids get identical 350 by 31 art.
    RegisterBitmapPainter(1153, [=] { return PanelBackground(350, 31); });
    RegisterBitmapPainter(1211, [=] { return SymbolButton(22, Look::Normal, Minus); });
    RegisterBitmapPainter(1212, [=] { return SymbolButton(22, Look::Hover, Minus); });
    RegisterBitmapPainter(1208, [=] { return SymbolButton(22, Look::Normal, Plus); });
    RegisterBitmapPainter(1209, [=] { return SymbolButton(22, Look::Hover, Plus); });
    // Only the normal look has a muted variant; 1006 is the hover look of the sounding speaker.
    RegisterBitmapPainter(1007, [=] { return Speaker(Look::Normal, false); });
    RegisterBitmapPainter(1006, [=] { return Speaker(Look::Hover, false); });
    RegisterBitmapPainter(1008, [=] { return Speaker(Look::Normal, true); });
    RegisterBitmapPainter(SkinId::LevelTrack, [=] { return LevelTrack(false); });
    RegisterBitmapPainter(SkinId::LevelTrackActive, [=] { return LevelTrack(true); });
    RegisterBitmapPainter(SkinId::LevelThumb, [=] { return LevelThumb(false); });
    RegisterBitmapPainter(SkinId::LevelThumbActive, [=] { return LevelThumb(true); });

    // Advanced settings.
    RegisterBitmapPainter(788, [=] { return AdvancedBackground(false); });
    RegisterBitmapPainter(789, [=] { return AdvancedBackground(true); });
    // Each pair registers an unchecked and a checked box, and all four ids use the normal look.
    RegisterBitmapPainter(704, [=] { return CheckBox(false, Look::Normal); });
    RegisterBitmapPainter(705, [=] { return CheckBox(true, Look::Normal); });
    RegisterBitmapPainter(706, [=] { return CheckBox(false, Look::Normal); });
    RegisterBitmapPainter(707, [=] { return CheckBox(true, Look::Normal); });
    Buttons(7200, 7201, 7202, 7203, 70, 24, QStringLiteral("Apply"));
    Buttons(7204, 7205, 7206, 7207, 70, 24, QStringLiteral("应用"));
    Buttons(7210, 7211, 7212, 7213, 150, 24, QStringLiteral("WIFI factory default"));
    Buttons(7214, 7215, 7216, 7217, 150, 24, QStringLiteral("恢复WIFI出厂设置"));
    // The arguments are normal, hover, pressed, so Close's hover is 792 and its pressed look is
    // 791. The Chinese buttons follow the same order with 795 and 794.
    Buttons(790, 792, 791, 0, 70, 24, QStringLiteral("Close"));
    Buttons(793, 795, 794, 0, 70, 24, QStringLiteral("关闭"));
    // The arrays hold pointers to string literals, which last for the whole program. Each lambda
    // captures s and copies of the arrays, so painters that run after this function returns still
    // find their captions.
    const char* sourcesEn[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
    const char* sourcesCn[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};
    for (int s = 0; s < 7; ++s) {
        // Each block of ten ids uses seven: 3200 is Chinese normal, 3210 Chinese hover, 3220
        // English normal and 3230 English hover. So s = 6 (OFF) lands on 3206, 3216, 3226 and
        // 3236.
        RegisterBitmapPainter(3200 + s, [=] { return TextButton(96, 24, QString::fromUtf8(sourcesCn[s]), Look::Normal); });
        RegisterBitmapPainter(3210 + s, [=] { return TextButton(96, 24, QString::fromUtf8(sourcesCn[s]), Look::Hover); });
        RegisterBitmapPainter(3220 + s, [=] { return TextButton(96, 24, QString::fromLatin1(sourcesEn[s]), Look::Normal); });
        RegisterBitmapPainter(3230 + s, [=] { return TextButton(96, 24, QString::fromLatin1(sourcesEn[s]), Look::Hover); });
    }

    // Version dialog.
    RegisterBitmapPainter(275, [=] { return VersionPicture(); });
}
