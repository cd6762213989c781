#pragma once
// The firmware dialog's bar: the gradient bar with its percentage written over it.
#include "controls/gradient_progress.h"

class PercentProgress : public CGradientProgressCtrl {
public:
    using CGradientProgressCtrl::CGradientProgressCtrl;
    // The whole percentage of the range that the position covers (0 for an empty range).
    int Percent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
