#pragma once
// The pointing hand that every skinned control shows: cursor resource 213 (hot spot 5, 0) when the
// skin has one, else the platform's pointing hand. Always a hand, never a plain arrow.
#include <QCursor>

constexpr int HandCursorResource = 213;
QCursor LoadHandCursor();
