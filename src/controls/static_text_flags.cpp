/*
 * Maps static styles to DrawText flags and draws with them, folding both ellipsis kinds into an
 * end ellipsis that Qt can apply.
 */
#include "controls/static_text_flags.h"

#include "platform/gui/gdi.h"

unsigned StaticTextFlags(unsigned style) {
    unsigned flags = 0;
    if (style & SS_RIGHT) flags |= TextFlag::Right;
    if (style & SS_CENTER) flags |= TextFlag::Center;
    if (style & SS_CENTERIMAGE) flags |= TextFlag::VCenter | TextFlag::SingleLine;
    if (style & SS_NOPREFIX) flags |= TextFlag::NoPrefix;
    if (style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS)) flags |= DT_WORD_ELLIPSIS;
    if (style & SS_ENDELLIPSIS) flags |= TextFlag::EndEllipsis;
    if (style & SS_PATHELLIPSIS) flags |= DT_PATH_ELLIPSIS;
    // Word breaking is added only when no bit of 0xC20C is set; among the styles defined here,
    // that mask covers SS_CENTERIMAGE and both ellipsis styles.
    if (!(style & 0xC20C)) flags |= TextFlag::WordBreak;
    return flags;
}

void DrawStaticText(QPainter& painter, const QString& text, const QRect& rect, unsigned flags) {
    if (flags & (DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        flags |= TextFlag::EndEllipsis;
        // A text of one line is shortened like a single line.
        if (!text.contains(u'\n')) flags |= TextFlag::SingleLine;
    }
    DrawText(painter, text, rect, flags & ~(DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS));
}
