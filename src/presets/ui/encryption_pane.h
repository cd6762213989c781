#pragma once
// The locked-data picture (template 1134): a child of the page tab control, as large as the two
// editor panels it hides, that paints the picture of the current language at its top left: 1136
// English, 1135 Simplified, 1149 Traditional Chinese. Its accessible name is the picture's text.
#include <QWidget>

#include "presets/ui/preset_skin.h"

class CEncryption : public QWidget {
public:
    static constexpr int TemplateId = 1134;
    static constexpr int ChinesePicture = PresetSkinId::LockedChinese;
    static constexpr int EnglishPicture = PresetSkinId::LockedEnglish;
    static constexpr int TraditionalPicture = PresetSkinId::LockedTraditional;

    explicit CEncryption(QWidget* parent = nullptr);
    bool OnInitDialog();
    // The bitmap the current language paints.
    static int PictureId();
    // The words the picture shows in the current language, one line each.
    static QString Message();

protected:
    void paintEvent(QPaintEvent*) override;
};
