#pragma once
// The level-and-delay page's form (template 522, 855 x 382 dialog units in 8-point Arial): its
// regions, and the control table the page is built from. The art draws the regions' panels.
#include <QPoint>
#include <QRect>

struct DialogTemplate;

namespace level_delay_layout {

constexpr int TemplateId = 522;
constexpr int WidthDlu = 855, HeightDlu = 382;

// Regions in dialog units: the logo, the master box, the input panel, the delay diagram and the
// output panel.
constexpr QRect LogoPanel{4, 4, 196, 178};
constexpr QRect MasterBox{204, 4, 104, 178};
constexpr QRect InputPanel{312, 4, 539, 178};
constexpr QRect DelayPanel{4, 186, 306, 192};
constexpr QRect OutputPanel{314, 186, 537, 192};
// The car seen from above inside the delay panel.
constexpr QRect CarBody{84, 221, 138, 154};

// Left edge of input column i (its edit) and of output column c.
constexpr int InputColumnX(int i) { return 352 + 79 * i; }
constexpr int OutputColumnX(int c) { return 321 + (c * 439 + 3) / 7; }
// Tops of the rows of the output columns.
constexpr int OutputLabelTop = 200, OutputLampTop = 214, OutputSliderTop = 222, OutputEditTop = 317,
              SoundOnTop = 332, PolarityTop = 352;

// The centre places side by side (the template holds where each goes alone).
constexpr QPoint PairedTweeterIcon{126, 222}, PairedWooferIcon{160, 222};
constexpr QPoint PairedTweeterEdit{86, 225}, PairedWooferEdit{180, 225};

// The template in dialog units; every control of the page, in member order.
const DialogTemplate& LevelDelayTemplate();

}  // namespace level_delay_layout
