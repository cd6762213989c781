#pragma once
// Messages a dialog posts to itself to move the keyboard focus between its numeric edits, so that
// the key still reaches the edit first (its caret moves, then the focus): WM_EDIT_FOCUS_STEP and
// WM_EDIT_FOCUS_NEXT with the controls' messages, the directions FocusLeft and FocusRight with the
// output editor's focus ring.
#include "model/output_focus_ring.h"
#include "platform/gui/control_messages.h"
