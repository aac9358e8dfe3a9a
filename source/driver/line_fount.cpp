/*
 * Cuts a straight segment into the visible dashes of a line style, whose pattern is a string
 * repeated along the line with '0' for a gap. draw_between sets up the segment, then
 * next_visible_segment gives one dash a call until it returns 0. The place in the pattern carries
 * over between segments of one style, so dashes run on round the corners of a polyline. Apart from
 * this, a table of thresholds turns line widths into pixels.
 */
#include <qvs/driver/line_fount.h>

#include <qvs/driver/line_width_steps.h>

#include <algorithm>
#include <cmath>

namespace {

/// What a style draws when it has no pattern of its own.
const std::string solid = "1";

} // namespace

// The starting style is one past the last that can be defined, so the first segment in a defined
// style resets the pattern.
gsLineFount::gsLineFount(unsigned max_style)
    : the_styles(static_cast<std::size_t>(max_style) + 1), the_style(max_style + 1) {}

void gsLineFount::define_style(unsigned style, const char* pattern) {
    if (style >= the_styles.size())
        return;
    Style& entry = the_styles[style];
    entry.pattern = pattern ? pattern : "";
    entry.defined = true;
    // An empty pattern counts as uniform, and front() is then not called.
    entry.uniform = std::all_of(entry.pattern.begin(), entry.pattern.end(),
                                [&](char c) { return c == entry.pattern.front(); });
}

void gsLineFount::draw_between(const giPoint2& a, const giPoint2& b, unsigned style) {
    // This also keeps the division by the length below away from zero.
    if (a.coincident(b, 1e-5))
        return;
    if (!std::isfinite(a.distance(b))) {
        // Such a segment has no dashes to count; draw nothing rather than walk it for ever.
        the_finished = 1;
        return;
    }
    if (style != the_style)
        reset_pattern();
    the_style = style;
    the_start = a;
    the_end = b;
    the_length = a.distance(b);
    the_direction = (b - a) / the_length;
    the_distance = 0.0;
    the_finished = 0;
    // A style out of range or not defined is drawn solid.
    const bool known = style < the_styles.size() && the_styles[style].defined;
    the_pattern = known ? &the_styles[style].pattern : &solid;
    the_uniform = known ? the_styles[style].uniform : true;
    the_pattern_length = static_cast<unsigned>(the_pattern->size());
}

int gsLineFount::next_visible_segment(giPoint2* start, giPoint2* end) {
    if (the_finished)
        return 0;
    // Without a positive length per character there is no rhythm to follow: draw it whole.
    if (the_uniform || !(the_scale_factor > 0.0)) {
        // One call settles a uniform pattern: "000" draws nothing, "11" or an empty one draws the
        // whole segment.
        the_finished = 1;
        if (!the_pattern->empty() && the_pattern->front() == '0')
            return 0;
        *start = pixel_coords(the_distance);
        *end = the_end;
        return 1;
    }
    const double f = the_scale_factor;
    unsigned k = next_vis_change();
    while (in_gap()) {
        // With two characters left in the gap, half of the first used and a factor of 2, the gap
        // is (2 - 0.5) * 2 = 3 long.
        const double gap = (k - the_fraction) * f;
        if (the_distance + gap > the_length) {
            // The segment ends inside the gap, so the phase moves by the part used and the next
            // segment resumes there.
            move_phase_within(the_fraction + (the_length - the_distance) / f);
            the_finished = 1;
            return 0;
        }
        the_distance += gap;
        the_index = (the_index + k) % the_pattern_length;
        the_fraction = 0.0;
        k = next_vis_change();
    }
    const double run = (k - the_fraction) * f;
    const double from = the_distance;
    double to = from + run;
    if (to > the_length) {
        move_phase_within(the_fraction + (the_length - from) / f);
        the_finished = 1;
        to = the_length;
    } else {
        the_index = (the_index + k) % the_pattern_length;
        the_fraction = 0.0;
        the_distance = to;
    }
    *start = pixel_coords(from);
    *end = pixel_coords(to);
    return 1;
}

// Counts the equal characters from the index on, wrapping at the end: "1101" at index 3 gives 3.
// The bound stops the loop when they are all equal.
unsigned gsLineFount::next_vis_change() const {
    const char current = the_pattern->at(the_index);
    unsigned steps = 1;
    while (steps < the_pattern_length &&
           the_pattern->at((the_index + steps) % the_pattern_length) == current)
        ++steps;
    return steps;
}

// From index 3 of a pattern of four, 2.75 characters lead to index 1 and fraction 0.75.
void gsLineFount::move_phase_within(double characters) {
    const double whole = std::trunc(characters);
    the_index = (the_index + static_cast<unsigned>(whole)) % the_pattern_length;
    the_fraction = characters - whole;
}

double gsLineWidthSteps::width_in_pixels(double width, double mm_per_pixel) const {
    double step = 1.0;
    for (const double threshold : the_steps) {
        if (threshold > width)
            return step;
        step += 1.0;
    }
    // Past the last threshold the true width takes over once it is larger: after three thresholds,
    // 2 mm at 0.25 mm a pixel gives max(4, 8) = 8.
    return std::max(step, width / mm_per_pixel);
}
