#pragma once

#include <qvs/base/base.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/geometry/barycentric.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/texture/image.h>

#include <cstdint>
#include <memory>
#include <vector>

class qvRenderer;

/// A pixel of the index image. The default is invalid.
class gsPoint2i {
public:
    static constexpr std::int32_t invalid_coordinate = INT32_MIN;

    gsPoint2i() = default;
    gsPoint2i(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    bool invalid() const { return x == invalid_coordinate; }
    bool operator==(const gsPoint2i&) const = default;

    std::int32_t x = invalid_coordinate;
    std::int32_t y = invalid_coordinate;
};

/// One nearest-pixel search: the pixel under the point, and the covered pixel it found.
class gsTriPoint {
public:
    /// Where a search stands.
    enum State : std::int32_t { landed_state = 0, swum_state = 1, created_state = 2 };

    gsTriPoint() = default;
    explicit gsTriPoint(const gsPoint2i& start) : the_start(start) {}
    gsTriPoint& become(utCopy, const gsTriPoint& other) { return *this = other; }

    bool invalid() const { return the_start.invalid(); }
    /// The start pixel itself was covered.
    void landed() { the_state = landed_state; }
    /// A ring search found `shore`.
    void swam_to_shore(const gsPoint2i& shore) {
        the_shore = shore;
        the_state = swum_state;
    }

    State state() const { return the_state; }
    const gsPoint2i& start() const { return the_start; }
    const gsPoint2i& shore() const { return the_shore; }

private:
    State the_state = created_state;
    gsPoint2i the_start;
    gsPoint2i the_shore;
};

/// The searches that an interpolator made while its diagnostics were on.
class gsTripTrace {
public:
    void add(const gsTriPoint& point) { the_points.append(point); }
    void clear() { the_points.clear(); }
    const coPageArr<gsTriPoint>& iterator() const { return the_points; }
    int size() const { return the_points.size(); }
    /// The smallest and largest start pixels; with no records, min is (INT32_MAX, INT32_MAX) and
    /// max (INT32_MIN, INT32_MIN).
    void get_box(gsPoint2i& min, gsPoint2i& max) const;

private:
    coPageArr<gsTriPoint> the_points;
};

/// Evaluates a mapping given as a triangulation: the nodes' x and y are the domain, their (u, v)
/// the values. For a point it finds the triangle that holds it and interpolates (u, v) there.
///
/// The triangle is found through an image of n by n pixels in which each triangle is drawn in a
/// colour that codes its index, on white; a look-up reads the pixel under the point and rings
/// around it. `make_image` must be called before any look-up.
class qvTripolator : public qvBase {
public:
    QV_COUNT_INSTANCES(qvTripolator);

    /// Takes over the block, and moves its node positions into the unit square.
    qvTripolator(giTriBlock* block, int n);
    /// The tolerance, in units of (u, v), sets how far `find_nearest` looks: 0 gives 10 pixels.
    qvTripolator(giTriBlock* block, double tolerance, int n);
    qvTripolator(const qvTripolator&) = delete;
    qvTripolator& operator=(const qvTripolator&) = delete;
    ~qvTripolator() override;

    /// The index image, drawn on first use; the interpolator owns it. When no off-screen window
    /// can be had, it is a white image named "jxWindowDIB failed" and a platform error is
    /// reported.
    qvVellImage* make_image();
    /// Draws on `renderer`, which must outlive `make_image`, instead of a renderer of its own;
    /// the image takes the renderer's size.
    void set_utest_renderer(qvRenderer* renderer);
    /// Releases the renderer and off-screen window that interpolators share.
    static void delete_cached_renderer();

    /// (u, v) at p, from the triangle that holds p; a point whose x is the most negative double
    /// when no triangle does.
    giPoint2 interpolate(const giPoint2& p) const;
    /// (u, v) from the triangle of the nearest covered pixel, extrapolated and kept within the
    /// box of (u, v) when p lies beside it; x is the most negative double when none is near.
    giPoint2 interpolate_nearest(const giPoint2& p) const;
    void find_nearest(const giPoint2& p, giPoint2& xy, giPoint2& uv) const;

    /// The weights of p, in normalised coordinates, in triangle `tri`, and whether it lies outside.
    void evaluate_bcc_tri(const giPoint2& p, int tri, int mode, giBarycentricCoords& bcc,
                          int& outside) const;
    giPoint2 interpolate_uv_bcc(int tri, const giBarycentricCoords& bcc) const;
    giPoint2 interpolate_xy_bcc(int tri, const giBarycentricCoords& bcc) const;

    /// Appends the 8r pixels at distance r from (x, y): rows y - r and y + r, then the columns.
    static void get_pixel_ring(int x, int y, int r, std::vector<gsPoint2i>& ring);
    /// The height at (x, y) of the plane of the triangle.
    static double intersect(const giPoint3 p[3], double x, double y);

    const giBox2& uv_box() const { return the_uv_box; }
    /// The domain box, as the nodes were given.
    giBox2 xyz_box() const;
    const giTriBlock* tri_block() const { return the_tri_block.get(); }
    int hit_radius() const { return the_hit_radius; }
    void set_hit_radius(int radius) { the_hit_radius = radius; }
    void diagnostics(int on) { the_diagnostics = on; }
    int diagnostics() const { return the_diagnostics; }
    const gsTripTrace& trace() const { return the_trace; }
    /// A new image of the index image on orange, with each traced search marked: a start pixel
    /// that landed green, one never placed red, and one that swam magenta with its shore yellow.
    /// The caller owns it; null when no off-screen window can be had.
    qvVellImage* diagnostic_image() const;

protected:
    void init(giTriBlock* block, double tolerance, int n);
    /// Draws the block in index colours on the renderer and reads the image back.
    void make_image_on_renderer(qvRenderer* renderer);
    /// Makes `image` the index image, and keeps the arrays that look-ups read.
    void use_image(qvVellImage* image);

private:
    giPoint2 normalised(const giPoint2& p) const;
    gsPoint2i start_pixel(const giPoint2& normalised_point) const;
    bool covered(const gsPoint2i& pixel) const;
    /// The triangle that a covered pixel codes, or -1 when it codes none of this block.
    int triangle_at(const gsPoint2i& pixel) const;
    int triangle_holding(const giPoint2& normalised_point, giBarycentricCoords& bcc) const;

    int the_image_size = 0;
    std::unique_ptr<giTriBlock> the_tri_block;
    int the_hit_radius = 10;
    qvHandle<qvVellImage> the_image;
    double the_x_origin = 0, the_y_origin = 0, the_x_extent = 1, the_y_extent = 1;
    giBox2 the_uv_box;
    qvRenderer* the_utest_renderer = nullptr;
    const giTriArr* the_triangles = nullptr;
    const giBoxArrPoint2* the_parameters = nullptr;
    const giBoxArrPoint3* the_positions = nullptr;
    int the_diagnostics = 0;
    mutable gsTripTrace the_trace;
};
