#pragma once
// One cell of the grid: its state bits, text format, text, image, colours, font and user data.
#include <cstdint>
#include <string>

#include "controls/grid_types.h"

class CGridCell {
public:
    unsigned state = 0;   // GRIDSTATE_* bits
    unsigned format = 0;  // text format flags (centre 0x1, right 0x2, vertical centre 0x4, ...)
    std::string text;
    // A second copy of the text: SetItemText writes both; only its own accessors touch it otherwise.
    std::string shadowText;
    int image = -1;  // index into the grid's image list; negative: none
    GridColour bkColour = CLR_DEFAULT;
    GridColour fgColour = CLR_DEFAULT;
    GridFontDesc font;
    std::intptr_t data = 0;  // free for the caller
};
