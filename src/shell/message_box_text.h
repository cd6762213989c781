#pragma once
// How the message box fits its text: the text keeps a margin from the box's edges on both sides;
// a text too long for the template's box widens the box (up to a limit the screen allows) and
// then makes it taller, so that no line is ever cut. Lines break where the language allows
// (between words, between Chinese characters) and, within a word longer than a line (a long file
// name), anywhere.
#include <QFont>
#include <QSize>
#include <QStringList>

// The text broken into lines of at most width pixels in font; the explicit line breaks stay.
QStringList WrapMessageText(const QString& text, const QFont& font, int width);

struct MessageTextFit {
    QStringList lines;
    int width = 0;       // the box's width
    int textHeight = 0;  // the height the text's lines take
};

// The box's width and the text's lines: the template's width when the text fits the template's
// text height there, else the width the widest line needs (at most maxWidth, at least the
// template's). margin: the clear space on each side of the text.
MessageTextFit FitMessageText(const QString& text, const QFont& font, int boxWidth, int margin, int textHeight, int maxWidth);
