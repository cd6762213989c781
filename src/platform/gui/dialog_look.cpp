/*
 * Gives a dialog the shell's look: the background colour in the palette's Window role, black
 * window text, and an Arial font sized from the template's points. SetTextColour sets one widget's
 * window, button and field text to a single colour.
 */
#include "platform/gui/dialog_look.h"

#include <QPalette>
#include <QWidget>

#include "platform/gui/gdi.h"
#include "platform/gui/ui_style.h"

void ApplyDialogLook(QWidget* dialog, int points, std::uint32_t background)
{
    // Null widgets are ignored here and in SetTextColour.
    if (!dialog) return;
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, Qt::black);
    dialog->setPalette(palette);
    // Without auto-fill the Window colour is not painted behind the children. At 9 points the
    // height is -((36+1)/3) = -12.
    dialog->setAutoFillBackground(true);
    // Points at 96 DPI: 4/3 pixels each, as a negative height (the em size).
    dialog->setFont(MakeFont(QStringLiteral("Arial"), -((points * 4 + 1) / 3)));
}

void ApplyDialogLook(QWidget* dialog, int points) { ApplyDialogLook(dialog, points, BackgroundBrushColour); }

void SetTextColour(QWidget* widget, std::uint32_t colour)
{
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::ButtonText, ToQColor(colour));
    palette.setColor(QPalette::Text, ToQColor(colour));
    widget->setPalette(palette);
}
