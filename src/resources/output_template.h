#pragma once
// The output editor's form (template 136) on its own 1280 x 607 art: control ids and
// pixel rectangles, the band columns and the speaker-position markers on the car picture.
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

#include "model/curve_colours.h"

namespace output_layout {

constexpr int TemplateId = 136;
constexpr int Width = 1280, Height = 607;

// Band i (0..30) controls.
constexpr int BandCount = 31;
constexpr int BandLabelFirst = 5280, BandSlider = 5100, BandFreq = 5200, BandFreqSpin = 5240, BandQ = 4500,
              BandQSpin = 4540, BandGain = 5000, BandGainSpin = 5040, BandBypass = 5320;

// The band columns: column i starts at ColumnLeft + i * ColumnPitch.
constexpr int ColumnLeft = 48, ColumnPitch = 39, ColumnWidth = 38;
constexpr int LabelTop = 340, SliderTop = 356, SliderHeight = 152, FreqTop = 512, QTop = 530, GainTop = 548,
              BypassTop = 568, EditHeight = 16;
// The panel behind the band columns, and the block of crossover, level and delay controls.
constexpr QRect BandArea{6, 322, 1268, 282};
constexpr QRect ControlBlock{582, 10, 206, 306};

// The other controls.
enum Id : int {
    AllBypass = 1976, EqMode = 5686, ResetButton = 5687,
    HighPassFreq = 1004, HighPassSpin = 1351, LowPassFreq = 1005, LowPassSpin = 1352,
    HighPassType = 1010, LowPassType = 1011, HighPassSlope = 1012, LowPassSlope = 1013,
    HighPassList = 4703, LowPassList = 4704,
    Gain = 2827, GainSpin = 2829, GainFader = 2826,
    Delay = 2817, DelaySpin = 2828, DelayUnit = 4001,
    Mute = 1001, Polarity = 2825,
    PhaseAngle = 2806, PhaseAngleSpin = 2848, PhaseFreq = 2807, PhaseFreqSpin = 2849,
    PolarityPicture = 2853,
    SecondGain = 4002, SecondGainSpin = 4003, SecondGainSlider = 4004,
    DelayMs = 4010, DelayCm = 4011, DelayInch = 4012, DelayMsSpin = 4013, DelayCmSpin = 4014,
    DelayInchSpin = 4015, DelayMsButton = 4016, DelayCmButton = 4017, DelayInchButton = 4018,
    GraphCtrl = 4000,
    ChannelName = 2883, StateMarker = 5083, Polarity0Picture = 5084, Polarity180Picture = 5085,
    GainCaption = 5311, InputSourceMark = 5688, RefreshButton = 5689,
    GroupStatic1 = 5080, GroupStatic2 = 5081, GroupStatic3 = 5082,
};

// List ids that come back with WM_DROPLIST_PICKED.
enum ListId : int {
    HighPassTypeList = 1014, HighPassSlopeList = 1015, LowPassTypeList = 1016, LowPassSlopeList = 1017,
    HighPassFreqList = 1100, LowPassFreqList = 1101, DelayUnitList = 1102,
};

struct Placed {
    int id;
    QRect rect;
};

// Visible controls outside the band columns.
inline constexpr std::array<Placed, 16> Controls{{
    {HighPassFreq, {640, 18, 70, 20}},   {HighPassType, {588, 42, 96, 22}},  {HighPassSlope, {688, 42, 96, 22}},
    {LowPassFreq, {640, 74, 70, 20}},    {LowPassType, {588, 98, 96, 22}},   {LowPassSlope, {688, 98, 96, 22}},
    {Gain, {640, 132, 70, 20}},          {GainFader, {588, 156, 188, 28}},   {Delay, {640, 194, 64, 20}},
    {DelayUnit, {708, 193, 76, 22}},     {Mute, {588, 228, 44, 28}},         {Polarity, {640, 228, 64, 28}},
    {AllBypass, {588, 262, 96, 24}},     {EqMode, {688, 262, 96, 24}},       {ResetButton, {588, 290, 96, 24}},
    {GraphCtrl, {10, 10, 566, 306}},
}};

// Captions the art draws beside the edits of the control block, by edit.
struct Caption {
    int edit;
    QRect rect;
};
inline constexpr std::array<Caption, 4> Captions{{
    {HighPassFreq, {588, 18, 48, 20}}, {LowPassFreq, {588, 74, 48, 20}}, {Gain, {588, 132, 48, 20}},
    {Delay, {588, 194, 48, 20}},
}};

// Hidden controls (created, never shown).
inline constexpr std::array<Placed, 20> HiddenControls{{
    {HighPassList, {712, 18, 72, 20}},  {LowPassList, {712, 74, 72, 20}},   {SecondGain, {712, 132, 72, 20}},
    {SecondGainSlider, {600, 16, 30, 160}}, {DelayMs, {588, 194, 90, 20}},  {DelayCm, {588, 216, 90, 20}},
    {DelayInch, {588, 238, 90, 20}},    {PhaseAngle, {708, 228, 76, 20}},   {PhaseFreq, {708, 250, 76, 20}},
    {PolarityPicture, {640, 228, 64, 28}}, {StateMarker, {0, 0, 8, 8}},     {Polarity0Picture, {708, 228, 32, 28}},
    {Polarity180Picture, {742, 228, 32, 28}}, {GainCaption, {10, GainTop, 36, 16}}, {InputSourceMark, {1146, 290, 64, 18}},
    {RefreshButton, {0, 0, 8, 8}},      {ChannelName, {690, 290, 94, 24}},
    {GroupStatic1, {800, 14, 12, 12}},  {GroupStatic2, {814, 14, 12, 12}},  {GroupStatic3, {828, 14, 12, 12}},
}};

// The sub-panels: the channel selector strip and the (hidden) delay-unit panel.
constexpr QRect ChannelLineRect{1225, 15, 40, 320};
constexpr QRect DelayPanelRect{13, 241, 130, 211};

// The car picture and its speaker-position markers.
constexpr QRect CarRect{794, 10, 424, 306};
struct Marker {
    int position;   // 1..24
    int id;         // control id
    int image;      // PNG ids image, image + 1, image + 2 (normal, hover, pressed = checked)
    QPoint at;      // top-left on the editor
};
inline constexpr std::array<Marker, 24> Markers{{
    {1, 4605, 7100, {845, 66}},   {2, 4604, 7103, {845, 98}},   {3, 4603, 7106, {845, 130}},
    {4, 4606, 7103, {877, 66}},   {5, 4607, 7103, {877, 98}},   {6, 4608, 7103, {877, 130}},
    {7, 4611, 7110, {1139, 66}},  {8, 4610, 7113, {1139, 98}},  {9, 4609, 7116, {1139, 130}},
    {10, 4612, 7113, {1107, 66}}, {11, 4613, 7113, {1107, 98}}, {12, 4614, 7113, {1107, 130}},
    {13, 4616, 7100, {845, 200}}, {14, 4615, 7106, {845, 232}}, {15, 4619, 7106, {877, 232}},
    {16, 4618, 7110, {1139, 200}}, {17, 4617, 7116, {1139, 232}}, {18, 4620, 7116, {1107, 232}},
    {19, 4601, 7120, {992, 38}},  {20, 4600, 7123, {974, 38}},  {21, 4602, 7123, {992, 72}},
    {22, 4621, 585, {950, 268}},  {23, 4622, 588, {1034, 268}}, {24, 4623, 582, {992, 268}},
}};
// The shared spot of the centre woofer (4600) and tweeter (4601): side by side when both show,
// the tweeter alone in the middle; the woofer alone keeps its place.
constexpr QPoint CentreWooferPoint{974, 38}, CentreTweeterBesidePoint{1010, 38}, CentreMiddlePoint{992, 38};

constexpr int MarkerFirst = 4600, MarkerLast = 4623;

// Band labels: grey, and red while the band is the marked one (text height 14).
constexpr std::uint32_t BandLabelGrey = Rgb(147, 156, 171);
constexpr std::uint32_t BandLabelRed = Rgb(255, 0, 0);

}  // namespace output_layout

namespace output_layout {
// The rectangle of a control of the two tables above (an empty one for other ids).
constexpr QRect RectOf(int id) {
    for (const Placed& p : Controls)
        if (p.id == id) return p.rect;
    for (const Placed& p : HiddenControls)
        if (p.id == id) return p.rect;
    return {};
}
constexpr int ColumnX(int band) { return ColumnLeft + band * ColumnPitch; }
}  // namespace output_layout
