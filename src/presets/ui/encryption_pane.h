#pragma once
// The locked-data picture (template 1134): a child of the page tab control, as large as the two
// editor panels it hides, that paints bitmap 1135 (Chinese) or 1136 (English) at its top left.
#include <QWidget>

class CEncryption : public QWidget {
public:
    static constexpr int TemplateId = 1134;
    static constexpr int ChinesePicture = 1135;
    static constexpr int EnglishPicture = 1136;

    explicit CEncryption(QWidget* parent = nullptr);
    bool OnInitDialog();
    // The bitmap the current language paints.
    static int PictureId();

protected:
    void paintEvent(QPaintEvent*) override;
};
