#pragma once

#include <qvs/platform/geometry/point.h>

#include <string>
#include <vector>

/// Cuts lines in device coordinates into the dashes of their line style.
///
/// Each style is a pattern of characters, one for every `scale_factor` pixels along the line: '0'
/// is a gap and any other character is drawn. The phase of the pattern runs on from one segment to
/// the next in the same style, so that a dashed polyline keeps its rhythm round its corners; it
/// starts afresh when the style changes or on `reset_pattern`.
///
///     fount.draw_between(a, b, style);
///     while (fount.next_visible_segment(&s, &e))
///         draw(s, e);
class gsLineFount {
public:
    /// Styles 0 to `max_style`, none yet defined. A style that is not defined draws solid.
    explicit gsLineFount(unsigned max_style);

    void define_style(unsigned style, const char* pattern);
    /// Pixels per pattern character; 1 at first.
    void scale_factor(double pixels) { the_scale_factor = pixels; }

    /// Starts a segment. Ends that coincide start nothing and leave the phase as it was.
    void draw_between(const giPoint2& a, const giPoint2& b, unsigned style);
    /// The next piece to draw of the segment; 0 when there is none left.
    int next_visible_segment(giPoint2* start, giPoint2* end);
    void reset_pattern() {
        the_index = 0;
        the_fraction = 0.0;
    }

private:
    struct Style {
        std::string pattern;
        bool defined = false;
        bool uniform = true;
    };

    /// The characters left in the run at the phase, the current one included.
    unsigned next_vis_change() const;
    giPoint2 pixel_coords(double distance) const { return the_start + the_direction * distance; }
    /// Moves the phase to `characters` from the start of the character at the phase.
    void move_phase_within(double characters);
    bool in_gap() const { return the_pattern->at(the_index) == '0'; }

    std::vector<Style> the_styles;
    double the_scale_factor = 1.0;
    unsigned the_style;
    const std::string* the_pattern = nullptr;
    unsigned the_pattern_length = 0;
    bool the_uniform = true;
    giPoint2 the_start;
    giPoint2 the_end;
    giVector2 the_direction;
    double the_length = 0.0;
    double the_distance = 0.0;
    int the_finished = 1;
    unsigned the_index = 0;
    double the_fraction = 0.0;
};
