#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label("VOXA218K tuning: the main window is being built.");
    label.show();
    return app.exec();
}
