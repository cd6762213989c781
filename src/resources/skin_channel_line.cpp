// The channel-line panel: its background and the twelve CH buttons, whose checked look takes the
// colour of the channel's curve in the response graph.
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "controls/channel_line_panel.h"
#include "model/curve_colours.h"
#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"

namespace {
constexpr int ButtonWidth = 32, ButtonHeight = 22;

QColor CurveColour(int channel) {
    const std::uint32_t argb = OutputCurveColours[std::size_t(channel)];
    return QColor(int(ArgbRed(argb)), int(ArgbGreen(argb)), int(ArgbBlue(argb)));
}

QImage Button(int channel, int state) {
    QImage image = skin::Canvas(ButtonWidth, ButtonHeight, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = CurveColour(channel);
    const QRectF r(0.5, 0.5, ButtonWidth - 1, ButtonHeight - 1);
    QColor textColour = skin::Text;
    switch (state) {
    case 0: skin::Panel(p, r, skin::Raised, skin::Base, skin::Edge, 4); break;
    case 1: skin::Panel(p, r, skin::Raised.lighter(130), skin::Raised, colour, 4); break;
    default:
        skin::Panel(p, r, colour.lighter(115), colour.darker(130), colour.lighter(150), 4);
        textColour = colour.lightness() > 150 ? QColor(20, 22, 28) : QColor(255, 255, 255);
        break;
    }
    // A small colour tab on the left ties the button to its curve even when unchecked.
    if (state != 2 && channel < 9) p.fillRect(QRectF(3, 5, 2, ButtonHeight - 10), colour);
    // Two-digit channels use the full width and a smaller face so the label fits.
    const bool wide = channel >= 9;
    skin::Label(p, wide ? QRect(0, 0, ButtonWidth, ButtonHeight) : QRect(4, 0, ButtonWidth - 4, ButtonHeight),
                QStringLiteral("CH%1").arg(channel + 1), textColour, wide ? 11 : 12, 700);
    return image;
}

QImage Background() {
    QImage image = skin::Canvas(40, 360, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, 39, 319), QColor(38, 42, 51), QColor(26, 28, 34), skin::Edge, 5);
    return image;
}
}  // namespace

// The ids come from the panel's own button table, so the art and the panel cannot disagree.
ChannelButtonIds ChannelLineButtonIds(int channel) {
    const auto& entry = CChangnal_Line::ButtonTable[std::size_t(std::clamp(channel, 0, CChangnal_Line::ChannelCount - 1))];
    return {int(entry.normal), int(entry.hover), int(entry.checked)};
}

void InstallChannelLineSkin() {
    RegisterBitmapPainter(SkinId::ChannelLineBackground, [=] { return Background(); });
    for (int c = 0; c < CChangnal_Line::ChannelCount; ++c) {
        const ChannelButtonIds ids = ChannelLineButtonIds(c);
        RegisterBitmapPainter(ids.normal, [=] { return Button(c, 0); });
        RegisterBitmapPainter(ids.hover, [=] { return Button(c, 1); });
        RegisterBitmapPainter(ids.checked, [=] { return Button(c, 2); });
    }
}
