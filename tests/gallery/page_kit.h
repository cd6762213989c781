#pragma once
// What the control pages share: the program-wide state the controls draw from, a ground to put
// transparent controls on, and sheets of pictures, rows on the skin's dark ground with a caption on
// the left of each, so that one file shows a control in all its states.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

// Skin, fonts and shared state as at start-up, in the given language (LanguageFlag).
void PrepareControlPage(int language);
// A plain widget filled with colour, the parent of the controls a picture shows.
std::unique_ptr<QWidget> Ground(QSize size, QColor colour = QColor(38, 42, 51));

struct SheetRow {
    QString caption;
    std::vector<QImage> pictures;
};

QImage Sheet(const std::vector<SheetRow>& rows);
