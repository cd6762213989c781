#pragma once
// How a static control's style chooses the flags its text is drawn with (the transparent label
// and the hyperlink draw the same way). The flags are DrawText flags (platform/gui/gdi.h).
#include <QString>

class QPainter;
class QRect;

// Static styles that matter for the text.
constexpr unsigned SS_CENTER = 0x1;
constexpr unsigned SS_RIGHT = 0x2;
constexpr unsigned SS_NOPREFIX = 0x80;
constexpr unsigned SS_NOTIFY = 0x100;
constexpr unsigned SS_CENTERIMAGE = 0x200;
constexpr unsigned SS_ENDELLIPSIS = 0x4000;
constexpr unsigned SS_PATHELLIPSIS = 0x8000;

// The ellipsis flags beyond TextFlag's set.
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

unsigned StaticTextFlags(unsigned style);
// Draws by those flags; Qt shortens a line at one end only, so every ellipsis flag ends a line
// that does not fit with one.
void DrawStaticText(QPainter& painter, const QString& text, const QRect& rect, unsigned flags);
