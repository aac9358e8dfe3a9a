/*
 * Holds a glyph as contours of curves and polylines, and flattens them into an outline only when
 * one is asked for. An empty outline means that none is built yet, so adding a segment throws the
 * old one away. A built outline serves later requests as long as its tolerance and point limit are
 * near enough. Hatch lines are cut from the current outline and kept until it or their number
 * changes, while the cached bitmap is stored as the caller gives it.
 */
#include <qvs/font/character.h>

#include <algorithm>
#include <cmath>
#include <cstring>

void gsCharacterBitmap::become(utCopy, int a, int b, int c, int d, int e, const char* bytes,
                               int nbytes) {
    // Null bytes or a negative count make an empty bitmap, which also keeps memcpy away from a
    // null source.
    nbytes = bytes ? std::max(nbytes, 0) : 0;
    if (nbytes > capacity())
        the_bytes.assign(static_cast<std::size_t>(nbytes), 0);
    if (nbytes > 0)
        std::memcpy(the_bytes.data(), bytes, static_cast<std::size_t>(nbytes));
    the_nbytes = nbytes;
    const int numbers[] = {a, b, c, d, e};
    std::copy(std::begin(numbers), std::end(numbers), the_numbers);
}

// The pointer leads into this object's own buffer, which can be longer than the bitmap after a
// smaller one was copied in, so go by `nbytes`.
const char* gsCharacterBitmap::bitmap(int& a, int& b, int& c, int& d, int& e, int& nbytes) const {
    a = the_numbers[0];
    b = the_numbers[1];
    c = the_numbers[2];
    d = the_numbers[3];
    e = the_numbers[4];
    nbytes = the_nbytes;
    return the_bytes.data();
}

qvCharacter::qvCharacter(int ncontours)
    : the_contours(static_cast<std::size_t>(std::max(ncontours, 0))),
      the_outline(std::make_unique<qvMultiline>(ncontours, 1)),
      the_ncontours(std::max(ncontours, 0)) {}

qvCharacter::~qvCharacter() = default;

void qvCharacter::new_contour() {
    ++the_current_contour;
}

void qvCharacter::add_segment(const csBezCurve3* curve) {
    // The contours are allotted in the constructor, so segments past the last one are dropped.
    if (the_current_contour < the_ncontours) {
        the_contours[the_current_contour].add_segment(curve);
        the_has_curves = 1;
        forget_outline();
    }
}

void qvCharacter::add_segment(const csPolyline3* polyline) {
    if (the_current_contour < the_ncontours) {
        the_contours[the_current_contour].add_segment(polyline);
        forget_outline();
    }
}

// Frees the outline, so a pointer that `outline` gave earlier must not be used after a segment is
// added.
void qvCharacter::forget_outline() {
    if (the_outline->size() == 0)
        return;
    the_outline = std::make_unique<qvMultiline>(the_ncontours, 1);
    the_outline_changed = 1;
}

qvMultiline* qvCharacter::outline() {
    if (the_ncontours == 0)
        return the_outline.get();
    // A stored tolerance of 100.0 is replaced by 1.0 and a limit of -1 by 250; otherwise the
    // values of earlier requests apply again.
    return outline(qvDO_NOT_REGENERATE_CURVE, the_tolerance == 100.0 ? 1.0 : the_tolerance,
                   the_point_limit == -1 ? 250 : the_point_limit);
}

qvMultiline* qvCharacter::outline(qvRegenerateCurve mode, double tolerance, int point_limit) {
    if (the_ncontours == 0)
        return the_outline.get();
    tolerance = std::fabs(tolerance);
    the_point_limit = point_limit;
    // Only a rebuild sets the flag again, so hatches follow the outline that was asked for last.
    the_outline_changed = 0;
    if (the_outline->size() == 0 || !keeps_outline(mode, tolerance))
        build_outline(tolerance, point_limit);
    return the_outline.get();
}

bool qvCharacter::keeps_outline(qvRegenerateCurve mode, double tolerance) const {
    // Cut short at another limit, or not, it is another outline.
    if (the_has_curves && the_point_limit != the_outline_point_limit)
        return false;
    if (!the_has_curves || mode == qvDO_NOT_REGENERATE_CURVE)
        return true;
    const double current = the_tolerance;
    // A finer outline would only be cut short by the limit again.
    if (current > tolerance && the_point_limit > 0 && num_points() > the_point_limit)
        return true;
    // With a current tolerance of 0.5, a request for 0.8 keeps the outline, since it is finer than
    // needed but within a factor of two; 1.2 does not.
    if (current <= tolerance && tolerance <= 2 * current)
        return true;
    // Lets a slightly finer request pass: from 1.0 to 0.95 differs by 0.05, under 0.095, and keeps
    // the outline, but 0.9 differs by 0.1, over 0.09, and rebuilds.
    return tolerance / 10 > std::fabs(current - tolerance);
}

void qvCharacter::build_outline(double tolerance, int point_limit) {
    auto outline = std::make_unique<qvMultiline>(the_ncontours, 1);
    for (const qvContour& contour : the_contours)
        contour.create_outline(tolerance, point_limit, outline->add());
    // Replaced only once complete, so an exception while flattening leaves the old outline in
    // place.
    the_outline = std::move(outline);
    the_outline_changed = 1;
    the_tolerance = tolerance;
    the_outline_point_limit = point_limit;
}

qvHatchLines* qvCharacter::hatches(int nhatches, double width) {
    if (the_ncontours == 0)
        return nullptr;
    if (nhatches != the_hatch_count) {
        the_outline_changed = 1;
        the_hatch_count = nhatches;
    }
    // The outline already taken, as it was drawn; the default one only when none was built yet.
    const qvMultiline* const current = the_outline->size() ? the_outline.get() : outline();
    if (the_outline_changed) {
        the_hatch_lines = qvHatch2d(nhatches, width).create_hatches(current);
        the_outline_changed = 0;
    }
    return the_hatch_lines.get();
}

void qvCharacter::cache_bitmap(int a, int b, int c, int d, int e, const char* bytes, int nbytes) {
    if (the_bitmap)
        the_bitmap->become(utCOPY, a, b, c, d, e, bytes, nbytes);
    else
        the_bitmap = std::make_unique<gsCharacterBitmap>(a, b, c, d, e, bytes, nbytes);
}

// Leaves `height` untouched when there is no bitmap; otherwise it is the first of the five stored
// numbers.
int qvCharacter::has_bitmap(int& height) const {
    if (!the_bitmap)
        return 0;
    int ignored[4], nbytes;
    the_bitmap->bitmap(height, ignored[0], ignored[1], ignored[2], ignored[3], nbytes);
    return 1;
}
