#pragma once
// The input equaliser page's form (template 382) on its own 1280 x 640 art: control ids and pixel
// rectangles. Fifteen band columns are in view; bands 16..31 exist hidden in the same columns.
#include <QPoint>
#include <QRect>

namespace input_layout {

constexpr int TemplateId = 382;
constexpr int Width = 1280, Height = 640;

constexpr int BandCount = 31;
constexpr int ShownBands = 15;
constexpr int BandLabelFirst = 3500, BandFreq = 3550, BandQ = 3600, BandGain = 3650, BandFreqSpin = 3700,
              BandQSpin = 3750, BandGainSpin = 3800, BandSlider = 3850, BandBypass = 3900;

enum Id : int {
    GraphicMarker = 3881, EqMode = 3940, AllBypass = 3950, ResetButton = 3951, GraphCtrl = 3952,
    SourcePicture = 3953, LayoutFirst = 3956, SourceFirst = 3960, SecondSource = 3967,
    UpperOption = 3980, LowerOption = 3981,
};
constexpr int LayoutCount = 3;
constexpr int SourceButtons = 6;
// The second-source popup (menu 173): entries 174..180 stand for choices 0..6.
constexpr int SourceMenu = 173, SourceMenuFirst = 174;

// The band columns: band i (and i + 15) in column i % 15.
constexpr int ColumnLeft = 706, ColumnPitch = 38, ColumnWidth = 36;
constexpr int LabelTop = 176, FreqTop = 194, QTop = 212, GainTop = 230, EditHeight = 16, SliderTop = 250,
              SliderHeight = 152, BypassTop = 406;
constexpr int ColumnX(int band) { return ColumnLeft + ColumnPitch * (band % ShownBands); }

// The areas the art frames.
constexpr QRect GraphArea{10, 10, 680, 440};
constexpr QRect TopBlock{700, 8, 572, 152};
constexpr QRect BandArea{700, 168, 572, 260};
// The input-source panel's place on the page.
constexpr QPoint PanelPlace{221, 462};

constexpr QRect LayoutRect(int k) { return {712 + 84 * k, 30, 80, 26}; }
constexpr QRect SourceRect(int i) { return {712 + 92 * i, 76, 88, 26}; }
constexpr QRect SourcePictureRect{1004, 34, 64, 18};  // the output editor's source mark
constexpr QRect SecondSourceRect{1110, 30, 150, 26};
constexpr QRect UpperOptionRect{712, 122, 80, 26};
constexpr QRect LowerOptionRect{796, 122, 80, 26};
constexpr QRect AllBypassRect{884, 123, 96, 24};
constexpr QRect ResetRect{984, 123, 96, 24};
constexpr QRect EqModeRect{1084, 123, 96, 24};
constexpr QRect GraphicMarkerRect{1190, 127, 36, 16};

}  // namespace input_layout
