/*
 * Draws the gradient bar first, then writes its whole percentage over it as centered black text.
 */
#include "link/ui/percent_progress.h"

#include <QPainter>

#include <algorithm>

int PercentProgress::Percent() const
{
    // The span and offset are computed in long long so they cannot overflow int. Example: range
    // 0..200 at position 50 gives 50*100/200 = 25.
    const long long span = static_cast<long long>(GetRangeUpper()) - GetRangeLower();
    if (span <= 0) return 0;
    const long long done = std::clamp<long long>(static_cast<long long>(GetPos()) - GetRangeLower(), 0, span);
    return static_cast<int>(done * 100 / span);
}

void PercentProgress::paintEvent(QPaintEvent* event)
{
    CGradientProgressCtrl::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(Percent()));
}
