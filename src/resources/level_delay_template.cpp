/*
 * Builds the level-and-delay page's control table once, in dialog units, and hands out the same
 * static copy on every call. Build appends the controls in a fixed order. Each entry holds an id,
 * a control kind name, empty text, a rectangle and zero for its last field. The delay diagram's
 * fifteen edits share one table of positions by place, and both the edits and their spin buttons
 * are placed from it.
 */
#include "resources/level_delay_template.h"

#include <QString>

#include "platform/gui/dialog_template.h"

namespace level_delay_layout {
namespace {

// A control id with its rectangle in dialog units.
struct At {
    int id;
    QRect dlu;
};

// The diagram: the delay edits by place (0..14), the icons (6040..6063), the link toggles.
constexpr int EditW = 37, EditH = 11;
// Indexed by place 0..14, which equals the edit's id minus 6000 and the spin's id minus 6020.
constexpr QPoint DelayEditAt[15] = {{10, 225},  {10, 245},  {10, 265},  {260, 225}, {260, 245},
                                    {260, 265}, {104, 225}, {162, 225}, {10, 303},  {10, 323},
                                    {260, 303}, {260, 323}, {60, 347},  {196, 347}, {134, 362}};
// Several ids share one rectangle; e.g. 6041, 6043, 6044 and 6045 all sit at (52, 242). The ids
// are not in numeric order (6053 comes before 6052), and they are appended in the order listed.
constexpr At Icons[24] = {
    {6040, {52, 222, 17, 16}},  {6041, {52, 242, 17, 16}},  {6042, {52, 262, 17, 16}},  {6043, {52, 242, 17, 16}},
    {6044, {52, 242, 17, 16}},  {6045, {52, 242, 17, 16}},  {6046, {238, 222, 17, 16}}, {6047, {238, 242, 17, 16}},
    {6048, {238, 262, 17, 16}}, {6049, {238, 242, 17, 16}}, {6050, {238, 242, 17, 16}}, {6051, {238, 242, 17, 16}},
    {6053, {143, 222, 17, 16}}, {6052, {143, 222, 17, 16}}, {6054, {143, 240, 17, 16}}, {6058, {238, 300, 17, 16}},
    {6059, {238, 320, 17, 16}}, {6060, {238, 320, 17, 16}}, {6056, {52, 320, 17, 16}},  {6055, {52, 300, 17, 16}},
    {6057, {52, 320, 17, 16}},  {6062, {176, 344, 17, 16}}, {6061, {110, 344, 17, 16}}, {6063, {143, 344, 17, 16}},
};
constexpr At Toggles[12] = {
    {6810, {145, 258, 13, 12}}, {6800, {74, 244, 13, 12}},  {6803, {74, 244, 13, 12}},  {6802, {74, 244, 13, 12}},
    {6801, {74, 244, 13, 12}},  {6804, {220, 244, 13, 12}}, {6807, {220, 244, 13, 12}}, {6806, {220, 244, 13, 12}},
    {6805, {220, 244, 13, 12}}, {6808, {74, 312, 13, 12}},  {6809, {220, 312, 13, 12}}, {6811, {145, 330, 13, 12}},
};
// The spins in member order (6032 and 6033 swapped, as the members are declared).
constexpr int SpinOrder[15] = {6020, 6021, 6022, 6023, 6024, 6025, 6026, 6027, 6028, 6029, 6030, 6031, 6033, 6032, 6034};

DialogTemplate Build() {
    DialogTemplate d;
    d.id = TemplateId;
    d.dlu = QSize(WidthDlu, HeightDlu);
    d.fontFace = QStringLiteral("Arial");
    d.fontPoints = 8;
    // Captures the template by reference, so each call appends straight to its control list.
    auto add = [&d](int id, const char* kind, const QRect& r) {
        d.controls.push_back({id, QString::fromLatin1(kind), QString(), r, 0});
    };
    for (const At& t : Toggles) add(t.id, "CBtnPng", t.dlu);
    // OutputColumnX spreads the eight columns over 439 units with rounding; e.g. c = 1 gives 321 +
    // 442 / 7 = 384, and c = 7 gives 321 + 3076 / 7 = 760. The labels 2791 + c use the same
    // rectangles as 2696 + c below.
    for (int c = 0; c < 8; ++c) add(2791 + c, "CBitButton", {OutputColumnX(c), OutputLabelTop, 56, 11});
    add(2771, "STATIC", {292, 22, 8, 8});
    add(2755, "CBitButton", {212, 20, 52, 16});
    for (int i = 0; i < 6; ++i) add(4460 + i, "CBitButton", {InputColumnX(i) + 10, 20, 48, 14});
    for (int c = 0; c < 8; ++c) add(2696 + c, "CBitButton", {OutputColumnX(c), OutputLabelTop, 56, 11});
    for (int c = 0; c < 8; ++c) add(4800 + c, "CSLamp", {OutputColumnX(c), OutputLampTop, 56, 5});
    add(2683, "CBitButton", {40, 200, 67, 17});
    add(2684, "CBitButton", {110, 200, 67, 17});
    add(2685, "CBitButton", {180, 200, 67, 17});
    for (int k = 0; k < 15; ++k) {
        // Looks up the place through the spin's id; e.g. k = 12 is spin 6033, so place 13 at (196,
        // 347) puts the 6-unit-wide spin at x 196 + 37 − 6 = 227, over the right end of that edit.
        const QPoint at = DelayEditAt[SpinOrder[k] - 6020];
        add(SpinOrder[k], "CNumSpin", {at.x() + EditW - 6, at.y(), 6, EditH});
    }
    // Edits are appended in plain id order, unlike the spins above.
    for (int k = 0; k < 15; ++k) add(6000 + k, "CNumEdit", {DelayEditAt[k].x(), DelayEditAt[k].y(), EditW, EditH});
    for (const At& icon : Icons) add(icon.id, "CBtnPng", icon.dlu);
    for (int c = 0; c < 8; ++c) add(3060 + c, "CBitButton", {OutputColumnX(c) + 6, SoundOnTop, 29, 17});
    for (int c = 0; c < 8; ++c) add(3070 + c, "CBitButton", {OutputColumnX(c) + 6, PolarityTop, 43, 17});
    for (int c = 0; c < 8; ++c) {
        add(3030 + c, "CNumEdit", {OutputColumnX(c) + 6, OutputEditTop, 44, 11});
        add(3040 + c, "CNumSpin", {OutputColumnX(c) + 44, OutputEditTop, 6, 11});
        add(3050 + c, "CBitmapSlider", {OutputColumnX(c) + 14, OutputSliderTop, 40, 92});
    }
    for (int i = 0; i < 6; ++i) {
        add(3000 + i, "CNumEdit", {InputColumnX(i) - 4, 91, 40, 11});
        add(3010 + i, "CNumSpin", {InputColumnX(i) + 30, 91, 6, 11});
        add(3020 + i, "CBitmapSlider", {InputColumnX(i) + 38, 38, 40, 129});
    }
    // An extra spin under input 5's own spin (3015 at y 91), 13 units lower.
    add(3016, "CNumSpin", {InputColumnX(5) + 30, 104, 6, 11});
    add(2568, "CNumEdit", {231, 91, 32, 11});
    add(2569, "CNumSpin", {257, 91, 6, 11});
    add(2570, "CBitmapSlider", {266, 38, 40, 141});
    return d;
}

}  // namespace

const DialogTemplate& LevelDelayTemplate() {
    // Built on the first call; initialising a function-local static is thread-safe in C++11.
    static const DialogTemplate t = Build();
    return t;
}

}  // namespace level_delay_layout
