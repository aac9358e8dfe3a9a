#pragma once

#include <qvs/platform/container/list.h>

/// Turns line widths in millimetres into pixels, in whole steps below the last threshold.
class gsLineWidthSteps {
public:
    /// Thresholds in millimetres, in increasing order.
    void steps(const doublecoSList& thresholds) { the_steps = thresholds; }
    const doublecoSList& steps() const { return the_steps; }

    /// 1 below the first threshold, 2 below the second and so on; past the last, the true width in
    /// pixels, but never less than one step more than the thresholds give.
    double width_in_pixels(double width, double mm_per_pixel) const;

private:
    doublecoSList the_steps;
};
