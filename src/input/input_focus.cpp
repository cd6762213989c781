// The input equaliser page's keyboard ring over the band edits of bands 1..15.
#include <QApplication>
#include <QCursor>

#include "controls/num_edit.h"
#include "controls/response_graph.h"
#include "input/input_dlg.h"
#include "model/input_focus_ring.h"
#include "platform/gui/control_messages.h"

void CInPutDlg::FocusEdit(int id, int band)
{
    if (id == 0) return;
    if (CNumEdit* e = Edit(id)) e->setFocus(Qt::TabFocusReason);
    MarkBandAndRedraw(band);
}

void CInPutDlg::FocusNextEdit(int id)
{
    const InputFocusMove m = InputFocusStep(id, FocusRight, GraphicMode());
    FocusEdit(m.next, m.band);
}

void CInPutDlg::FocusPreviousEdit(int id)
{
    const InputFocusMove m = InputFocusStep(id, FocusLeft, GraphicMode());
    FocusEdit(m.next, m.band);
}

void CInPutDlg::OnEditFocusStep(int id, int direction)
{
    if (direction == FocusLeft) FocusPreviousEdit(id);
    else if (direction == FocusRight) FocusNextEdit(id);
    // A pointer left over the plot would pick up the band under it: it moves to a quiet corner.
    const GraphRect plot = graph_->PlotRect();
    const QPoint at = graph_->mapFromGlobal(QCursor::pos());
    if (at.x() >= plot.left && at.x() <= plot.right && at.y() >= plot.top && at.y() <= plot.bottom)
        QCursor::setPos(graph_->mapToGlobal(QPoint(plot.left + 1, plot.bottom - 2)));
}

void CInPutDlg::OnEditFocusNext(int id)
{
    const InputFocusMove m = InputFocusNext(id);
    FocusEdit(m.next, m.band);
}

void CInPutDlg::EnterBandEdits()
{
    if (dynamic_cast<CNumEdit*>(QApplication::focusWidget())) return;
    PostMessage(this, WM_EDIT_FOCUS_STEP, GraphicMode() ? 3649 : 3549, FocusRight);
    HighlightBandEdit(0, 0, false);
    MarkBandLabel(0, true);
}
