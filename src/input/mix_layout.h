#pragma once
// Form 965 of the input mixer: the control ids of the sixteen rows, where each row's controls
// sit, the art ids, and the pixel scale of the form.
#include <QRect>
#include <array>

#include "platform/gui/dialog_template.h"

namespace mix_layout {

constexpr int TemplateId = 965;
// The form is 995 x 564 dialog units in Arial 7; at 96 DPI that is 5 x 8 pixels per base unit
// (1244 x 564 pixels), which puts the two columns where the art has its bands.
constexpr DialogBaseUnits Units{5, 8};
constexpr int Width = 1280, Height = 608;  // the art, which covers the whole page

struct RowIds {
    int edit, spin, slider, minus, plus, onOff, indicator, compact, label, spare;
};
extern const std::array<RowIds, 16> Rows;

// Top-left corners in dialog units.
struct RowPlace {
    QPoint edit;     // level edit (32 x 12) and value label (32 x 11)
    QPoint slider;   // level slider (resized to its track)
    QPoint compact;  // compact slider
    QPoint button;   // on/off button and indicator (13 x 12)
};
extern const std::array<RowPlace, 16> Places;

QRect Px(QPoint dlu, int w, int h);

// Row 1..16 of a control id of one column (edit, spin, ...), 0 for any other id.
int RowOf(int RowIds::*column, int id);

// Art of the form.
constexpr int BackgroundChinese = 993, BackgroundTraditional = 1348, BackgroundEnglish = 994;
constexpr int TrackRows1To8 = 1182, TrackRows9To12 = 1183, TrackRows13To14 = 1184, TrackRows15To16 = 1185;
constexpr int Thumb = 1305, ThumbFocused = 1309;
constexpr int CompactTrack = 1277, CompactThumb = 1278;
constexpr int PlusNormal = 1249, PlusHover = 1250, PlusPressed = 1251;
constexpr int MinusNormal = 1252, MinusHover = 1253, MinusPressed = 1254;
constexpr int OnOffNormal = 1307, OnOffHover = 1306, OnOffPressed = 1308;
constexpr int IndicatorOff = 1310, IndicatorOn = 1311;
// The track of row 1..16.
int TrackOf(int row);

// The value labels' grey text.
constexpr unsigned LabelColour = 0x00827E7E;  // RGB(126, 128, 130) as 0x00BBGGRR

}  // namespace mix_layout

// Registers the mixer's art once (again after the resources were cleared); each picture is drawn
// at its first use.
void InstallMixArt();
