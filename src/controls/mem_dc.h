#pragma once
// An off-screen surface standing in for a painter: draw through it in the target's coordinates,
// and the picture reaches the target in one opaque copy, exactly once (at BlitBack or at the end
// of the surface's life, whichever comes first).
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

class CMemDC {
public:
    // rect: the area covered, in the target's coordinates (empty: the target's clip box, or its
    // whole device). copyBackground: start from what lies under the area (transparent, so the
    // target's own content shows through), else from the background colour (the target's
    // background brush when none is given).
    explicit CMemDC(QPainter& target, const QRect& rect = QRect(), bool copyBackground = false,
                    const QColor& background = QColor());
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    void BlitBack();
    QPainter* operator->() { return &painter_; }
    QPainter& Painter() { return painter_; }
    const QRect& Rect() const { return rect_; }
    bool IsCopied() const { return copied_; }

private:
    QPainter& target_;
    QRect rect_;
    QImage image_;
    QPainter painter_;
    bool copied_ = false;
};

// The progress bar's surface: the same behaviour over the target's clip box.
class CMyMemDC : public CMemDC {
public:
    explicit CMyMemDC(QPainter& target, const QColor& background = QColor())
        : CMemDC(target, QRect(), false, background) {}
};
