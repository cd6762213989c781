/*
 * Paints in code every bitmap the preset dialogs load by id: the locked-data picture per language,
 * the memory dialog's store and recall backgrounds per language, and the close and memory button
 * states. InstallPresetSkin registers one painter lambda per id, and LoadBitmapResource later
 * produces the image for an id. The locked picture's texts come from LockedPictureText.
 */
#include "presets/ui/preset_skin.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "presets/ui/locked_picture_text.h"
#include "resources/skin_paint.h"

namespace {

using namespace PresetSkinId;

// A dimmed impression of the output editor: band sliders, a response curve, a few panels.
void DimmedEditor(QPainter& p, int w, int h)
{
    p.fillRect(0, 0, w, h, QColor(24, 26, 32));
    p.setPen(QColor(44, 48, 58));
    for (int x = 40; x < w; x += 40) p.drawLine(x, 20, x, 250);
    for (int y = 20; y <= 250; y += 46) p.drawLine(20, y, w - 20, y);
    QPainterPath curve;
    curve.moveTo(20, 150);
    // The curve's y stays between 98 and 182: 140, plus or minus 30 and 12 from the two sine
    // terms.
    for (int x = 20; x < w - 20; x += 8) curve.lineTo(x, 140 + 30 * std::sin(x / 90.0) + 12 * std::sin(x / 23.0));
    p.setPen(QPen(QColor(40, 80, 100), 2));
    p.drawPath(curve);
    // The 31 sliders are 39 apart from x 30, so the last sits at 1200, inside the 1280 width; each
    // knob's height is 380 + (i*37)%90, so i = 3 gives 401.
    for (int i = 0; i < 31; ++i) {
        const int x = 30 + i * 39;
        p.fillRect(x, 300, 6, 220, QColor(38, 41, 50));
        p.fillRect(x - 6, 380 + (i * 37) % 90, 18, 10, QColor(60, 64, 74));
    }
    p.fillRect(0, 540, w, h - 540, QColor(30, 33, 40));
}

void Padlock(QPainter& p, const QPointF& centre, qreal size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(214, 38, 38);
    QPainterPath shackle;
    shackle.addEllipse(QRectF(centre.x() - size * 0.32, centre.y() - size * 0.62, size * 0.64, size * 0.7));
    p.setPen(QPen(red, size * 0.1));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half of the shackle.
    p.drawArc(QRectF(centre.x() - size * 0.3, centre.y() - size * 0.6, size * 0.6, size * 0.66), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRoundedRect(QRectF(centre.x() - size * 0.45, centre.y() - size * 0.28, size * 0.9, size * 0.72), 6, 6);
    p.setBrush(QColor(60, 10, 10));
    p.drawEllipse(QPointF(centre.x(), centre.y() + size * 0.05), size * 0.08, size * 0.08);
    p.drawRect(QRectF(centre.x() - size * 0.03, centre.y() + size * 0.08, size * 0.06, size * 0.18));
}

// The editor impression is dimmed, and a centred 520 x 260 panel carries the padlock and the three
// text lines in the given language.
QImage LockedPicture(int language)
{
    constexpr int W = 1280, H = 607;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    DimmedEditor(p, W, H);
    // An alpha of 110 out of 255 darkens the whole editor.
    p.fillRect(image.rect(), QColor(0, 0, 0, 110));
    const QRectF box(W / 2.0 - 260, H / 2.0 - 130, 520, 260);
    skin::Panel(p, box, QColor(46, 50, 60), QColor(28, 30, 37), QColor(214, 38, 38), 10);
    Padlock(p, QPointF(W / 2.0, H / 2.0 - 40), 90);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QStringList lines = LockedPictureText(language);
    // The box is centred, so left is 640 - 260 = 380 and top is 303.5 - 130 = 173.5, which int
    // truncates to 173.
    const int left = int(box.left()), top = int(box.top()), width = int(box.width());
    skin::Label(p, QRect(left, top + 156, width, 40), lines[0], QColor(236, 238, 242), 28);
    skin::Label(p, QRect(left, top + 198, width, 24), lines[1], QColor(170, 176, 188), 16, 400);
    skin::Label(p, QRect(left, top + 222, width, 24), lines[2], QColor(170, 176, 188), 16, 400);
    return image;
}

// The 460 x 270 size matches the memory dialog's pixel size. Language 0 is English, 1 Simplified,
// and any other value Traditional, in the same order as BackgroundId.
QImage MemoryBackground(bool store, int language)
{
    constexpr int W = 460, H = 270;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), skin::Base);
    p.fillRect(QRect(0, 0, W, 30), skin::Raised);
    p.fillRect(QRect(0, 30, W, 1), skin::Accent);
    QString title, hint;
    if (language == 0) {
        title = store ? QStringLiteral("Store memory") : QStringLiteral("Call memory");
        hint = store ? QStringLiteral("Left click stores the memory data, right click deletes it.")
                     : QStringLiteral("Left click recalls the memory data, right click deletes it.");
    } else if (language == 1) {
        title = store ? QStringLiteral("存储场景") : QStringLiteral("调用场景");
        hint = store ? QStringLiteral("左键单击存储场景数据，右键单击删除。") : QStringLiteral("左键单击调用场景数据，右键单击删除。");
    } else {
        title = store ? QStringLiteral("存儲場景") : QStringLiteral("調用場景");
        hint = store ? QStringLiteral("左鍵單擊存儲場景數據，右鍵單擊刪除。") : QStringLiteral("左鍵單擊調用場景數據，右鍵單擊刪除。");
    }
    skin::Label(p, QRect(12, 0, 300, 30), title, skin::Text, 16);
    // The information icon and the hint.
    p.setPen(Qt::NoPen);
    p.setBrush(skin::Accent);
    p.drawEllipse(QPointF(30, 60), 11, 11);
    skin::Label(p, QRect(19, 48, 22, 24), QStringLiteral("i"), QColor(255, 255, 255), 16);
    p.setPen(skin::Muted);
    p.setFont(MakeFont(QStringLiteral("Arial"), 14));
    p.drawText(QRect(50, 48, W - 60, 24), Qt::AlignVCenter | Qt::AlignLeft, hint);
    return image;
}

QImage CloseButton(int state)
{
    constexpr int W = 26, H = 18;
    // State 0 is the normal look, 1 the red hover and 2 the darker pressed red.
    QImage image = skin::Canvas(W, H, state == 0 ? skin::Raised : (state == 1 ? QColor(200, 60, 60) : QColor(150, 40, 40)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(skin::Text, 2));
    p.drawLine(QPointF(9, 5), QPointF(17, 13));
    p.drawLine(QPointF(17, 5), QPointF(9, 13));
    return image;
}

QImage MemoryButton(int state)
{
    constexpr int W = 120, H = 44;
    QImage image = skin::Canvas(W, H, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // State 2 (checked) uses a darkened accent; the hover and checked states both take the accent
    // edge.
    const QColor top = state == 2 ? skin::Accent.darker(130) : (state == 1 ? skin::Raised.lighter(130) : skin::Raised);
    const QColor edge = state == 0 ? skin::Edge : skin::Accent;
    skin::Panel(p, QRectF(0.5, 0.5, W - 1, H - 1), top, skin::Base, edge, 6);
    return image;
}

}  // namespace

void InstallPresetSkin()
{
    // Once per store: after ClearResources (tests) it registers everything again.
    if (HasBitmapResource(LockedEnglish)) return;
    // The Chinese locked picture uses language 1, the Simplified texts.
    RegisterBitmapPainter(LockedChinese, [=] { return LockedPicture(1); });
    RegisterBitmapPainter(LockedEnglish, [=] { return LockedPicture(0); });
    RegisterBitmapPainter(LockedTraditional, [=] { return LockedPicture(2); });
    RegisterBitmapPainter(RecallEnglish, [=] { return MemoryBackground(false, 0); });
    RegisterBitmapPainter(StoreEnglish, [=] { return MemoryBackground(true, 0); });
    RegisterBitmapPainter(RecallChinese, [=] { return MemoryBackground(false, 1); });
    RegisterBitmapPainter(StoreChinese, [=] { return MemoryBackground(true, 1); });
    RegisterBitmapPainter(RecallTraditional, [=] { return MemoryBackground(false, 2); });
    RegisterBitmapPainter(StoreTraditional, [=] { return MemoryBackground(true, 2); });
    RegisterBitmapPainter(CloseNormal, [=] { return CloseButton(0); });
    RegisterBitmapPainter(CloseHover, [=] { return CloseButton(1); });
    RegisterBitmapPainter(ClosePressed, [=] { return CloseButton(2); });
    RegisterBitmapPainter(MemoryNormal, [=] { return MemoryButton(0); });
    RegisterBitmapPainter(MemoryHover, [=] { return MemoryButton(1); });
    RegisterBitmapPainter(MemoryChecked, [=] { return MemoryButton(2); });
}
