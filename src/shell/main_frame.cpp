/*
 * Builds the frameless fixed-size top-level window, centres it on the primary screen's work area,
 * hosts the single view, and clips its edges with a mask that is rebuilt after every resize.
 */
#include "shell/main_frame.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include "model/ui_text.h"
#include "platform/gui/resources.h"
#include "resources/app_icon.h"

CMainFrame::CMainFrame() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(Width, Height);
    setWindowTitle(QString::fromUtf8(ModelName));
    QIcon icon;
    for (int id : {AppIconLarge, AppIconSmall})
        if (const QImage image = LoadPngResource(id); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(icon);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(Width / 2, Height / 2));
        // The connection is tied to this window, so it ends with it; on each geometry change the
        // frame goes to (0, 0) rather than being centred again.
        QObject::connect(screen, &QScreen::geometryChanged, this, [this] { OnDisplayChange(); });
    }
    ApplyMask();
}

void CMainFrame::SetView(QWidget* view) {
    view_ = view;
    view->setParent(this);
    view->move(0, 0);
    view->show();
}

void CMainFrame::OnDisplayChange() {
    move(0, 0);
    resize(Width, Height);
    show();
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    setWindowTitle(QString::fromUtf8(ModelName));
    // The mask is taken from the current rect, so it must be rebuilt after each resize to stay 2
    // pixels inside every edge.
    ApplyMask();
}

void CMainFrame::ApplyMask() {
    setMask(QRegion(rect().adjusted(Inset, Inset, -Inset, -Inset)));
}
