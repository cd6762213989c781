// The input side's art: the advanced input settings (backgrounds with their captions, the
// noise-gate switch) and the input equaliser page (backgrounds, layout, source, option and
// second-source buttons, the page buttons' disabled looks (the source picture is the output
// editor's source mark) and the band
// sliders of both equaliser modes).
#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/gui/resources.h"
#include "resources/input_template.h"
#include "resources/skin_paint.h"

namespace {
using namespace input_layout;
using skin::Look;
using skin::TextButton;

// Language 0 picks the English text and 1 the first Chinese one. Any other value, including 2 or
// an out-of-range number, falls to the last. All three go through fromUtf8.
QString Pick(int language, const char* en, const char* sc, const char* tc)
{
    return QString::fromUtf8(language == 0 ? en : language == 1 ? sc : tc);
}

// Moves every edge half a pixel inward: QRect(0, 0, 10, 10) becomes QRectF(0.5, 0.5, 9, 9), so an
// outline drawn along it stays inside the integer rect.
QRectF Inset(const QRect& r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

// ---- advanced input settings

QImage NoiseBackground(int language)
{
    QImage image = skin::Canvas(247, 139, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(6.5, 24.5, 234, 106), QColor(40, 44, 53), QColor(26, 28, 34), skin::Edge, 6);
    skin::Label(p, QRect(0, 2, 247, 20), Pick(language, "INPUT", "输入", "輸入"), skin::Accent, 13);
    skin::Label(p, QRect(14, 38, 112, 24), Pick(language, "Attenuation", "衰减", "衰減"), skin::Text, 13);
    skin::Label(p, QRect(14, 84, 112, 21), Pick(language, "Noise gate", "噪声门", "噪聲門"), skin::Text, 13);
    // The dark box covers the same rows, 38 to 62, as the Attenuation caption and starts to its
    // right at x 132.
    p.fillRect(QRect(132, 38, 96, 24), QColor(22, 24, 30));
    return image;
}

QImage GateSwitch(bool on)
{
    QImage image = skin::Canvas(63, 21, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor track = on ? QColor(0, 130, 200) : QColor(60, 64, 74);
    skin::Panel(p, QRectF(0.5, 0.5, 62, 20), track.lighter(115), track.darker(115), skin::Edge, 10);
    p.setBrush(QColor(226, 230, 238));
    p.setPen(Qt::NoPen);
    // The 15-pixel knob sits 3 pixels from the left edge when off. When on it sits at x 44 and
    // ends at 59 of 63. The caption goes in the free space on the side opposite the knob.
    p.drawEllipse(QRectF(on ? 44 : 3, 3, 15, 15));
    skin::Label(p, on ? QRect(4, 0, 38, 21) : QRect(20, 0, 40, 21), on ? QStringLiteral("ON") : QStringLiteral("OFF"),
                skin::Text, 11);
    return image;
}

// ---- input equaliser page

QImage PageBackground(int language)
{
    QImage image = skin::Canvas(Width, Height, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top(36, 40, 49), bottom(24, 26, 32);
    // The graph frame is widened by 2 pixels on every side before the half-pixel inset, so it
    // surrounds the graph area instead of overlapping it.
    skin::Panel(p, Inset(GraphArea.adjusted(-2, -2, 2, 2)), top, bottom, skin::Edge, 6);
    skin::Panel(p, Inset(TopBlock), top, bottom, skin::Edge, 6);
    skin::Panel(p, Inset(BandArea), top, bottom, skin::Edge, 6);
    // Headings and texts are parallel arrays read with the same index. The loop runs over the
    // headings' size, so both arrays must keep the same length.
    const QRect headings[] = {{712, 12, 248, 16}, {976, 12, 120, 16}, {1110, 12, 150, 16}, {712, 58, 548, 16},
                              {712, 104, 164, 16}};
    const QString texts[] = {Pick(language, "SOURCE LAYOUT", "输入布局", "輸入佈局"),
                             Pick(language, "SOURCE", "当前输入", "當前輸入"),
                             Pick(language, "SECOND SOURCE", "第二输入", "第二輸入"),
                             Pick(language, "INPUT SOURCE", "输入源", "輸入源"),
                             Pick(language, "OUTPUT WAYS", "输出方式", "輸出方式")};
    for (std::size_t i = 0; i < std::size(headings); ++i) skin::Label(p, headings[i], texts[i], skin::Muted, 11);
    // The band rows, the column dividers and the 0 dB line.
    for (int top : {FreqTop, QTop, GainTop})
        p.fillRect(QRect(ColumnLeft - 1, top, ColumnPitch * ShownBands, EditHeight), QColor(30, 33, 41));
    // Dividers start at i = 1, so none is drawn before the first column. Each sits one pixel left
    // of its column and runs from the label row to 16 pixels below the top of the bypass row.
    p.setPen(QPen(QColor(44, 49, 60), 1));
    for (int i = 1; i < ShownBands; ++i) p.drawLine(ColumnX(i) - 1, LabelTop, ColumnX(i) - 1, BypassTop + 16);
    // The 0 dB line lies at the vertical middle of the slider area. It runs from the first
    // column's left edge to the last shown column's right edge as a faint dashed accent line.
    const int zero = SliderTop + SliderHeight / 2;
    p.setPen(QPen(QColor(0, 170, 246, 60), 1, Qt::DashLine));
    p.drawLine(ColumnLeft, zero, ColumnX(ShownBands - 1) + ColumnWidth, zero);
    // The ground under the input-source panel.
    skin::Panel(p, QRectF(PanelPlace.x() - 4.5, PanelPlace.y() - 4.5, 869, 184), top, bottom, skin::Edge, 8);
    return image;
}

// Normal, hover and pressed (the checked look) of a text button, registered at three ids.
void Faces(int normal, int hover, int pressed, QSize size, const QString& text)
{
    RegisterBitmapPainter(normal, [=] { return TextButton(size.width(), size.height(), text, Look::Normal); });
    RegisterBitmapPainter(hover, [=] { return TextButton(size.width(), size.height(), text, Look::Hover); });
    RegisterBitmapPainter(pressed, [=] { return TextButton(size.width(), size.height(), text, Look::Checked); });
}

// The source arrays name the seven panel sources, and the choice arrays replace the last entry
// with OFF for the second source. The loops index them up to SourceButtons and 7, so those counts
// must not exceed seven.
const char* const SourceEn[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "LowLevel.Aux4"};
const char* const SourceCn[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "低电平.Aux4"};
const char* const ChoiceEn[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
const char* const ChoiceCn[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};

void InstallPageButtons()
{
    // Every layout button takes the size of the first layout rect, so all three are drawn at the
    // same size.
    const QSize layoutSize = LayoutRect(0).size();
    const char* layouts[3] = {"2 CH", "4CH 2CH", "6 CH"};
    for (int k = 0; k < 3; ++k) {
        // Layout k uses three consecutive ids, 679 + 3k to 681 + 3k, plus a second identical set
        // from 4420 + 3k. For example, k = 2 gives 685 to 687 and 4426 to 4428.
        Faces(679 + 3 * k, 680 + 3 * k, 681 + 3 * k, layoutSize, QString::fromLatin1(layouts[k]));
        Faces(4420 + 3 * k, 4421 + 3 * k, 4422 + 3 * k, layoutSize, QString::fromLatin1(layouts[k]));
    }
    const char* ways[2] = {"1-Way", "2-Way"};
    for (int k = 0; k < 2; ++k) {
        // Both way buttons share the upper option size, and the id sets from 3150 and from 3140
        // get identical art.
        Faces(3150 + 3 * k, 3151 + 3 * k, 3152 + 3 * k, UpperOptionRect.size(), QString::fromLatin1(ways[k]));
        Faces(3140 + 3 * k, 3141 + 3 * k, 3142 + 3 * k, UpperOptionRect.size(), QString::fromLatin1(ways[k]));
    }
    const QSize sourceSize = SourceRect(0).size();
    for (int i = 0; i < SourceButtons; ++i) {
        const QString en = QString::fromUtf8(SourceEn[i]), cn = QString::fromUtf8(SourceCn[i]);
        // English looks use 8100, 8110 and 8120 plus the index, and Chinese looks use 8130, 8140
        // and 8150. Index 3 gives the English ids 8103, 8113 and 8123.
        Faces(8100 + i, 8110 + i, 8120 + i, sourceSize, en);
        Faces(8130 + i, 8140 + i, 8150 + i, sourceSize, cn);
        // The locked page's checked look.
        RegisterBitmapPainter(8210 + i, [=] { return TextButton(sourceSize.width(), sourceSize.height(), en, Look::Disabled); });
        RegisterBitmapPainter(8200 + i, [=] { return TextButton(sourceSize.width(), sourceSize.height(), cn, Look::Disabled); });
    }
    const QSize second = SecondSourceRect.size();
    // The second-source button's plain faces carry no text. The captioned choices that follow are
    // drawn at the same size with the extra argument 16.
    RegisterBitmapPainter(722, [=] { return TextButton(second.width(), second.height(), QString(), Look::Normal); });
    RegisterBitmapPainter(723, [=] { return TextButton(second.width(), second.height(), QString(), Look::Hover); });
    for (int c = 0; c < 7; ++c) {
        const QString en = QString::fromUtf8(ChoiceEn[c]), cn = QString::fromUtf8(ChoiceCn[c]);
        // Choice c gets English ids at 3120 + c and 3130 + c and Chinese ids at 3100 + c and 3110
        // + c, normal first and then hover.
        RegisterBitmapPainter(3120 + c, [=] { return TextButton(second.width(), second.height(), en, Look::Normal, 16); });
        RegisterBitmapPainter(3130 + c, [=] { return TextButton(second.width(), second.height(), en, Look::Hover, 16); });
        RegisterBitmapPainter(3100 + c, [=] { return TextButton(second.width(), second.height(), cn, Look::Normal, 16); });
        RegisterBitmapPainter(3110 + c, [=] { return TextButton(second.width(), second.height(), cn, Look::Hover, 16); });
    }
    // The disabled looks of the page buttons (the normal looks are the output editor's).
    struct Disabled {
        int id;
        const char* text;
    };
    // Each id gets a 96 by 24 text button in the disabled look. 7022 and 7023 share one caption,
    // as do 7012 and 7013.
    for (const Disabled& d : {Disabled{7020, "ALL BYPASS"}, Disabled{7021, "RESTORE"}, Disabled{7010, "全部直通"},
                              Disabled{7011, "恢复均衡"}, Disabled{7022, "RESET EQ"}, Disabled{7023, "RESET EQ"},
                              Disabled{7012, "重置均衡"}, Disabled{7013, "重置均衡"}, Disabled{749, "P.EQ"},
                              Disabled{751, "G.EQ"}, Disabled{753, "参量均衡"}, Disabled{755, "图示均衡"}})
        RegisterBitmapPainter(d.id, [=] { return TextButton(96, 24, QString::fromUtf8(d.text), Look::Disabled); });
}

}  // namespace

void InstallInputSkin()
{
    // Language 0 maps to 1191, 1 to 1190 and 2 to 1361, following Pick's order.
    RegisterBitmapPainter(1191, [=] { return NoiseBackground(0); });
    RegisterBitmapPainter(1190, [=] { return NoiseBackground(1); });
    RegisterBitmapPainter(1361, [=] { return NoiseBackground(2); });
    RegisterBitmapPainter(1339, [=] { return GateSwitch(false); });
    RegisterBitmapPainter(1340, [=] { return GateSwitch(true); });

    // Only languages 0 and 1 get a page background here.
    RegisterBitmapPainter(383, [=] { return PageBackground(0); });
    RegisterBitmapPainter(389, [=] { return PageBackground(1); });
    InstallPageButtons();
    // The band sliders share the output editor's tracks and thumbs in both equaliser modes.
    for (int id = 620; id <= 625; ++id) RegisterBitmapPainter(id, [=] { return LoadBitmapResource(615); });
    RegisterBitmapPainter(626, [=] { return LoadBitmapResource(611); });
    RegisterBitmapPainter(627, [=] { return LoadBitmapResource(613); });
    RegisterBitmapPainter(628, [=] { return LoadBitmapResource(612); });
}
