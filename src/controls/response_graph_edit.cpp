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

// Flooring maps a position just left of or above the widget, such as -0.5, to -1 rather than 0.
GraphPoint ToGraphPoint(const QPointF& p) { return GraphPoint{int(std::floor(p.x())), int(std::floor(p.y()))}; }

bool IsCrossover(const CFilter* band) {
    const int kind = band->GetKind();
    return kind == FilterHighPass || kind == FilterLowPass;
}

}  // namespace

// A plot narrower than 3 px or with no height gets no pointer tracking at all.
bool CFStatic::PlotUsable() const { return plot_.Width() >= 3 && plot_.Height() >= 1; }

// A high-pass's partner is the record's low-pass, and any other band's partner is the high-pass.
// With ModeNone or no record, both candidates stay null.
CFilter* CFStatic::PartnerOf(const CFilter* band) const {
    CFilter* high = nullptr;
    CFilter* low = nullptr;
    switch (mode_) {
    case ModeMusic:
        if (currentMusic_) high = currentMusic_->GetHighPass(), low = currentMusic_->GetLowPass();
        break;
    case ModeOutput:
        if (currentOutput_) high = currentOutput_->GetHighPass(), low = currentOutput_->GetLowPass();
        break;
    case ModeEffect:
        if (effect_) high = effect_->GetHighPass(), low = effect_->GetLowPass();
        break;
    case ModeMic:
        if (currentMic_) high = currentMic_->GetHighPass(), low = currentMic_->GetLowPass();
        break;
    default:
        break;
    }
    return band->GetKind() == FilterHighPass ? low : high;
}

void CFStatic::DragStep(int result) {
    dragResult_ = result;
    if (result != 0) {
        changed_ = true;
        Redraw(-1);
    }
}

void CFStatic::CrossoverStep(CFilter* band, GraphPoint p) {
    const CFilter* partner = PartnerOf(band);
    // With no partner, a high-pass is bounded by 20000 and a low-pass by 20.
    const int partnerFreq = partner ? partner->GetFreq() : (band->GetKind() == FilterHighPass ? 20000 : 20);
    const bool inside = band->GetHandleRect().Contains(p);
    if (!inside && !band->HandleGrabbed) {
        // When the pointer leaves an ungrabbed crossover handle, the band stops being current, so
        // the next move scans for a handle again.
        currentBand_ = nullptr;
        handleHit_ = false;
        return;
    }
    if (!inside) {
        // The picture is redrawn whether or not the cutoff moved; once is enough.
        const int r = band->DragCutoff(p, partnerFreq);
        dragResult_ = r;
        Redraw(-1);
        if (r != 0) changed_ = true;
        handleHit_ = true;
        return;
    }
    if (band->HandleGrabbed) {
        const int r = band->DragCutoff(p, partnerFreq);
        dragResult_ = r;
        if (r != 0) {
            Redraw(-1);
            changed_ = true;
        }
    }
    handleHit_ = true;
}

void CFStatic::TrackPointer(GraphPoint p) {
    if (!bandSet_ || !PlotUsable()) return;
    // In music mode only the first 15 bands are hit-tested, matching the numbers drawn on that
    // page. For example, 20 bands give n = 15.
    const int n = std::min(mode_ == ModeMusic ? 15 : bandSet_->GetCount(), bandSet_->GetCount());
    CFilter* b = currentBand_;
    bool scan = b == nullptr;
    // Crossover bands have only their main handle, dragged in frequency, so CrossoverStep handles
    // them.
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
            handleHit_ = false;
            return;
        }
        if (inHandle) {
            b->OverHandle = 1;
            b->OverLowEdge = 0;
            b->OverHighEdge = 0;
            if (b->HandleGrabbed) DragStep(b->DragHandle(p));
            handleHit_ = b->GetHandleRect().Contains(p);
            return;
        }
        // A band in a nonzero label mode has no width boxes, so the pointer only looks for another
        // handle.
        if (b->GetLabelMode() != 0) {
            scan = true;
        } else {
            const bool inLow = b->GetLowEdgeRect().Contains(p);
            const bool inHigh = b->GetHighEdgeRect().Contains(p);
            if (!inLow && b->LowEdgeGrabbed) {
                DragStep(b->DragWidthHandle(p));
                handleHit_ = false;
                return;
            }
            if (inLow) {
                b->OverHandle = 0;
                b->OverLowEdge = 1;
                b->OverHighEdge = 0;
                b->HighEdgeGrabbed = 0;
                if (b->LowEdgeGrabbed) DragStep(b->DragWidthHandle(p));
                handleHit_ = b->GetLowEdgeRect().Contains(p);
                return;
            }
            if (!inHigh && b->HighEdgeGrabbed) {
                DragStep(b->DragWidthHandle(p));
                handleHit_ = false;
                return;
            }
            if (inHigh) {
                b->OverHandle = 0;
                b->OverHighEdge = 1;
                b->OverLowEdge = 0;
                b->LowEdgeGrabbed = 0;
                if (b->HighEdgeGrabbed) DragStep(b->DragWidthHandle(p));
                handleHit_ = b->GetHighEdgeRect().Contains(p);
                return;
            }
            scan = true;
        }
    }
    if (!scan) return;
    // The first band in index order whose handle contains the point becomes current and is
    // hovered.
    for (int i = 0; i < n; ++i) {
        CFilter* band = bandSet_->GetAt(i);
        if (band && band->GetHandleRect().Contains(p)) {
            currentBand_ = band;
            band->OverHandle = 1;
            // This index goes into the next tick's WM_GRAPH_FILTER_CHANGED.
            notifiedBand_ = i;
            Redraw(-1);
            handleHit_ = true;
            return;
        }
    }
    handleHit_ = false;
}

void CFStatic::BeginHandleDrag(GraphPoint p) {
    // A press grabs something only if TrackPointer has already found the pointer over a handle of
    // the current band.
    if (!handleHit_ || !currentBand_) return;
    CFilter* b = currentBand_;
    // The main handle takes precedence; width edges can be grabbed only on a peaking band.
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
    if (CFilter* b = currentBand_) {
        if (b->OverHandle) {
            b->OverHandle = b->OverLowEdge = b->OverHighEdge = 0;
            b->HandleGrabbed = b->LowEdgeGrabbed = b->HighEdgeGrabbed = 0;
            handleHit_ = false;
        } else {
            // The two edges are ended independently, so that a high-edge drag ends too.
            if (b->OverLowEdge) {
                b->LowEdgeGrabbed = 0;
                b->OverLowEdge = 0;
                handleHit_ = false;
            }
            if (b->OverHighEdge) {
                b->OverHighEdge = 0;
                b->HighEdgeGrabbed = 0;
                handleHit_ = false;
            }
        }
    }
    // No drag outlives the button: a band that still holds a grab (it stopped being current
    // during the drag) would otherwise follow later pointer moves with the button up.
    if (bandSet_) {
        for (int i = 0; i < bandSet_->GetCount(); ++i) {
            if (CFilter* band = bandSet_->GetAt(i)) band->HandleGrabbed = band->LowEdgeGrabbed = band->HighEdgeGrabbed = 0;
        }
    }
}

void CFStatic::OnTimer(unsigned id) {
    // While changed_ is set, one message goes out per tick and the flag is cleared. released_ is
    // never cleared here, so it repeats every tick until the owner resets it. The message carries
    // the band index and the item id.
    if (id != NotifyTimerId || !owner_) return;
    if (changed_) {
        changed_ = false;
        PostMessage(owner_, WM_GRAPH_FILTER_CHANGED, notifiedBand_, itemId_);
    } else if (released_) {
        PostMessage(owner_, WM_GRAPH_FILTER_CHANGED, notifiedBand_, itemId_);
    }
}

Qt::CursorShape CFStatic::CursorShapeNow() const {
    if (currentBand_ && handleHit_) {
        // Width edges and crossover handles move only in frequency, so they get the horizontal
        // cursor. A nonzero label mode gets the vertical one.
        if (currentBand_->OverLowEdge || currentBand_->OverHighEdge || IsCrossover(currentBand_))
            return leftRightCursor_;
        if (currentBand_->GetLabelMode() != 0) return upDownCursor_;
    }
    if (handleHit_) return moveCursor_;
    return Qt::ArrowCursor;
}

void CFStatic::ApplyCursor() {
    const Qt::CursorShape shape = CursorShapeNow();
    // setCursor is called only when the shape actually differs.
    if (cursor().shape() != shape) setCursor(shape);
}

void CFStatic::mouseMoveEvent(QMouseEvent* event) {
    // In ModeNone the pointer is not tracked, but the cursor is still brought up to date.
    if (mode_ >= ModeEffect && mode_ <= ModeOutput) TrackPointer(ToGraphPoint(event->position()));
    ApplyCursor();
    QWidget::mouseMoveEvent(event);
}

void CFStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Taking the focus on a press is what lets focusOutEvent later post WM_GRAPH_FOCUS_LOST.
    setFocus(Qt::MouseFocusReason);
    if (mode_ >= ModeEffect && mode_ <= ModeOutput) BeginHandleDrag(ToGraphPoint(event->position()));
    // A new press stops the repeated release notifications from the last release.
    released_ = 0;
    ApplyCursor();
    event->accept();
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Set before EndHandleDrag, so the next tick posts the change even when no drag step moved a
    // band.
    released_ = 1;
    if (mode_ >= ModeEffect && mode_ <= ModeOutput) EndHandleDrag();
    ApplyCursor();
    event->accept();
}

void CFStatic::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (owner_) PostMessage(owner_, WM_GRAPH_FOCUS_LOST, 0, 0);
}

void CFStatic::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the window that holds the graph.
    event->ignore();
}
