/*
 * Draws and measures text by TextFlag bits, picks fonts by cell height, turns a key colour into
 * transparency or a window shape, and keeps a reusable off-screen image. DrawText gets its Qt
 * flags from TextFlagsToQt and its shown text from StripMnemonic; MakeFont maps face names through
 * FontFaceFor before caching. An OffscreenSurface is drawn between Begin and End, and both Begin
 * and BlitTo end any painting under way first.
 */
#include "platform/gui/gdi.h"

#include <QFontMetrics>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <mutex>

int TextFlagsToQt(unsigned flags) {
    int qt = 0;
    // Center is tested before Right, so Center|Right draws centred.
    if (flags & TextFlag::Center) qt |= Qt::AlignHCenter;
    else if (flags & TextFlag::Right) qt |= Qt::AlignRight;
    else qt |= Qt::AlignLeft;
    // Vertical placement only applies to a single line, as in the classic call.
    if (flags & TextFlag::SingleLine) {
        qt |= Qt::TextSingleLine;
        if (flags & TextFlag::VCenter) qt |= Qt::AlignVCenter;
        else if (flags & TextFlag::Bottom) qt |= Qt::AlignBottom;
        else qt |= Qt::AlignTop;
    } else {
        qt |= Qt::AlignTop;
        if (flags & TextFlag::WordBreak) qt |= Qt::TextWordWrap;
    }
    if (flags & TextFlag::NoClip) qt |= Qt::TextDontClip;
    // Qt then hides each '&' and underlines the character after it.
    if (!(flags & TextFlag::NoPrefix)) qt |= Qt::TextShowMnemonic;
    return qt;
}

QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows x underlined, "&&" shows one '&'; a trailing '&' shows nothing.
        if (text[i] == u'&') {
            if (++i < text.size()) out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

QRect DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned flags) {
    int qt = TextFlagsToQt(flags);
    QString shown = text;
    const QFontMetrics fm(painter.font());
    // Width is measured on the text as shown, so mnemonic '&'s are stripped first. Elided text is
    // already plain, so the mnemonic flag is dropped: otherwise a '&' that came from "&&" would be
    // read as a marker again.
    if ((flags & TextFlag::EndEllipsis) && (flags & TextFlag::SingleLine)) {
        QString plain = (flags & TextFlag::NoPrefix) ? text : StripMnemonic(text);
        if (fm.horizontalAdvance(plain) > rect.width()) {
            shown = fm.elidedText(plain, Qt::ElideRight, std::max(0, rect.width()));
            qt &= ~int(Qt::TextShowMnemonic);
        }
    }
    if (flags & TextFlag::CalcRect) {
        if (flags & TextFlag::SingleLine) {
            // A single line is as wide as its glyphs and one font line high; the given width plays
            // no part.
            QString plain = (qt & Qt::TextShowMnemonic) ? StripMnemonic(shown) : shown;
            return QRect(rect.topLeft(), QSize(fm.horizontalAdvance(plain), fm.height()));
        }
        // Without WordBreak, a box 1<<20 wide keeps every line whole; with it, the width is at
        // least 1. Vertical alignment is masked off because only the size is wanted.
        const int wrapWidth = (flags & TextFlag::WordBreak) ? std::max(1, rect.width()) : 1 << 20;
        QRect measured = fm.boundingRect(QRect(rect.left(), rect.top(), wrapWidth, 1 << 20),
                                         qt & ~int(Qt::AlignVertical_Mask), shown);
        int width = (flags & TextFlag::WordBreak) ? rect.width() : measured.width();
        return QRect(rect.topLeft(), QSize(width, measured.height()));
    }
    QRect bounds;
    painter.drawText(rect, qt, shown, &bounds);
    return bounds;
}

QString FontFaceFor(const QString& face) {
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("system"), QStringLiteral("Liberation Sans")},
        {QString(), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms shell dlg"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("microsoft verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    // The lookup ignores case and surrounding spaces, and an empty face maps to the sans face. An
    // unknown face comes back as given, untrimmed.
    auto it = map.find(face.trimmed().toLower());
    return it != map.end() ? *it : face;
}

QFont MakeFont(const QString& face, int cellHeight, int weight, bool italic) {
    struct Key {
        QString face;
        int height, weight;
        bool italic;
        bool operator==(const Key&) const = default;
    };
    static std::mutex mutex;
    // Fonts are found by a linear scan over all four arguments under the mutex; entries are never
    // removed.
    static std::vector<std::pair<Key, QFont>> cache;
    std::lock_guard lock(mutex);
    const Key key{face, cellHeight, weight, italic};
    for (const auto& [k, f] : cache)
        if (k == key) return f;

    QFont font;
    // Chinese texts fall back to a CJK face with the same line height.
    font.setFamilies({FontFaceFor(face), QStringLiteral("WenQuanYi Micro Hei")});
    // The weight scales match; heavier than 900 (some dialogs ask for 1200) is the heaviest face.
    font.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 100, 900)));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (cellHeight < 0) {
        font.setPixelSize(-cellHeight);
    } else if (cellHeight > 0) {
        // The largest em size whose line height fits the cell (Arial-like faces: about 0.9).
        int best = std::max(1, int(std::lround(cellHeight * 0.895)));
        // Tries sizes from a guess plus 3 downward. For cellHeight 20 the guess is lround(17.9) =
        // 18, so 21, 20, 19… are tried until the line height is 20 or less. If no size fits, the
        // guess stays. A cellHeight of 0 leaves Qt's default size.
        for (int px = best + 3; px >= 1; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font).height() <= cellHeight) {
                best = px;
                break;
            }
        }
        font.setPixelSize(best);
    }
    cache.emplace_back(key, font);
    return font;
}

QRgb ColorKeyOf(const QImage& image) {
    return image.isNull() ? qRgb(0, 0, 0) : image.pixel(0, 0);
}

QImage ApplyColorKey(const QImage& image, QRgb key) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored when matching; a matched pixel becomes 0, transparent black, before
    // premultiplying.
    const QRgb keyRgb = key & 0x00FFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == keyRgb) line[x] = 0;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRegion OpaqueRegion(const QImage& image, QRgb key) {
    QRegion region;
    if (image.isNull()) return region;
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const QRgb keyRgb = key & 0x00FFFFFF;
    for (int y = 0; y < src.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        int x = 0;
        // Each row adds its runs of non-key pixels as one-pixel-high rectangles. For the row K A A
        // K A, that gives x 1–2 and x 4.
        while (x < src.width()) {
            while (x < src.width() && (line[x] & 0x00FFFFFF) == keyRgb) ++x;
            const int start = x;
            while (x < src.width() && (line[x] & 0x00FFFFFF) != keyRgb) ++x;
            if (x > start) region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void SetWindowRegion(QWidget* window, const QRegion& region) {
    if (!window) return;
    if (region.isEmpty()) window->clearMask();
    else window->setMask(region);
}

QPainter& OffscreenSurface::Begin(const QSize& size, const QColor& fill) {
    End();
    // A zero size becomes 1×1. The image only grows, per axis: an old 100×50 buffer asked for
    // 80×60 becomes 100×60.
    size_ = size.expandedTo(QSize(1, 1));
    if (image_.width() < size_.width() || image_.height() < size_.height())
        image_ = QImage(size_.expandedTo(image_.size()), QImage::Format_ARGB32_Premultiplied);
    painter_.begin(&image_);
    // Source mode makes the fill replace the old pixels, alpha included, rather than blend over
    // them. Callers then get SourceOver, clipped to the used area.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRect(QPoint(), size_), fill);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setClipRect(QRect(QPoint(), size_));
    return painter_;
}

void OffscreenSurface::End() {
    if (painter_.isActive()) painter_.end();
}

void OffscreenSurface::BlitTo(QPainter& target, const QPoint& pos) {
    End();
    // Only the used area is copied, not the larger buffer.
    if (!image_.isNull()) target.drawImage(pos, image_, QRect(QPoint(), size_));
}
