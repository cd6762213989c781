// The main window's own art: its background in each language (title bar, control band with the
// group captions, the tile bay and the frame of the page area) and the buttons of its top bar,
// drawn in the skin's dark look. The ids come from the view's skin tables and the link's state
// looks, so the art and the window cannot disagree.
#include <QImage>
#include <algorithm>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "link/connection.h"
#include "model/ui_text.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"
#include "resources/view_skins.h"

namespace {

// The background is drawn at (2, 0) of the view: window x = art x + 2.
constexpr int ArtX = 2;
constexpr int BackgroundWidth = 1280, BackgroundHeight = 732;
constexpr int TitleHeight = 30;
constexpr QRect ControlBand(6 - ArtX, 32, 1272, 38);
constexpr QRect TileBay(4 - ArtX, 71, 1276, 52);

const QColor Led(0, 214, 120);
const QColor LedOff(62, 67, 78);
const QColor Alarm(232, 64, 64);

// A caption in English, Simplified or Traditional Chinese. Asked for while a picture is drawn,
// so it must not depend on the language of the moment, and the converter to Traditional Chinese
// loads only when such a picture is drawn.
QString Text(int language, const char* english, const char* simplified) {
    if (language == 0) return QString::fromUtf8(english);
    return QString::fromStdString(language == 2 ? SimplifiedToTraditional(simplified) : std::string(simplified));
}

// A caption whose text is made when its picture is drawn.
struct Words {
    int language;
    const char* english;
    const char* simplified;
    QString operator()() const { return Text(language, english, simplified); }
};

QImage Transparent(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A caption in the skin's small lettering, right-aligned up to the control it names.
void Caption(QPainter& p, int right, int y, const QString& text) {
    const bool latin = text.front().unicode() < 0x2E80;
    p.setFont(MakeFont(QStringLiteral("Arial"), latin ? 11 : 13, 700));
    p.setPen(skin::Muted);
    const QRect r(right - 120 - ArtX, y, 120, 24);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
}

void TitleBar(QPainter& p) {
    QLinearGradient g(0, 0, 0, TitleHeight);
    g.setColorAt(0, QColor(14, 16, 20));
    g.setColorAt(1, QColor(24, 27, 33));
    p.fillRect(QRect(0, 0, BackgroundWidth, TitleHeight), g);
    // Fine brushed lines, fading to the right.
    for (int y = 2; y < TitleHeight - 1; y += 3) {
        QLinearGradient line(0, 0, BackgroundWidth, 0);
        line.setColorAt(0, QColor(255, 255, 255, 10));
        line.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRect(0, y, BackgroundWidth, 1), line);
    }
    // An accent rule under the bar that glows in its middle.
    QLinearGradient rule(0, 0, BackgroundWidth, 0);
    rule.setColorAt(0, QColor(0, 170, 246, 40));
    rule.setColorAt(0.5, QColor(0, 170, 246, 200));
    rule.setColorAt(1, QColor(0, 170, 246, 40));
    p.fillRect(QRect(0, TitleHeight, BackgroundWidth, 1), rule);

    // The model's name as the program's mark.
    p.setFont(MakeFont(QStringLiteral("Arial"), 19, 900));
    p.setPen(skin::Text);
    const QRect mark(10 - ArtX, 3, 90, 24);
    p.drawText(mark, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VOXA"));
    const int voxa = p.fontMetrics().horizontalAdvance(QStringLiteral("VOXA"));
    p.setPen(skin::Accent);
    p.drawText(mark.adjusted(voxa + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("218K"));
}

// The band of top-bar controls, with its groups and their captions.
void Band(QPainter& p, int language) {
    skin::Panel(p, QRectF(ControlBand).adjusted(0.5, 0.5, -0.5, -0.5), QColor(44, 49, 59), QColor(30, 33, 40),
                skin::Edge, 6);
    // Group wells behind the controls that belong together.
    const QRect wells[] = {{56, 35, 100, 30}, {251, 35, 88, 30}, {414, 35, 88, 30}};
    for (QRect w : wells) {
        w.translate(-ArtX, 0);
        skin::Panel(p, QRectF(w).adjusted(0.5, 0.5, -0.5, -0.5), QColor(24, 27, 33), QColor(32, 36, 44),
                    QColor(20, 22, 27), 5);
    }
    Caption(p, 52, 39, Text(language, "PRESET", "预置"));
    Caption(p, 246, 39, Text(language, "INPUT", "输入源"));
    Caption(p, 410, 39, Text(language, "2ND", "第二"));
    Caption(p, 814, 39, Text(language, "LEVEL", "音量"));
}

void Bay(QPainter& p) {
    skin::Panel(p, QRectF(TileBay).adjusted(0.5, 0.5, -0.5, -0.5), QColor(16, 18, 22), QColor(22, 24, 30),
                QColor(12, 13, 16), 6);
}

// The frame round the page area (the editors cover its inside).
void PageFrame(QPainter& p) {
    const QRectF frame(2 - ArtX + 0.5, 122.5, 1275, 607);
    p.setPen(QPen(skin::Edge, 1));
    p.setBrush(QColor(24, 26, 32));
    p.drawRect(frame);
}

QImage Background(int language) {
    QImage image = skin::Canvas(BackgroundWidth, BackgroundHeight, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, BackgroundHeight);
    ground.setColorAt(0, QColor(34, 38, 46));
    ground.setColorAt(1, QColor(18, 20, 25));
    p.fillRect(image.rect(), ground);
    TitleBar(p);
    Band(p, language);
    Bay(p);
    PageFrame(p);
    return image;
}

// Latin labels in small capitals; Chinese ones a size up, so both read at the same weight.
QFont LabelFont(const QString& label) {
    const bool latin = label.isEmpty() || label.front().unicode() < 0x2E80;
    return MakeFont(QStringLiteral("Arial"), latin ? 10 : 12, 700);
}

enum class Face { Normal, Hover, Pressed, On, OnHover };
// The lamp on a button's left: none, a toggle's (lit while on), or one lit in a state's colour.
enum class Lamp { None, Toggle, Green, Red };

// A button of the top bar: a raised pill with its label and its lamp.
QImage BarButton(int w, int h, const QString& label, Face face, Lamp lamp) {
    QImage image = Transparent(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    const bool on = face == Face::On || face == Face::OnHover;
    switch (face) {
    case Face::Normal: skin::Panel(p, r, QColor(62, 68, 82), QColor(38, 42, 51), skin::Edge, 4); break;
    case Face::Hover: skin::Panel(p, r, QColor(76, 84, 100), QColor(46, 51, 62), skin::Accent, 4); break;
    case Face::Pressed: skin::Panel(p, r, QColor(26, 29, 36), QColor(44, 49, 60), skin::Accent.darker(130), 4); break;
    case Face::On: skin::Panel(p, r, QColor(0, 116, 172), QColor(0, 70, 110), skin::Accent, 4); break;
    case Face::OnHover: skin::Panel(p, r, QColor(0, 138, 204), QColor(0, 86, 134), skin::Accent.lighter(140), 4); break;
    }
    // A highlight along the top edge.
    p.setPen(QPen(QColor(255, 255, 255, face == Face::Pressed ? 8 : 34), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(w - 4, 1.5));

    QRect text = image.rect();
    if (lamp != Lamp::None) {
        const QPointF c(8, h / 2.0);
        const bool lit = lamp != Lamp::Toggle || on;
        const QColor lampColour = lamp == Lamp::Red ? Alarm : Led;
        if (lit) {
            QRadialGradient glow(c, 6);
            glow.setColorAt(0, QColor(lampColour.red(), lampColour.green(), lampColour.blue(), 200));
            glow.setColorAt(1, QColor(lampColour.red(), lampColour.green(), lampColour.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, 6, 6);
        }
        p.setPen(QPen(QColor(10, 12, 14), 1));
        p.setBrush(lit ? lampColour : LedOff);
        p.drawEllipse(c, 2.6, 2.6);
        text.setLeft(13);
    }
    if (face == Face::Pressed) text.translate(0, 1);
    p.setFont(LabelFont(label));
    p.setPen(on ? QColor(255, 255, 255) : skin::Text);
    p.drawText(text, Qt::AlignCenter, label);
    return image;
}

// A popup button: its label and the drop mark.
QImage PopupButton(const QString& label, Face face) {
    constexpr int W = 56, H = 22;
    QImage image = BarButton(W, H, QString(), face, Lamp::None);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(LabelFont(label));
    p.setPen(skin::Text);
    p.drawText(QRect(0, 0, W - 12, H), Qt::AlignCenter, label);
    QPainterPath arrow;
    arrow.moveTo(W - 15, H / 2.0 - 2);
    arrow.lineTo(W - 7, H / 2.0 - 2);
    arrow.lineTo(W - 11, H / 2.0 + 2.5);
    arrow.closeSubpath();
    p.fillPath(arrow, face == Face::Normal ? skin::Muted : skin::Accent);
    return image;
}

// Minimise and close: a glyph on a dark square; close turns red under the pointer.
QImage WindowButton(bool close, bool hover) {
    constexpr int W = 22, H = 18;
    QImage image = Transparent(W, H);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = hover ? (close ? Alarm : QColor(70, 78, 94)) : QColor(34, 38, 46);
    skin::Panel(p, QRectF(0.5, 0.5, W - 1, H - 1), fill.lighter(110), fill, hover ? fill.lighter(130) : skin::Edge, 3);
    p.setPen(QPen(hover ? QColor(255, 255, 255) : skin::Text, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(7, 5), QPointF(15, 13));
        p.drawLine(QPointF(15, 5), QPointF(7, 13));
    } else {
        p.drawLine(QPointF(6.5, 12.5), QPointF(15.5, 12.5));
    }
    return image;
}

void RegisterFaces(const SixIds& ids, int w, int h, Words label, bool toggle) {
    const Face faces[6] = {Face::Normal, Face::Hover, Face::Pressed, Face::On, Face::OnHover, Face::Pressed};
    for (int k = 0; k < 6; ++k) {
        if (ids[std::size_t(k)] == 0) continue;
        // Ids shared between looks keep the look of their first use.
        if (k > 0 && std::find(ids.begin(), ids.begin() + k, ids[std::size_t(k)]) != ids.begin() + k) continue;
        const Face face = !toggle && k >= 3 ? Face::Pressed : faces[k];
        const Lamp lamp = toggle ? Lamp::Toggle : Lamp::None;
        RegisterBitmapPainter(ids[std::size_t(k)], [=] { return BarButton(w, h, label(), face, lamp); });
    }
}

struct BarLabel {
    int control;
    int width;
    bool toggle;
    const char* english;
    const char* simplified;
};
// The visible buttons of the top bar: recall and store a machine preset, reset the output map,
// the L/R link, the output/mix toggle and stereo.
constexpr BarLabel BarLabels[] = {
    {4703, 44, false, "LOAD", "调用"},   {4704, 44, false, "SAVE", "保存"},
    {4702, 56, false, "RESET", "重置"},  {4701, 56, true, "L/R LINK", "左右联调"},
    {2823, 56, true, "MIX", "混音"},     {4700, 56, true, "STEREO", "立体声"},
};

void InstallBarButtons() {
    for (int language = 0; language < 3; ++language) {
        for (const ViewButtonSkin& skin : ViewButtonSkins()) {
            for (const BarLabel& b : BarLabels) {
                if (b.control != skin.control) continue;
                RegisterFaces(skin.ids[language], b.width, 24, {language, b.english, b.simplified}, b.toggle);
            }
        }
        const SixIds preset = PresetPopupSkin(language);
        const SixIds settings = SettingsPopupSkin(language);
        const Words file{language, "FILE", "文件"}, setup{language, "SETUP", "设置"};
        RegisterBitmapPainter(preset[0], [=] { return PopupButton(file(), Face::Normal); });
        RegisterBitmapPainter(preset[1], [=] { return PopupButton(file(), Face::Hover); });
        RegisterBitmapPainter(settings[0], [=] { return PopupButton(setup(), Face::Normal); });
        RegisterBitmapPainter(settings[1], [=] { return PopupButton(setup(), Face::Hover); });

        // The connect button shows the link's state: a green lamp while connected, red while not.
        for (bool connected : {false, true}) {
            const LinkLook look = ConnectionManager::LinkStateButton(language, connected);
            const Words label{language, "LINK", "连接"};
            const Lamp lamp = connected ? Lamp::Green : Lamp::Red;
            RegisterBitmapPainter(look.bitmaps[0], [=] { return BarButton(72, 24, label(), Face::Normal, lamp); });
            RegisterBitmapPainter(look.bitmaps[1], [=] { return BarButton(72, 24, label(), Face::Hover, lamp); });
        }
        RegisterBitmapPainter(ViewBackgroundId(language), [=] { return Background(language); });
    }
    RegisterBitmapPainter(MinimiseNormal, [=] { return WindowButton(false, false); });
    RegisterBitmapPainter(MinimiseHover, [=] { return WindowButton(false, true); });
    RegisterBitmapPainter(CloseNormal, [=] { return WindowButton(true, false); });
    RegisterBitmapPainter(CloseHover, [=] { return WindowButton(true, true); });
}

// The delay-unit panel's inert buttons (form 103) wear the bar's faces: the reset and link
// buttons share their normal and hover pictures with the bar's RESET and L/R LINK, and add the
// pressed and lit faces the bar has no use for; the lock-output toggle has faces of its own.
void InstallDelayPanelButtons() {
    struct Inert {
        SixIds ids;
        int width;
        const char* english;
        const char* simplified;
    };
    const Inert buttons[] = {
        {SixIds{1142, 1143, 1144, 1144, 1145, 1142}, 56, "L/R LINK", "左右联调"},
        {SixIds{1138, 1139, 1140, 1140, 1141, 1138}, 56, "L/R LINK", "左右联调"},
        {SixIds{1157, 1158, 1159, 1162, 1163, 1157}, 100, "LOCK OUTPUT", "锁定输出"},
        {SixIds{1146, 1150, 1156, 1160, 1161, 1146}, 100, "LOCK OUTPUT", "锁定输出"},
    };
    // English first, then the Chinese faces (the panel has one Chinese set for both scripts).
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const Inert& b = buttons[i];
        RegisterFaces(b.ids, b.width, 24, {i % 2 == 0 ? 0 : 1, b.english, b.simplified}, true);
    }
}

}  // namespace

void InstallMainWindowSkin() {
    InstallBarButtons();
    InstallDelayPanelButtons();
}
