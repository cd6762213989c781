#pragma once
// Laying out gallery pictures: rows of pictures on the skin's dark ground, each row with a
// caption on its left, so that one file shows a control in all its states.
#include <QImage>
#include <QString>
#include <vector>

struct SheetRow {
    QString caption;
    std::vector<QImage> pictures;
};

QImage Sheet(const std::vector<SheetRow>& rows);
