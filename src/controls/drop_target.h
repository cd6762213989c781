#pragma once
// The grid's drop target: registered once for a grid window, it passes every drag event over the
// grid (text/plain) to the grid's own drag handlers, which decide what a drop does.
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "controls/grid_types.h"

class CGridCtrl;
class QMimeData;
class QWidget;

class CGridDropTarget : public QObject {
public:
    CGridDropTarget();
    ~CGridDropTarget() override;

    // False when already registered, or when window is not a grid.
    bool Register(QWidget* window);
    void Revoke();
    bool IsRegistered() const { return registered_; }

    // The drop effects (GRIDDROP_*) for a drag over window; none for another window.
    int OnDragEnter(QWidget* window, const QMimeData* data, GridKeys keys, QPoint point);
    int OnDragOver(QWidget* window, const QMimeData* data, GridKeys keys, QPoint point);
    void OnDragLeave(QWidget* window);
    bool OnDrop(QWidget* window, const QMimeData* data, int effect, QPoint point);
    // The grid scrolls by itself on no drag: copy with Control, else move.
    int OnDragScroll(QWidget* window, GridKeys keys, QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsGridWindow(const QWidget* window) const;

    CGridCtrl* grid_ = nullptr;
    QPointer<QWidget> watched_;
    bool registered_ = false;
};
