// The level-and-delay page's art: its two backgrounds (English; Chinese) with the panels of the
// logo, master box, inputs, delay diagram and outputs, the car seen from above; the faders, the
// source, master, sound-on and polarity switches, the position labels, the link toggles and the
// red link dot.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "model/speaker_positions.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "resources/level_delay_template.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"
#include "resources/tile_art.h"

namespace {
using namespace level_delay_layout;

// Converts a dialog-unit rect to pixels using the base units of 8-point Arial. Background uses the
// same conversion for the whole image size, so every panel lines up with it.
QRect Px(const QRect& dlu) { return DialogUnitsToPixels(dlu, BaseUnitsFor(QStringLiteral("Arial"), 8)); }
QRectF Inset(const QRect& r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

// Draws one framed area from a dialog-unit rect. An empty title leaves the frame bare; otherwise
// the title is drawn in the accent colour, 8 pixels in and 3 down.
void Region(QPainter& p, const QRect& dlu, const QString& title) {
    const QRect r = Px(dlu);
    skin::Panel(p, Inset(r), QColor(36, 40, 49), QColor(24, 26, 32), skin::Edge, 8);
    if (!title.isEmpty()) skin::Label(p, QRect(r.left() + 8, r.top() + 3, 200, 18), title, skin::Accent, 13);
}

void DrawCar(QPainter& p) {
    // Everything is placed relative to the body rect in pixels. The front window sits 56 below the
    // top, the rear one ends 54 above the bottom, and there are four 14 by 40 wheels.
    const QRectF body = Px(CarBody);
    QPainterPath shell;
    shell.addRoundedRect(body, 60, 40);
    p.setPen(QPen(QColor(92, 102, 120), 2));
    p.setBrush(QColor(44, 49, 60));
    p.drawPath(shell);
    p.setBrush(QColor(30, 60, 84));
    p.setPen(QPen(QColor(70, 110, 140), 1.5));
    p.drawRoundedRect(QRectF(body.left() + 24, body.top() + 56, body.width() - 48, 20), 8, 8);
    p.drawRoundedRect(QRectF(body.left() + 28, body.bottom() - 70, body.width() - 56, 16), 6, 6);
    p.setBrush(QColor(18, 19, 23));
    p.setPen(Qt::NoPen);
    // Wheels start at x left - 7 and right - 7, so each 14-pixel wheel is centred on a side edge
    // of the body. They sit 30 below the top and 80 above the bottom.
    for (qreal y : {body.top() + 30, body.bottom() - 80})
        for (qreal x : {body.left() - 7, body.right() - 7}) p.drawRoundedRect(QRectF(x, y, 14, 40), 5, 5);
}

QImage Background(bool chinese) {
    // The image size comes from the same dialog-unit conversion as the panels, so the background
    // matches the dialog's layout.
    const QSize size = DialogUnitsToPixels(QSize(WidthDlu, HeightDlu), BaseUnitsFor(QStringLiteral("Arial"), 8));
    QImage image = skin::Canvas(size.width(), size.height(), skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Region(p, LogoPanel, QString());
    const QRect logo = Px(LogoPanel);
    // The logo rect is shifted 30 up for the name and 40 down for the subtitle; both copies keep
    // its width and height.
    skin::Label(p, logo.adjusted(0, -30, 0, -30), QStringLiteral("VOXA218K"), skin::Text, 34, 900);
    skin::Label(p, logo.adjusted(0, 40, 0, 40), chinese ? QString::fromUtf8("电平与延时") : QStringLiteral("LEVEL & DELAY"),
                skin::Accent, 16);
    Region(p, MasterBox, QString());
    Region(p, InputPanel, chinese ? QString::fromUtf8("输入") : QStringLiteral("INPUT"));
    Region(p, DelayPanel, chinese ? QString::fromUtf8("输出延时设置") : QStringLiteral("OUTPUT DELAY"));
    Region(p, OutputPanel, chinese ? QString::fromUtf8("输出") : QStringLiteral("OUTPUT"));
    DrawCar(p);
    // CH1..CH8 under the output columns.
    for (int c = 0; c < 8; ++c) {
        // Each label is 56 by 8 dialog units at y 370, starting at its output column's x. c = 0
        // reads CH1 and c = 7 reads CH8.
        const QRect r = Px({OutputColumnX(c), 370, 56, 8});
        skin::Label(p, r, QStringLiteral("CH%1").arg(c + 1), skin::Muted, 11);
    }
    return image;
}

// A vertical fader track: a scale on the left, the groove at x = 45.
QImage Track(int h) {
    QImage image = skin::Canvas(60, h);
    QPainter p(&image);
    p.setPen(skin::Muted);
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks run from y 8 to h - 8, with the multiplication done before the division:
        // for h = 210, i = 1 gives 8 + 194/10 = 27. Ticks 0, 5 and 10 start at x 20 and the others
        // at 26; all end at 32.
        const int y = 8 + i * (h - 16) / 10;
        p.drawLine(i % 5 == 0 ? 20 : 26, y, 32, y);
    }
    // The groove's edge spans x 42 to 49, and its dark fill spans x 43 to 48, one pixel inside on
    // every side.
    p.fillRect(QRect(42, 2, 7, h - 4), skin::Edge);
    p.fillRect(QRect(43, 3, 5, h - 6), QColor(18, 20, 24));
    return image;
}

QImage Thumb() {
    QImage image = skin::Canvas(24, 14);
    QPainter p(&image);
    // Overlapping fills leave the corner pixels unpainted. A light upper band and a dark line at y
    // 7 mark the middle.
    p.fillRect(QRect(1, 0, 22, 14), QColor(170, 176, 188));
    p.fillRect(QRect(0, 1, 24, 12), QColor(170, 176, 188));
    p.fillRect(QRect(2, 2, 20, 4), QColor(214, 218, 226));
    p.fillRect(QRect(2, 7, 20, 1), QColor(40, 44, 52));
    return image;
}

// Local looks for this page's text buttons. Lit uses a darker accent with white ink, Dark a deep
// blue with pale blue ink, and Disabled the base colour with muted ink.
enum class Face { Normal, Hover, Lit, Dark, Disabled };

// A local TextButton that takes a Face rather than a skin::Look. The lower panel colour is always
// the top colour passed through darker(140).
QImage TextButton(int w, int h, const QString& text, Face face) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top = skin::Raised, edge = skin::Edge, ink = skin::Text;
    switch (face) {
    case Face::Normal: break;
    case Face::Hover: top = skin::Raised.lighter(125); edge = skin::Accent; break;
    case Face::Lit: top = skin::Accent.darker(120); ink = QColor(255, 255, 255); break;
    case Face::Dark: top = QColor(24, 70, 100); ink = QColor(150, 190, 214); break;
    case Face::Disabled: top = skin::Base; ink = skin::Muted; break;
    }
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), top, top.darker(140), edge, 5);
    skin::Label(p, QRect(0, 0, w, h), text, ink, 12);
    return image;
}

QImage Dimmed(const QImage& source) {
    // Converting to RGB32 drops any alpha. A dark overlay with alpha 150 out of 255 then covers
    // the image by about 59 percent.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(30, 33, 40, 150));
    return image;
}

QImage RedDot() {
    QImage image = skin::Canvas(12, 12, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(235, 64, 52));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return image;
}

// Two chain links; lit while the group steps together.
QImage ChainLink(bool lit, bool hover) {
    // Unlike the Canvas pieces, this image starts fully transparent and is registered as a PNG
    // below, so only the round badge is painted.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(lit ? QColor(0, 170, 246, 90) : QColor(48, 53, 64, 220));
    p.setPen(QPen(hover ? skin::Accent.lighter(130) : skin::Edge, 1));
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    const QColor ink = lit ? QColor(255, 255, 255) : skin::Muted;
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    // The two links overlap between x 8.5 and 11.5. The unlit look adds a red bar at x 10 through
    // that overlap.
    p.drawRoundedRect(QRectF(3.5, 7, 8, 6), 3, 3);
    p.drawRoundedRect(QRectF(8.5, 7, 8, 6), 3, 3);
    if (!lit) {
        p.setPen(QPen(QColor(235, 64, 52), 1.5));
        p.drawLine(QPointF(10, 4), QPointF(10, 16));
    }
    return image;
}

QString PositionName(int p, bool chinese) {
    // Position p reads the string id PositionNameEnglish + p from the tile art, which must be
    // installed first. Doubled ampersands become single ones.
    const StringPair name = LoadStringResource(TileArt::PositionNameEnglish + p);
    QString text = chinese ? name.chinese : name.english;
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QImage PositionLabel(int p, bool chinese) {
    QImage image = skin::Canvas(84, 18, skin::Base);
    // Position 0 gets the bare canvas with no frame or text.
    if (p == 0) return image;
    // Named p2 because p already holds the position.
    QPainter p2(&image);
    p2.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p2, QRectF(0.5, 0.5, 83, 17), QColor(40, 44, 54), QColor(32, 35, 43), skin::Edge, 4);
    skin::Label(p2, QRect(0, 0, 84, 18), PositionName(p, chinese), skin::Text, 11);
    return image;
}
}  // namespace

void InstallLevelDelaySkin() {
    RegisterBitmapPainter(523, [=] { return Background(false); });
    RegisterBitmapPainter(7030, [=] { return Background(true); });
    RegisterBitmapPainter(710, [=] { return RedDot(); });
    RegisterBitmapPainter(388, [=] { return Track(210); });
    RegisterBitmapPainter(387, [=] { return Thumb(); });
    RegisterBitmapPainter(539, [=] { return Track(150); });
    RegisterBitmapPainter(538, [=] { return Thumb(); });

    const char* sourcesEn[6] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3"};
    const char* sourcesCn[6] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3"};
    // Source i gets English ids from 4810 + i and Chinese ids from 4850 + i, with normal, hover,
    // lit and dark ten apart. For example, Chinese i = 2 gives 4852, 4862, 4872 and 4882.
    for (int i = 0; i < 6; ++i) {
        for (int chinese = 0; chinese < 2; ++chinese) {
            const QString text = QString::fromUtf8(chinese ? sourcesCn[i] : sourcesEn[i]);
            const int base = (chinese ? 4850 : 4810) + i;
            RegisterBitmapPainter(base, [=] { return TextButton(72, 22, text, Face::Normal); });
            RegisterBitmapPainter(base + 10, [=] { return TextButton(72, 22, text, Face::Hover); });
            RegisterBitmapPainter(base + 20, [=] { return TextButton(72, 22, text, Face::Lit); });
            RegisterBitmapPainter(base + 30, [=] { return TextButton(72, 22, text, Face::Dark); });
        }
    }
    for (int chinese = 0; chinese < 2; ++chinese) {
        const QString text = chinese ? QString::fromUtf8("总音量") : QStringLiteral("Total Volume");
        const int base = chinese ? 4900 : 4890;
        // The six master faces in id order are 4890 normal, 4891 hover, 4892 to 4894 lit and 4895
        // hover; the Chinese set repeats this from 4900. Each lambda copies the array and k.
        const Face faces[6] = {Face::Normal, Face::Hover, Face::Lit, Face::Lit, Face::Lit, Face::Hover};
        for (int k = 0; k < 6; ++k) RegisterBitmapPainter(base + k, [=] { return TextButton(78, 26, text, faces[k]); });
    }

    // Sound on: checked shows the sounding speaker, unchecked the silent one; hover and press
    // preview the state a click leads to (the output editor's 526, 528 and 530 are the faces).
    const auto on = [] { return LoadBitmapResource(526); };
    // These load other ids only when drawn, so 526 and 528 must already exist by then. The two
    // dimmed ids show the same faces under the dark overlay.
    const auto off = [] { return LoadBitmapResource(528); };
    RegisterBitmapPainter(529, off);
    RegisterBitmapPainter(531, on);
    RegisterBitmapPainter(527, off);
    RegisterBitmapPainter(4376, [=] { return Dimmed(off()); });
    RegisterBitmapPainter(4377, [=] { return Dimmed(on()); });
    // Polarity: 0 degrees unchecked, 180 checked; pressing previews the other state.
    for (int base : {4370, 4380}) {
        // For each base, base + 2 shows the art of base + 3 and base + 5 shows the art of base;
        // base + 8 and base + 9 are dimmed copies. For example, base 4370 gives 4372 the art of
        // 4373.
        RegisterBitmapPainter(base + 2, [=] { return LoadBitmapResource(base + 3); });
        RegisterBitmapPainter(base + 5, [=] { return LoadBitmapResource(base); });
        RegisterBitmapPainter(base + 8, [=] { return Dimmed(LoadBitmapResource(base)); });
        RegisterBitmapPainter(base + 9, [=] { return Dimmed(LoadBitmapResource(base + 3)); });
    }

    // English labels use 4200 + p and Chinese labels 4230 + p. The two ranges stay apart only
    // while SpeakerPositionMax is below 30.
    for (int p = 0; p <= SpeakerPositionMax; ++p) {
        RegisterBitmapPainter(4200 + p, [=] { return PositionLabel(p, false); });
        RegisterBitmapPainter(4230 + p, [=] { return PositionLabel(p, true); });
    }
    // Twelve groups, from 7330 to 7440 in steps of ten, get six ids each. Offset 0 is unlit and
    // offset 3 is lit; offsets 1 and 5 are unlit with the hover edge, and offsets 2 and 4 are lit
    // with it.
    for (int base = 7330; base <= 7440; base += 10) {
        RegisterPngPainter(base, [=] { return ChainLink(false, false); });
        RegisterPngPainter(base + 1, [=] { return ChainLink(false, true); });
        RegisterPngPainter(base + 2, [=] { return ChainLink(true, true); });
        RegisterPngPainter(base + 3, [=] { return ChainLink(true, false); });
        RegisterPngPainter(base + 4, [=] { return ChainLink(true, true); });
        RegisterPngPainter(base + 5, [=] { return ChainLink(false, true); });
    }
}
