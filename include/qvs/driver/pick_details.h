#pragma once

#include <qvs/base/pick_enums.h>
#include <qvs/platform/geometry/box.h>

/// Where a pick looks. Apertures are plain values: a driver keeps its own copy.
class gsPickAperture {
public:
    gsPickAperture() = default;
    gsPickAperture(const gsPickAperture&) = default;
    gsPickAperture& operator=(const gsPickAperture&) = default;
    virtual ~gsPickAperture() = default;

    virtual qvPickApertureType type() const = 0;
    /// A new aperture of the same kind and value, owned by the caller.
    virtual gsPickAperture* copy() const = 0;
};

/// A pick aperture that is a box in device coordinates, in pixels.
class gsDCPickAperture : public gsPickAperture, public giBox2 {
public:
    explicit gsDCPickAperture(const giBox2& box) : giBox2(box) {}
    gsDCPickAperture(const giPoint2& corner, const giPoint2& opposite) : giBox2(corner, opposite) {}
    /// The square of side `size` centred on `centre`.
    gsDCPickAperture(const giPoint2& centre, double size);

    giBox2 dc_box() const { return *this; }

    qvPickApertureType type() const override { return qvDC_PICK_APERTURE; }
    gsPickAperture* copy() const override { return new gsDCPickAperture(*this); }
};

/// The part of a hit segment that lay inside the aperture, in world coordinates, and where it
/// starts and ends along the segment (0 at its start, 1 at its end).
class gsPickDetLineClip {
public:
    /// No detail: the status is `giClipOutside`.
    gsPickDetLineClip() = default;
    /// The proportions are clamped into [0, 1].
    gsPickDetLineClip(giClipStatus status, const giPoint3& start, const giPoint3& end, double prop0,
                      double prop1);

    giClipStatus clip_status() const { return the_clip_status; }
    const giPoint3& start() const { return the_start; }
    const giPoint3& end() const { return the_end; }
    double prop0() const { return the_prop0; }
    double prop1() const { return the_prop1; }

    int invalid() const { return the_clip_status == giClipOutside; }
    /// Keeps the points and proportions.
    void set_invalid() { the_clip_status = giClipOutside; }

private:
    giClipStatus the_clip_status = giClipOutside;
    giPoint3 the_start;
    giPoint3 the_end;
    double the_prop0 = 0;
    double the_prop1 = 0;
};

/// How near and how far a hit lies, a larger value being nearer. Near at the largest double marks
/// an empty range.
class gsPickDetZRange {
public:
    gsPickDetZRange() = default;
    gsPickDetZRange(double near, double far) : the_near(near), the_far(far) {}

    double get_near() const { return the_near; }
    double get_far() const { return the_far; }

    int invalid() const { return the_near == DBL_MAX; }
    /// Empties the range; far is kept, and the next merge overwrites it.
    void set_invalid() { the_near = DBL_MAX; }
    /// Widens the range to take in z.
    void merge(double z);

private:
    double the_near = DBL_MAX;
    double the_far = 0;
};
