#pragma once
// The look every dialog of the shell shares: the program's background colour behind the
// controls and an Arial face of the template's point size (at 96 DPI, as the layouts assume).
#include <cstdint>

class QWidget;

// points: the template's font size; background: 0x00BBGGRR.
void ApplyDialogLook(QWidget* dialog, int points, std::uint32_t background);
// The program's dialog background (the background brush of the shell).
void ApplyDialogLook(QWidget* dialog, int points);
// A widget's text colour (0x00BBGGRR).
void SetTextColour(QWidget* widget, std::uint32_t colour);
