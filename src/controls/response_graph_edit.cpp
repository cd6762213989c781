// Mouse editing of the response graph: which handle the pointer is over, which band routine a
// drag runs, and the throttled notifications to the owner.
#include <QFocusEvent>
#include <cmath>
#include <QMouseEvent>
#include <QWheelEvent>

#include "controls/response_graph.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/ktv_eq.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/messages.h"

namespace {

GraphPoint ToGraphPoint(const QPointF& p) { return GraphPoint{int(std::floor(p.x())), int(std::floor(p.y()))}; }

bool IsCrossover(const CFilter* band) {
    const int kind = band->GetKind();
    return kind == FilterHighPass || kind == FilterLowPass;
}

}  // namespace

bool CFStatic::PlotUsable() const { return m_plot.Width() >= 3 && m_plot.Height() >= 1; }

CFilter* CFStatic::PartnerOf(const CFilter* band) const {
    CFilter* high = nullptr;
    CFilter* low = nullptr;
    switch (m_mode) {
    case ModeMusic:
        if (m_currentMusic) high = m_currentMusic->GetHighPass(), low = m_currentMusic->GetLowPass();
        break;
    case ModeOutput:
        if (m_currentOutput) high = m_currentOutput->GetHighPass(), low = m_currentOutput->GetLowPass();
        break;
    case ModeEffect:
        if (m_effect) high = m_effect->GetHighPass(), low = m_effect->GetLowPass();
        break;
    case ModeMic:
        if (m_currentMic) high = m_currentMic->GetHighPass(), low = m_currentMic->GetLowPass();
        break;
    default:
        break;
    }
    return band->GetKind() == FilterHighPass ? low : high;
}

void CFStatic::DragStep(int result) {
    m_dragResult = result;
    if (result != 0) {
        m_changed = true;
        Redraw(-1);
    }
}

void CFStatic::CrossoverStep(CFilter* band, GraphPoint p) {
    const CFilter* partner = PartnerOf(band);
    const int partnerFreq = partner ? partner->GetFreq() : (band->GetKind() == FilterHighPass ? 20000 : 20);
    const bool inside = band->GetHandleRect().Contains(p);
    if (!inside && !band->HandleGrabbed) {
        m_currentBand = nullptr;
        m_handleHit = false;
        return;
    }
    if (!inside) {
        // The picture is redrawn whether or not the cutoff moved; once is enough.
        const int r = band->DragCutoff(p, partnerFreq);
        m_dragResult = r;
        Redraw(-1);
        if (r != 0) m_changed = true;
        m_handleHit = true;
        return;
    }
    if (band->HandleGrabbed) {
        const int r = band->DragCutoff(p, partnerFreq);
        m_dragResult = r;
        if (r != 0) {
            Redraw(-1);
            m_changed = true;
        }
    }
    m_handleHit = true;
}

void CFStatic::TrackPointer(GraphPoint p) {
    if (!m_bandSet || !PlotUsable()) return;
    const int n = std::min(m_mode == ModeMusic ? 15 : m_bandSet->GetCount(), m_bandSet->GetCount());
    CFilter* b = m_currentBand;
    bool scan = b == nullptr;
    if (b && IsCrossover(b)) {
        CrossoverStep(b, p);
        return;
    }
    if (b) {
        const bool inHandle = b->GetHandleRect().Contains(p);
        if (!inHandle && b->HandleGrabbed) {
            // The picture is redrawn whether or not the band moved; DragStep redraws when it did.
            const int r = b->DragHandle(p);
            DragStep(r);
            if (r == 0) Redraw(-1);
            m_handleHit = false;
            return;
        }
        if (inHandle) {
            b->OverHandle = 1;
            b->OverLowEdge = 0;
            b->OverHighEdge = 0;
            if (b->HandleGrabbed) DragStep(b->DragHandle(p));
            m_handleHit = b->GetHandleRect().Contains(p);
            return;
        }
        if (b->GetLabelMode() != 0) {
            scan = true;
        } else {
            const bool inLow = b->GetLowEdgeRect().Contains(p);
            const bool inHigh = b->GetHighEdgeRect().Contains(p);
            if (!inLow && b->LowEdgeGrabbed) {
                DragStep(b->DragWidthHandle(p));
                m_handleHit = false;
                return;
            }
            if (inLow) {
                b->OverHandle = 0;
                b->OverLowEdge = 1;
                b->OverHighEdge = 0;
                b->HighEdgeGrabbed = 0;
                if (b->LowEdgeGrabbed) DragStep(b->DragWidthHandle(p));
                m_handleHit = b->GetLowEdgeRect().Contains(p);
                return;
            }
            if (!inHigh && b->HighEdgeGrabbed) {
                DragStep(b->DragWidthHandle(p));
                m_handleHit = false;
                return;
            }
            if (inHigh) {
                b->OverHandle = 0;
                b->OverHighEdge = 1;
                b->OverLowEdge = 0;
                b->LowEdgeGrabbed = 0;
                if (b->HighEdgeGrabbed) DragStep(b->DragWidthHandle(p));
                m_handleHit = b->GetHighEdgeRect().Contains(p);
                return;
            }
            scan = true;
        }
    }
    if (!scan) return;
    for (int i = 0; i < n; ++i) {
        CFilter* band = m_bandSet->GetAt(i);
        if (band && band->GetHandleRect().Contains(p)) {
            m_currentBand = band;
            band->OverHandle = 1;
            m_notifiedBand = i;
            Redraw(-1);
            m_handleHit = true;
            return;
        }
    }
    m_handleHit = false;
}

void CFStatic::BeginHandleDrag(GraphPoint p) {
    if (!m_handleHit || !m_currentBand) return;
    CFilter* b = m_currentBand;
    if (b->OverHandle) {
        b->HandleGrabbed = 1;
        b->BeginDrag(p);
    } else if (b->GetKind() == FilterPeaking) {
        if (b->OverLowEdge) {
            b->LowEdgeGrabbed = 1;
            b->MoveWidthEdge(p);
        } else if (b->OverHighEdge) {
            b->HighEdgeGrabbed = 1;
            b->MoveWidthEdge(p);
        }
    }
}

void CFStatic::EndHandleDrag() {
    if (CFilter* b = m_currentBand) {
        if (b->OverHandle) {
            b->OverHandle = b->OverLowEdge = b->OverHighEdge = 0;
            b->HandleGrabbed = b->LowEdgeGrabbed = b->HighEdgeGrabbed = 0;
            m_handleHit = false;
        } else {
            // The two edges are ended independently, so that a high-edge drag ends too.
            if (b->OverLowEdge) {
                b->LowEdgeGrabbed = 0;
                b->OverLowEdge = 0;
                m_handleHit = false;
            }
            if (b->OverHighEdge) {
                b->OverHighEdge = 0;
                b->HighEdgeGrabbed = 0;
                m_handleHit = false;
            }
        }
    }
    // No drag outlives the button: a band that still holds a grab (it stopped being current
    // during the drag) would otherwise follow later pointer moves with the button up.
    if (m_bandSet) {
        for (int i = 0; i < m_bandSet->GetCount(); ++i) {
            if (CFilter* band = m_bandSet->GetAt(i)) band->HandleGrabbed = band->LowEdgeGrabbed = band->HighEdgeGrabbed = 0;
        }
    }
}

void CFStatic::OnTimer(unsigned id) {
    if (id != NotifyTimerId || !m_owner) return;
    if (m_changed) {
        m_changed = false;
        PostMessage(m_owner, WM_GRAPH_FILTER_CHANGED, m_notifiedBand, m_itemId);
    } else if (m_released) {
        PostMessage(m_owner, WM_GRAPH_FILTER_CHANGED, m_notifiedBand, m_itemId);
    }
}

Qt::CursorShape CFStatic::CursorShapeNow() const {
    if (m_currentBand && m_handleHit) {
        if (m_currentBand->OverLowEdge || m_currentBand->OverHighEdge || IsCrossover(m_currentBand))
            return m_leftRightCursor;
        if (m_currentBand->GetLabelMode() != 0) return m_upDownCursor;
    }
    if (m_handleHit) return m_moveCursor;
    return Qt::ArrowCursor;
}

void CFStatic::ApplyCursor() {
    const Qt::CursorShape shape = CursorShapeNow();
    if (cursor().shape() != shape) setCursor(shape);
}

void CFStatic::mouseMoveEvent(QMouseEvent* event) {
    if (m_mode >= ModeEffect && m_mode <= ModeOutput) TrackPointer(ToGraphPoint(event->position()));
    ApplyCursor();
    QWidget::mouseMoveEvent(event);
}

void CFStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (m_mode >= ModeEffect && m_mode <= ModeOutput) BeginHandleDrag(ToGraphPoint(event->position()));
    m_released = 0;
    ApplyCursor();
    event->accept();
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_released = 1;
    if (m_mode >= ModeEffect && m_mode <= ModeOutput) EndHandleDrag();
    ApplyCursor();
    event->accept();
}

void CFStatic::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_owner) PostMessage(m_owner, WM_GRAPH_FOCUS_LOST, 0, 0);
}

void CFStatic::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the window that holds the graph.
    event->ignore();
}
