/*
 * Step rules for the numeric spin: RatioStep moves a ratio code by 1 or by 5 depending on its
 * size, and FrequencyStep snaps a moved position to the neighbouring plot-table frequency, clamped
 * to minimum..maximum.
 */
#include "model/numeric_steps.h"

#include <climits>

#include "model/value_tables.h"

int RatioStep(int a, int delta) {
    // Widened so that a step of 5 next to INT_MAX or INT_MIN cannot overflow before the clamp
    // below.
    long long b = a;
    if (delta > 0) b += a <= 10 ? 1 : 5;
    // Only codes 1..10 step down by 1; 11 gives 6, and 0 gives -5.
    if (delta < 0) b -= a >= 1 && a <= 10 ? 1 : 5;
    // The spin clamps into its range afterwards; here only the int ends matter.
    return b > INT_MAX ? INT_MAX : b < INT_MIN ? INT_MIN : static_cast<int>(b);
}

int FrequencyStep(int position, int current, int minimum, int maximum) {
    if (position == current) return position;
    const int i = FreqToPlotIndex(position);
    if (position > current) {
        // At the last table index the position stays on the last point.
        const int next = static_cast<int>(PlotFrequencyTable[i == PlotPointCount - 1 ? i : i + 1]);
        return next > maximum ? maximum : next;
    }
    // A step down never goes below table index 1; index 0 is never returned.
    const int previous = static_cast<int>(PlotFrequencyTable[i <= 1 ? 1 : i - 1]);
    return previous < minimum ? minimum : previous;
}
