// The start-up benchmark's yardstick: a bare Qt window of the program's size and kind (frameless,
// 1283 x 732, one filled background) that reports its first frame as the program does.
#include <QApplication>
#include <QWidget>

#include "platform/gui/first_frame_report.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstFrameReport::InstallIfAsked();
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(1283, 732);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(30, 33, 40));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}
