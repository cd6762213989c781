/*
 * Double-buffers painting. The constructor settles the area, fills an image of its size and opens
 * a painter on it shifted to target coordinates. BlitBack, run by hand or by the destructor, ends
 * that painter and draws the image once onto the target.
 */
#include "controls/mem_dc.h"

#include <QPaintDevice>

CMemDC::CMemDC(QPainter& target, const QRect& rect, bool copyBackground, const QColor& background)
    : target_(target), rect_(rect) {
    if (rect_.isEmpty()) {
        if (target.hasClipping()) rect_ = target.clipBoundingRect().toAlignedRect();
        else if (target.device()) rect_ = QRect(0, 0, target.device()->width(), target.device()->height());
    }
    // At least 1×1, so the image is never null and the painter can begin even when no area was
    // found.
    image_ = QImage(rect_.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QColor fill = copyBackground ? QColor(0, 0, 0, 0)
                                 : (background.isValid() ? background : target.background().color());
    image_.fill(fill);
    painter_.begin(&image_);
    painter_.translate(-rect_.topLeft());
}

CMemDC::~CMemDC() { BlitBack(); }

void CMemDC::BlitBack() {
    if (copied_) return;
    copied_ = true;
    // The painter is ended before the image is drawn, so every stroke is in it.
    if (painter_.isActive()) painter_.end();
    if (!rect_.isEmpty()) target_.drawImage(rect_.topLeft(), image_);
}
