/*
 * Holds what a pick works with: a square aperture, a clipped piece of line and a range of depths.
 */
#include <qvs/driver/pick_details.h>

#include <algorithm>

gsDCPickAperture::gsDCPickAperture(const giPoint2& centre, double size)
    : giBox2(centre.x - size / 2, centre.y - size / 2, centre.x + size / 2, centre.y + size / 2) {}

gsPickDetLineClip::gsPickDetLineClip(giClipStatus status, const giPoint3& start,
                                     const giPoint3& end, double prop0, double prop1)
    : the_clip_status(status), the_start(start), the_end(end),
      the_prop0(std::clamp(prop0, 0.0, 1.0)), the_prop1(std::clamp(prop1, 0.0, 1.0)) {}

// A larger z is nearer: merging -0.5 and then -0.2 gives near -0.2 and far -0.5.
void gsPickDetZRange::merge(double z) {
    if (invalid())
        the_near = the_far = z;
    else if (z > the_near)
        the_near = z;
    else if (z < the_far)
        the_far = z;
}
