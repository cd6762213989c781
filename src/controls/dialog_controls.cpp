/*
 * Typed lookups of a page's controls by id. Each one forwards to Find, so an id out of range, an
 * empty slot or a control of another kind gives null.
 */
#include "controls/dialog_controls.h"

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/state_button.h"

CNumEdit* DialogControls::Edit(int id) const { return Find<CNumEdit>(id); }
CNumSpin* DialogControls::Spin(int id) const { return Find<CNumSpin>(id); }
CBitmapSlider* DialogControls::Slider(int id) const { return Find<CBitmapSlider>(id); }
CStateButton* DialogControls::StateButton(int id) const { return Find<CStateButton>(id); }
CBitButton* DialogControls::BitButton(int id) const { return Find<CBitButton>(id); }
