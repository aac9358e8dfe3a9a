/*
 * Checks the arguments before a pen exists, so a refused call returns nullopt with gdBAD_ARGUMENT
 * recorded.
 */
#include <qvs/platform/gdi/pen.h>

#include "fail.h"

#include <algorithm>

std::optional<gdPen> gdPen::create(int width, gdColour colour,
                                   std::span<const std::uint32_t> dashes) {
    const bool all_zero =
        std::ranges::all_of(dashes, [](std::uint32_t entry) { return entry == 0; });
    // all_of holds for an empty range, hence the separate test: passing no dashes is accepted.
    if (width < 0 || dashes.size() > max_dashes || (!dashes.empty() && all_zero)) {
        gd_fail(gdBAD_ARGUMENT);
        return std::nullopt;
    }
    gdPen pen;
    pen.the_width = width;
    pen.the_colour = colour;
    std::ranges::copy(dashes, pen.the_dashes.begin());
    pen.the_dash_count = dashes.size();
    return pen;
}
