// The output editor's art: its three backgrounds (English, Simplified and Traditional Chinese
// captions) with the graph frame, the car picture and the band area; the band sliders, bypass
// dots, the mode, bypass-all and reset buttons, level fader, mute and polarity buttons, its lists,
// the speaker-position markers and the delay-unit panel.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/gui/resources.h"
#include "resources/output_template.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"

namespace {
using namespace output_layout;

// Holds one caption written out in all three scripts. Pick takes 0 for English, 1 for Simplified
// Chinese and any other value for Traditional Chinese, so no conversion is needed while the
// picture is drawn.
struct Tri {
    const char* en;
    const char* sc;
    const char* tc;
    QString Pick(int language) const {
        return QString::fromUtf8(language == 0 ? en : language == 1 ? sc : tc);
    }
};

// Fill of the dark wells: the edit boxes of the control block and the source-mark badge.
const QColor Sunken(22, 24, 30);
// Alarm colour: the lit lamp of a band that is not bypassed, and the border and cross of a muted
// speaker.
const QColor Red(235, 64, 52);

// Moves each edge half a pixel inward so a 1-pixel antialiased outline falls on pixel centres and
// stays inside the rect, e.g. QRect(10, 10, 20, 20) becomes QRectF(10.5, 10.5, 19, 19).
QRectF Inset(const QRect& r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

// ---- the backgrounds

void DrawCar(QPainter& p, const QRect& area, int language) {
    // Draws the car seen from above, centred in its panel: a 240-wide body, 18 pixels in from the
    // top and bottom of the area.
    skin::Panel(p, Inset(area), QColor(36, 40, 49), QColor(24, 26, 32), skin::Edge, 8);
    // The seats below start 50 and 134 pixels from the body's left and are 56 wide, so they span
    // 50..190 of its 240 and leave 50 on each side.
    const QRectF body(area.center().x() - 120, area.top() + 18, 240, area.height() - 36);
    QPainterPath shell;
    shell.addRoundedRect(body, 70, 46);
    p.setPen(QPen(QColor(92, 102, 120), 2));
    p.setBrush(QColor(44, 49, 60));
    p.drawPath(shell);
    // Windscreen, rear window and the two rows of seats.
    p.setBrush(QColor(30, 60, 84));
    p.setPen(QPen(QColor(70, 110, 140), 1.5));
    p.drawRoundedRect(QRectF(body.left() + 30, body.top() + 44, body.width() - 60, 26), 10, 10);
    p.drawRoundedRect(QRectF(body.left() + 36, body.bottom() - 86, body.width() - 72, 20), 8, 8);
    p.setBrush(QColor(56, 62, 76));
    p.setPen(QPen(QColor(80, 88, 104), 1));
    for (int row = 0; row < 2; ++row)
        for (int side = 0; side < 2; ++side)
            p.drawRoundedRect(QRectF(body.left() + 50 + side * 84, body.top() + 92 + row * 72, 56, 50), 9, 9);
    // Wheels.
    p.setBrush(QColor(18, 19, 23));
    p.setPen(Qt::NoPen);
    // Each wheel is 16 wide and starts 8 pixels left of a body edge, so it is centred on that
    // edge.
    for (qreal y : {body.top() + 40, body.bottom() - 90})
        for (qreal x : {body.left() - 8, body.right() - 8}) p.drawRoundedRect(QRectF(x, y, 16, 46), 5, 5);
    // Only the rear caption differs between the two Chinese scripts.
    const Tri front{"FRONT", "前", "前"}, rear{"REAR", "后", "後"};
    // The captions sit in 16-pixel strips: one 2 pixels below the top of the area, one ending just
    // above its bottom (QRect::bottom is top + height - 1).
    skin::Label(p, QRect(area.left(), area.top() + 2, area.width(), 16), front.Pick(language), skin::Muted, 12);
    skin::Label(p, QRect(area.left(), area.bottom() - 17, area.width(), 16), rear.Pick(language), skin::Muted, 12);
}

// Paints the band grid's frame: four label rows, each shaded across every band column and named in
// the gutter left of ColumnLeft. The band controls themselves are separate bitmaps.
void DrawBandArea(QPainter& p, int language) {
    skin::Panel(p, Inset(BandArea), QColor(36, 40, 49), QColor(24, 26, 32), skin::Edge, 6);
    const Tri freq{"FREQ", "频率", "頻率"}, gain{"GAIN", "增益", "增益"}, bypass{"BYP", "直通", "直通"};
    struct Row {
        int top;
        QString text;
    };
    // The Q row uses the same letter in every language.
    for (const Row& r : {Row{FreqTop, freq.Pick(language)}, Row{QTop, QStringLiteral("Q")},
                         Row{GainTop, gain.Pick(language)}, Row{BypassTop, bypass.Pick(language)}}) {
        p.fillRect(QRect(ColumnLeft - 1, r.top, ColumnPitch * BandCount, EditHeight), QColor(30, 33, 41));
        // The gutter label starts 4 pixels inside the area and stops 2 pixels before the shaded
        // row.
        skin::Label(p, QRect(BandArea.left() + 4, r.top, ColumnLeft - BandArea.left() - 6, EditHeight), r.text,
                    skin::Muted, 11);
    }
    // Column dividers and the 0 dB line through the sliders.
    p.setPen(QPen(QColor(44, 49, 60), 1));
    // Dividers go only between columns (i from 1 to BandCount - 1), never at the outer edges.
    for (int i = 1; i < BandCount; ++i) p.drawLine(ColumnX(i) - 1, LabelTop, ColumnX(i) - 1, BypassTop + 16);
    // The dashed line runs through the middle of the slider travel. Its alpha of 60 keeps it faint
    // behind the thumbs.
    const int zero = SliderTop + SliderHeight / 2;
    p.setPen(QPen(QColor(0, 170, 246, 60), 1, Qt::DashLine));
    p.drawLine(ColumnLeft, zero, ColumnX(BandCount) - 2, zero);
}

// Labels each caption rect of the control block and darkens its edit rect. The texts are matched
// to Captions by index, so Captions must hold at most four entries, in HPF, LPF, LEVEL, DELAY
// order.
void DrawControlBlock(QPainter& p, int language) {
    skin::Panel(p, Inset(ControlBlock), QColor(36, 40, 49), QColor(24, 26, 32), skin::Edge, 6);
    const Tri hpf{"HPF", "高通", "高通"}, lpf{"LPF", "低通", "低通"}, level{"LEVEL", "电平", "電平"},
        delay{"DELAY", "延时", "延時"};
    const Tri* texts[4] = {&hpf, &lpf, &level, &delay};
    for (std::size_t i = 0; i < Captions.size(); ++i) {
        const QRect r = Captions[i].rect;
        p.fillRect(r, QColor(30, 33, 41));
        skin::Label(p, r, texts[i]->Pick(language), skin::Accent, 12);
        p.fillRect(RectOf(Captions[i].edit), Sunken);
    }
}

// Paints the editor's background for one language. Later steps paint over earlier ones, so the
// graph frame, 2 pixels larger than the graph control on each side, is drawn first.
QImage Background(int language) {
    QImage image = skin::Canvas(Width, Height, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, Inset(RectOf(GraphCtrl).adjusted(-2, -2, 2, 2)), QColor(36, 40, 49), QColor(24, 26, 32), skin::Edge, 6);
    DrawCar(p, CarRect, language);
    DrawBandArea(p, language);
    DrawControlBlock(p, language);
    return image;
}

// ---- controls

QImage SliderTrack(bool lit) {
    QImage image = skin::Canvas(28, SliderHeight, skin::Base);
    QPainter p(&image);
    p.fillRect(QRect(16, 4, 4, SliderHeight - 8), skin::Edge);
    p.fillRect(QRect(17, 5, 2, SliderHeight - 10), lit ? skin::Accent : QColor(16, 18, 22));
    p.setPen(skin::Muted);
    for (int i = 0; i <= 8; ++i) {
        const int y = 9 + i * (SliderHeight - 18) / 8;
        p.drawLine(i % 4 == 0 ? 6 : 9, y, 12, y);
    }
    return image;
}

// The two overlapping fills cover everything but the four corner pixels, which keep the canvas
// fill and round the thumb. The darker two-pixel bar across the middle is its grip.
QImage SliderThumb(const QColor& face) {
    QImage image = skin::Canvas(18, 10);
    QPainter p(&image);
    p.fillRect(QRect(0, 1, 18, 8), face);
    p.fillRect(QRect(1, 0, 16, 10), face);
    p.fillRect(QRect(2, 4, 14, 2), face.darker(170));
    return image;
}

// Draws the per-band bypass toggle. Its lamp is red while the band is active and grey once
// bypassed. Hover brightens the face and gives it an accent border.
QImage Dot(bool bypassed, bool hover) {
    QImage image = skin::Canvas(28, 16, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 27, 15), hover ? skin::Raised.lighter(125) : skin::Raised, skin::Base,
                hover ? skin::Accent : skin::Edge, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(bypassed ? QColor(120, 126, 138) : Red);
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    skin::Label(p, QRect(12, 0, 16, 16), QStringLiteral("BY"), bypassed ? skin::Muted : skin::Text, 10);
    return image;
}

// Draws the general state button. Lit uses the accent gradient and white text; hover brightens the
// top colour and the border. PolarityFace passes empty text and writes its own label on top.
QImage Command(int w, int h, const QString& text, bool lit, bool hover) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = lit ? skin::Accent.darker(120) : (hover ? skin::Raised.lighter(125) : skin::Raised);
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), top, lit ? skin::Accent.darker(180) : skin::Base,
                hover ? skin::Accent.lighter(130) : skin::Edge, 5);
    skin::Label(p, QRect(0, 0, w, h), text, lit ? QColor(255, 255, 255) : skin::Text, 12);
    return image;
}

// Draws the mute button: a speaker cone with two sound arcs, or, when muted, a red cross and red
// border.
QImage Speaker(bool muted, bool hover) {
    QImage image = skin::Canvas(44, 28, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 43, 27), hover ? skin::Raised.lighter(125) : skin::Raised, skin::Base,
                muted ? Red : (hover ? skin::Accent : skin::Edge), 5);
    QPainterPath cone;
    cone.moveTo(10, 11);
    cone.lineTo(15, 11);
    cone.lineTo(21, 6);
    cone.lineTo(21, 22);
    cone.lineTo(15, 17);
    cone.lineTo(10, 17);
    cone.closeSubpath();
    p.fillPath(cone, muted ? skin::Muted : skin::Text);
    p.setPen(QPen(muted ? Red : skin::Accent, 2));
    if (muted) {
        p.drawLine(QPointF(25, 9), QPointF(33, 19));
        p.drawLine(QPointF(33, 9), QPointF(25, 19));
    } else {
        // Angles are in sixteenths of a degree, so each arc spans -50° to +50° and opens to the
        // right of the cone.
        p.drawArc(QRectF(18, 8, 10, 12), -50 * 16, 100 * 16);
        p.drawArc(QRectF(18, 4, 16, 20), -50 * 16, 100 * 16);
    }
    return image;
}

// Draws a phase button that is lit only at 180 degrees, labelled e.g. "PHASE 180°".
QImage PolarityFace(int degrees, bool hover, const QString& caption) {
    QImage image = Command(64, 28, QString(), degrees == 180, hover);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Label(p, QRect(0, 0, 64, 28), caption + QStringLiteral(" %1°").arg(degrees), skin::Text, 12);
    return image;
}

// Draws the level fader's 188-wide track with 13 ticks at x = 13 + i * 162 / 12. Integer division
// gives 13, 26, 40, … 175. The ends and the middle (i = 0, 6, 12, at x 13, 94, 175) are taller.
QImage Fader(bool lit) {
    QImage image = skin::Canvas(188, 28, skin::Base);
    QPainter p(&image);
    p.fillRect(QRect(8, 12, 172, 4), skin::Edge);
    p.fillRect(QRect(9, 13, 170, 2), lit ? skin::Accent : QColor(16, 18, 22));
    p.setPen(skin::Muted);
    for (int i = 0; i <= 12; ++i) {
        const int x = 13 + i * 162 / 12;
        p.drawLine(x, i % 6 == 0 ? 20 : 22, x, 25);
    }
    return image;
}

// Draws a list box face with its drop arrow 10 pixels from the right. For 96 × 22 the arrow's
// corners are (82, 9), (90, 9) and (86, 14).
QImage Combo(int w, int h, bool hover) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), hover ? skin::Raised.lighter(125) : skin::Raised, skin::Base,
                hover ? skin::Accent : skin::Edge, 4);
    QPainterPath arrow;
    const qreal cx = w - 10, cy = h / 2.0;
    arrow.moveTo(cx - 4, cy - 2);
    arrow.lineTo(cx + 4, cy - 2);
    arrow.lineTo(cx, cy + 3);
    arrow.closeSubpath();
    p.fillPath(arrow, hover ? skin::Accent : skin::Muted);
    return image;
}

// A speaker seen from above: a ring with a cone whose size tells the driver.
QImage MarkerImage(int driver, int state) {
    QImage image(26, 26, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ring = state == 2 ? skin::Accent : state == 1 ? QColor(200, 206, 218) : QColor(130, 138, 152);
    if (state == 2) {
        p.setBrush(QColor(0, 170, 246, 70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 26, 26));
    }
    p.setBrush(QColor(28, 30, 36));
    p.setPen(QPen(ring, 2));
    p.drawEllipse(QRectF(3, 3, 20, 20));
    const qreal r = driver == 0 ? 3.0 : driver == 1 ? 5.0 : driver == 2 ? 7.0 : 8.0;
    p.setBrush(ring);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(13, 13), r, r);
    if (driver == 3) {
        p.setBrush(QColor(28, 30, 36));
        p.drawEllipse(QPointF(13, 13), 3, 3);
    }
    return image;
}

// Draws a delay-unit button. Face 0 is grey, 1 blue, and any other value green.
QImage UnitButton(const QString& text, int face) {
    const QColor fill = face == 0 ? skin::Raised : face == 1 ? QColor(40, 90, 150) : QColor(30, 140, 90);
    QImage image = skin::Canvas(100, 28, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 99, 27), fill.lighter(115), fill.darker(130), skin::Edge, 5);
    skin::Label(p, QRect(0, 0, 100, 28), text, skin::Text, 13);
    return image;
}

// Draws the delay-unit panel's 131 × 212 backing with its caption across the top.
QImage DelayPanel(const QString& caption) {
    QImage image = skin::Canvas(131, 212, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 130, 211), QColor(38, 42, 51), QColor(26, 28, 34), skin::Edge, 6);
    skin::Label(p, QRect(0, 8, 131, 22), caption, skin::Accent, 14);
    return image;
}

// The input-source mark: the source's name on a small sunken badge with a signal dot (lit for
// every source but "off").
QImage SourceMark(const QString& name, bool off) {
    // The badge takes the size of the InputSourceMark rect. Its canvas uses the panel's top
    // colour, so the rounded corners blend into the surrounding panel.
    const QRect r = RectOf(InputSourceMark);
    QImage image = skin::Canvas(r.width(), r.height(), QColor(36, 40, 49));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, r.width() - 1, r.height() - 1), Sunken, QColor(30, 33, 41), skin::Edge, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(off ? QColor(92, 98, 112) : skin::Accent);
    p.drawEllipse(QPointF(8, r.height() / 2.0), 3, 3);
    skin::Label(p, QRect(14, 0, r.width() - 16, r.height()), name, off ? skin::Muted : skin::Text, 11);
    return image;
}

// Draws a plain muted caption on the base colour, used for unit and phase marks.
QImage Small(int w, int h, const QString& text) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    skin::Label(p, QRect(0, 0, w, h), text, skin::Muted, 11);
    return image;
}
}  // namespace

// Binds each bitmap id to a painter. The lambdas copy what they capture, so each picture is made
// later, when it is drawn, from values that outlive this function.
void InstallOutputSkin() {
    RegisterBitmapPainter(286, [=] { return Background(0); });
    RegisterBitmapPainter(287, [=] { return Background(1); });
    RegisterBitmapPainter(1347, [=] { return Background(2); });

    // Slider grooves, unlit and lit, then three thumb colours.
    RegisterBitmapPainter(615, [=] { return SliderTrack(false); });
    RegisterBitmapPainter(610, [=] { return SliderTrack(true); });
    RegisterBitmapPainter(611, [=] { return SliderThumb(QColor(200, 206, 218)); });
    RegisterBitmapPainter(613, [=] { return SliderThumb(skin::Accent); });
    RegisterBitmapPainter(612, [=] { return SliderThumb(QColor(84, 90, 102)); });

    // Bypass dots for every pairing of bypassed and hover.
    RegisterBitmapPainter(8830, [=] { return Dot(false, false); });
    RegisterBitmapPainter(8831, [=] { return Dot(false, true); });
    RegisterBitmapPainter(8832, [=] { return Dot(true, false); });
    RegisterBitmapPainter(8833, [=] { return Dot(true, true); });

    // The state buttons: the caption of the state, and on hover the caption a click leads to.
    struct Caption {
        int id;
        const char* text;
        bool lit, hover;
        // With this default, the four-value entries below all get a width of 96.
        int w = 96;
    };
    // In the mode pairs, the hover face names the other mode: 740 shows P.EQ and 743 shows G.EQ.
    // In the lit pair, 742 shows G.EQ and 741 shows P.EQ.
    const Caption captions[] = {
        {8820, "ALL BYPASS", false, false}, {8821, "ALL BYPASS", false, true},
        {8822, "RESTORE", true, false},     {8823, "RESTORE", true, true},
        {7000, "全部直通", false, false},   {7005, "全部直通", false, true},
        {7002, "恢复均衡", true, false},    {7001, "恢复均衡", true, true},
        {1359, "恢復均衡", true, false},    {1360, "恢復均衡", true, true},
        {740, "P.EQ", false, false},        {743, "G.EQ", false, true},
        {742, "G.EQ", true, false},         {741, "P.EQ", true, true},
        {744, "参量均衡", false, false},    {747, "图示均衡", false, true},
        {746, "图示均衡", true, false},     {745, "参量均衡", true, true},
        {1366, "參量均衡", false, false},   {1367, "圖示均衡", false, true},
        {1364, "圖示均衡", true, false},    {1365, "參量均衡", true, true},
        {359, "RESET EQ", false, false},    {360, "RESET EQ", false, true},
        {7004, "重置均衡", false, false},   {7003, "重置均衡", false, true},
    };
    // Capturing the reference c by copy stores a copy of the entry in the painter.
    for (const Caption& c : captions)
        RegisterBitmapPainter(c.id, [=] { return Command(c.w, 24, QString::fromUtf8(c.text), c.lit, c.hover); });

    RegisterBitmapPainter(526, [=] { return Speaker(false, false); });
    RegisterBitmapPainter(530, [=] { return Speaker(false, true); });
    RegisterBitmapPainter(528, [=] { return Speaker(true, false); });
    // For each script, base and base + 1 are the 0° normal and hover faces, and base + 3 and base
    // + 4 the lit 180° ones. For example, 4383 is the Chinese 180° face.
    for (int base : {4370, 4380}) {
        const QString caption = base == 4370 ? QStringLiteral("PHASE") : QString::fromUtf8("相位");
        RegisterBitmapPainter(base, [=] { return PolarityFace(0, false, caption); });
        RegisterBitmapPainter(base + 1, [=] { return PolarityFace(0, true, caption); });
        RegisterBitmapPainter(base + 3, [=] { return PolarityFace(180, false, caption); });
        RegisterBitmapPainter(base + 4, [=] { return PolarityFace(180, true, caption); });
    }

    RegisterBitmapPainter(281, [=] { return Fader(false); });
    RegisterBitmapPainter(1338, [=] { return Fader(true); });
    // Two ids share the lit fader.
    RegisterBitmapPainter(283, [=] { return Fader(true); });
    // scaled stretches the 18 × 10 thumb to 24 × 14 without keeping its aspect ratio.
    RegisterBitmapPainter(280, [=] { return SliderThumb(skin::Accent).scaled(24, 14); });
    RegisterBitmapPainter(1178, [=] { return Small(10, 10, QStringLiteral("0")); });
    RegisterBitmapPainter(1179, [=] { return Small(10, 10, QStringLiteral("π")); });
    RegisterBitmapPainter(712, [=] { return Small(32, 28, QStringLiteral("0°")); });
    RegisterBitmapPainter(713, [=] { return Small(32, 28, QStringLiteral("180°")); });
    RegisterBitmapPainter(797, [=] { return Small(36, 16, QStringLiteral("dB")); });
    RegisterBitmapPainter(796, [=] { return Small(36, 16, QString::fromUtf8("增益")); });

    RegisterBitmapPainter(701, [=] { return Combo(96, 22, false); });
    RegisterBitmapPainter(702, [=] { return Combo(96, 22, true); });
    RegisterBitmapPainter(870, [=] { return Combo(76, 22, false); });
    RegisterBitmapPainter(872, [=] { return Combo(76, 22, true); });

    // Markers: tweeter, midrange, woofer and subwoofer drivers; n, n + 1, n + 2 normal, hover,
    // pressed (the checked look).
    struct Driver {
        int base, driver;
    };
    // Each entry registers three consecutive ids, one per state. For example, Driver{7103, 1}
    // gives 7103, 7104 and 7105, all with a radius-5 disc. Unlike the other painters, these go
    // through RegisterPngPainter.
    for (const Driver& d : {Driver{7100, 0}, Driver{7103, 1}, Driver{7106, 2}, Driver{7110, 0}, Driver{7113, 1},
                            Driver{7116, 2}, Driver{7120, 0}, Driver{7123, 2}, Driver{582, 3}, Driver{585, 3},
                            Driver{588, 3}})
        for (int state = 0; state < 3; ++state) RegisterPngPainter(d.base + state, [=] { return MarkerImage(d.driver, state); });

    // The input-source mark, by source in the order of the input menu: 452.. English, 459.. Chinese.
    const Tri sources[7] = {{"DIGITAL", "数字", ""},  {"HI.LEVEL", "高电平", ""}, {"BLUETOOTH", "蓝牙", ""},
                            {"AUX1", "低电平1", ""},  {"AUX2", "低电平2", ""},    {"AUX3", "低电平3", ""},
                            {"OFF", "关闭", ""}};
    // Only English and Simplified are picked here. Index 6, the off source, gets the grey dot: 458
    // in English and 465 in Chinese. Capturing sources by copy copies the whole array into each
    // painter.
    for (int k = 0; k < 7; ++k) {
        RegisterBitmapPainter(452 + k, [=] { return SourceMark(sources[k].Pick(0), k == 6); });
        RegisterBitmapPainter(459 + k, [=] { return SourceMark(sources[k].Pick(1), k == 6); });
    }

    // The delay-unit panel: backgrounds and the unit buttons (grey, blue, green faces).
    RegisterBitmapPainter(873, [=] { return DelayPanel(QString::fromUtf8("延时单位")); });
    RegisterBitmapPainter(1005, [=] { return DelayPanel(QStringLiteral("DELAY UNIT")); });
    struct Unit {
        int base;
        const char* text;
    };
    // Each unit fills three consecutive ids with its grey, blue and green faces, e.g. 4326, 4327
    // and 4328 for INCH.
    for (const Unit& u : {Unit{4320, "MS"}, Unit{4323, "CM"}, Unit{4326, "INCH"}, Unit{4330, "毫秒"},
                          Unit{4333, "厘米"}, Unit{4336, "英寸"}})
        for (int face = 0; face < 3; ++face)
            RegisterBitmapPainter(u.base + face, [=] { return UnitButton(QString::fromUtf8(u.text), face); });
}
