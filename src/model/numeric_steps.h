#pragma once
// Step rules of the numeric spin beside a numeric edit: the compressor-ratio grid and the walk
// along the plot frequency table. Pure functions; the spin applies them to its position.

// Ratio codes step by 1 up to 11 and by 5 above (11, 16, 21 ...); a step down from above 10
// goes back 5 (11 gives 6). delta only gives the direction; 0 keeps a.
int RatioStep(int a, int delta);

// A frequency position that a plain step moved away from current (Hz) goes on to the neighbouring
// point of the plot frequency table in that direction (whole hertz), never below the table's
// 20 Hz point and never beyond minimum..maximum. An unmoved position stays.
int FrequencyStep(int position, int current, int minimum, int maximum);
