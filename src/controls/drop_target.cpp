/*
 * Connects Qt drag-and-drop on a grid's viewport to the grid's own drag handlers. Register turns
 * on drops and installs an event filter on the viewport. eventFilter then turns each drag event
 * into the matching On* call, which checks that the event came from the registered grid. The grid
 * receives a text-or-not flag, the key state and the point, and its answer (none, copy or move)
 * decides whether the drag is accepted and with which action. Revoke removes the filter, and the
 * destructor calls it.
 */
#include "controls/drop_target.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "controls/gridctrl.h"
#include "controls/gridctrl_keys.h"

namespace {
GridPoint PointOf(QPoint p) { return {p.x(), p.y()}; }

// Any effect other than copy becomes a move; callers deal with GRIDDROP_NONE before calling this.
Qt::DropAction ActionOf(int effect) { return effect == GRIDDROP_COPY ? Qt::CopyAction : Qt::MoveAction; }
}  // namespace

CGridDropTarget::CGridDropTarget() = default;

CGridDropTarget::~CGridDropTarget() { Revoke(); }

bool CGridDropTarget::Register(QWidget* window) {
    // Only one registration holds at a time. A second call, or a window that is not a CGridCtrl,
    // returns false without any change.
    if (registered_) return false;
    auto* grid = dynamic_cast<CGridCtrl*>(window);
    if (!grid) return false;
    grid_ = grid;
    watched_ = grid->viewport();
    grid->viewport()->setAcceptDrops(true);
    grid->viewport()->installEventFilter(this);
    registered_ = true;
    return true;
}

void CGridDropTarget::Revoke() {
    // grid_ is left set, so IsGridWindow still matches it after Revoke.
    registered_ = false;
    if (watched_) {
        watched_->removeEventFilter(this);
        watched_->setAcceptDrops(false);
    }
    watched_ = nullptr;
}

bool CGridDropTarget::IsGridWindow(const QWidget* window) const {
    return grid_ && window && (window == grid_ || window == grid_->viewport());
}

int CGridDropTarget::OnDragEnter(QWidget* window, const QMimeData* data, GridKeys keys, QPoint point) {
    if (!IsGridWindow(window)) return GRIDDROP_NONE;
    // Only whether the data carries text reaches the grid here; the text itself is read only at
    // the drop.
    return grid_->OnDragEnter(data && data->hasText(), keys, PointOf(point));
}

int CGridDropTarget::OnDragOver(QWidget* window, const QMimeData* data, GridKeys keys, QPoint point) {
    if (!IsGridWindow(window)) return GRIDDROP_NONE;
    return grid_->OnDragOver(data && data->hasText(), keys, PointOf(point));
}

void CGridDropTarget::OnDragLeave(QWidget* window) {
    if (IsGridWindow(window)) grid_->OnDragLeave();
}

bool CGridDropTarget::OnDrop(QWidget* window, const QMimeData* data, int /*effect*/, QPoint point) {
    // Data without text is refused. The proposed effect is not used, so the grid decides from the
    // text and the point alone.
    if (!IsGridWindow(window) || !data || !data->hasText()) return false;
    return grid_->OnDrop(data->text().toStdString(), PointOf(point));
}

int CGridDropTarget::OnDragScroll(QWidget* window, GridKeys keys, QPoint /*point*/) {
    if (!IsGridWindow(window)) return GRIDDROP_NONE;
    // Answers copy while Control is held and move otherwise, without asking the grid.
    return keys.control ? GRIDDROP_COPY : GRIDDROP_MOVE;
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* event) {
    // Events on other objects, and any that arrive after Revoke, pass through untouched.
    if (!registered_ || watched != watched_) return false;
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const GridKeys keys = GridKeysOf(drag->modifiers());
        const QPoint at = drag->position().toPoint();
        int effect;
        if (event->type() == QEvent::DragEnter) {
            effect = OnDragEnter(window, drag->mimeData(), keys, at);
        } else {
            // Its result is discarded; only the grid's drag-over answer sets the effect.
            OnDragScroll(window, keys, at);
            effect = OnDragOver(window, drag->mimeData(), keys, at);
        }
        if (effect == GRIDDROP_NONE) {
            drag->ignore();
        } else {
            drag->setDropAction(ActionOf(effect));
            drag->accept();
        }
        // Every drag event on the viewport is consumed here, accepted or not, so the viewport's
        // own handlers never see it.
        return true;
    }
    case QEvent::DragLeave:
        OnDragLeave(window);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool done = OnDrop(window, drop->mimeData(), drop->dropAction(), drop->position().toPoint());
        if (done) {
            // Accepts the action the drag proposed, since the grid reports only success or
            // failure.
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}
