#pragma once
// Small helpers of the preset dialogs.
#include <QString>

#include <string>

inline QString Qs(const std::string& text) { return QString::fromStdString(text); }
