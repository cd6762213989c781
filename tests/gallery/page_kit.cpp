/*
 * Prepares the program-wide state a control page draws from, makes a plain coloured widget to
 * parent controls, and lays pictures out as captioned rows on one dark image. Sheet measures every
 * row first, then draws into an image of exactly that size.
 */
#include "gallery/page_kit.h"

#include <QPainter>

#include <algorithm>

#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/gdi.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"

void PrepareControlPage(int language) {
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    // LanguageFlag is set after ResetAll, so the language asked for is what the page ends up with.
    LanguageFlag = language;
}

std::unique_ptr<QWidget> Ground(QSize size, QColor colour) {
    auto w = std::make_unique<QWidget>();
    w->resize(size);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

QImage Sheet(const std::vector<SheetRow>& rows) {
    constexpr int Gap = 8, CaptionWidth = 220;
    // A row is as tall as its tallest picture, and at least 16. For example, one row of two 100x40
    // pictures gives a width of 228 + 108 + 108 = 444 and a height of 8 + 40 + 8 = 56.
    int width = 0, height = Gap;
    for (const SheetRow& r : rows) {
        int w = CaptionWidth + Gap, h = 16;
        for (const QImage& p : r.pictures) {
            w += p.width() + Gap;
            h = std::max(h, p.height());
        }
        width = std::max(width, w);
        height += h + Gap;
    }
    // An empty list of rows still makes a valid 1x8 image.
    QImage out(std::max(width, 1), height, QImage::Format_RGB32);
    out.fill(QColor(30, 33, 40));
    QPainter p(&out);
    p.setFont(MakeFont(QStringLiteral("Arial"), 14));
    int y = Gap;
    for (const SheetRow& r : rows) {
        int h = 16;
        for (const QImage& pic : r.pictures) h = std::max(h, pic.height());
        p.setPen(QColor(222, 226, 234));
        p.drawText(QRect(Gap, y, CaptionWidth - Gap, h), Qt::AlignLeft | Qt::AlignVCenter, r.caption);
        int x = CaptionWidth + Gap;
        for (const QImage& pic : r.pictures) {
            p.drawImage(x, y + (h - pic.height()) / 2, pic);
            x += pic.width() + Gap;
        }
        y += h + Gap;
    }
    return out;
}
