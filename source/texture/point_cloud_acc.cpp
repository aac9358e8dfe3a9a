/*
 * Hands out points in batches, either from containers or from a rippled grid laid over an image. A
 * pass starts with reset and calls next_points until it returns 0; each call overwrites the same
 * buffers, so a batch has to be used before the next one is asked for. generation_idx compares
 * version stamps and returns a new number when it finds a change, so results kept under an older
 * number can be recognised as stale. These const methods change the state of the pass, so one
 * object cannot serve two passes at once.
 */
#include <qvs/texture/point_cloud_acc.h>

#include <qvs/platform/geometry/angle.h>
#include <qvs/platform/utility/math.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>

// The default finds nothing and leaves both points as they were.
int gsPointCloudAcc::pick(const giXform3&, const giBox2&, giPoint3&, giPoint3&) const {
    return 0;
}

// Points of containers

gsContainerPointCloudAcc::gsContainerPointCloudAcc(int id, const giBoxArrPoint3* points,
                                                   const giNormArr* normals,
                                                   const giColourcoPageArr* colours,
                                                   PickFunction pick, gsPrf<gsFlagSet> selection,
                                                   const gsRGB& selection_colour, int batch_size)
    : the_id(id), the_points(points), the_normals(normals), the_colours(colours), the_pick(pick),
      the_selection(std::move(selection)), the_selection_colour(selection_colour),
      the_batch_size(std::max(batch_size, 1)), the_stamps(stamps()) {}

// A container that is not given has the fixed stamp 0, so it never appears to change.
std::array<std::uint64_t, 3> gsContainerPointCloudAcc::stamps() const {
    return {the_points ? the_points->version().value() : 0,
            the_normals ? the_normals->version().value() : 0,
            the_colours ? the_colours->version().value() : 0};
}

// Changes are noticed only when this is called: several edits between two calls raise the number
// by one. Storing the new stamps makes a second call return the same number.
int gsContainerPointCloudAcc::generation_idx() const {
    const std::array<std::uint64_t, 3> now = stamps();
    if (now != the_stamps) {
        the_stamps = now;
        ++the_changes_seen;
    }
    return the_generation + the_changes_seen;
}

giBox3 gsContainerPointCloudAcc::box() const {
    return the_points ? the_points->get_box() : giBox3();
}

// An empty selection does not count, so a cloud without colours can be drawn in the one colour
// given to reset until some point is selected.
int gsContainerPointCloudAcc::got_point_colours() const {
    return the_colours || (the_selection && the_selection->num_set() > 0);
}

// Has to run before next_points, which writes into the buffers made here. The number of points
// must then stay the same until the pass ends, since the batch count and the buffer sizes are both
// worked out from it.
void gsContainerPointCloudAcc::reset(const gsRGB& colour) const {
    the_pass_colour = colour;
    const int n = num_points();
    // Division rounded up, without the overflow that adding the_batch_size - 1 to n could cause:
    // 10 points in batches of 4 give 2 + 1 = 3.
    the_num_batches = n / the_batch_size + (n % the_batch_size != 0);
    the_current_batch = 0;
    // One batch at a time: the cloud itself stays in the application's containers.
    const auto size = static_cast<std::size_t>(3 * std::min(n, the_batch_size));
    the_vertex_buffer = std::make_unique<float[]>(size);
    the_normal_buffer = the_normals ? std::make_unique<float[]>(size) : nullptr;
    // Made even if no point has its own colour now, because next_points asks again at each batch.
    the_colour_buffer = std::make_unique<unsigned char[]>(size);
}

// The selection wins over the point's own colour, and the colour given to reset serves points past
// the end of a shorter colour array.
giColour gsContainerPointCloudAcc::colour_of(int point) const {
    if (the_selection && the_selection->get(point))
        return the_selection_colour.gi_colour();
    if (the_colours && point < the_colours->size())
        return (*the_colours)[point];
    return the_pass_colour.gi_colour();
}

int gsContainerPointCloudAcc::next_points() const {
    if (the_current_batch < 0 || the_current_batch >= the_num_batches)
        return 0;
    const int n = num_points();
    const int start = the_current_batch * the_batch_size;
    // The last batch may be short: 10 points in batches of 4 come as 4, 4 and 2, and the next call
    // returns 0.
    const int count = std::min(the_batch_size, n - start);
    const bool colours = got_point_colours();
    for (int k = 0; k < count; ++k) {
        const int point = start + k;
        const auto at = static_cast<std::size_t>(3 * k);
        const giPoint3& p = (*the_points)[point];
        float* vertex = &the_vertex_buffer[at];
        vertex[0] = ut_to_float(p.x);
        vertex[1] = ut_to_float(p.y);
        vertex[2] = ut_to_float(p.z);
        if (the_normals) {
            // Points past the end of a shorter normal array get a default vector, so the buffer
            // does not keep normals from the batch before.
            const giVector3 v = point < the_normals->size() ? (*the_normals)[point] : giVector3();
            float* normal = &the_normal_buffer[at];
            normal[0] = ut_to_float(v.x);
            normal[1] = ut_to_float(v.y);
            normal[2] = ut_to_float(v.z);
        }
        if (colours) {
            const giColour c = colour_of(point);
            unsigned char* colour = &the_colour_buffer[at];
            colour[0] = c.r;
            colour[1] = c.g;
            colour[2] = c.b;
        }
    }
    ++the_current_batch;
    return count;
}

// The work is left to the function given at construction, which learns from the_id which cloud is
// meant. Without one nothing is picked, and the two points are not written in either case.
int gsContainerPointCloudAcc::pick(const giXform3& xform, const giBox2& box, giPoint3&,
                                   giPoint3&) const {
    return the_pick ? the_pick(the_id, xform, box) : 0;
}

// Points of an image

namespace {

/// A buffer of three values for each of `points` points and one more, the end mark.
template <class Value>
std::unique_ptr<Value[]> marked_buffer(int points, Value end) {
    // For a width of 2 this makes 7 values: six for the points and the mark at index 6. A negative
    // count is treated as 0, which leaves the mark alone.
    const auto size = static_cast<std::size_t>(3 * std::max(points, 0) + 1);
    auto buffer = std::make_unique<Value[]>(size);
    buffer[size - 1] = end;
    return buffer;
}

} // namespace

// The buffers hold one row and are made once, here, so the image's width must not grow afterwards.
// Normals and colours get a buffer only if asked for, and next_points tests those pointers to know
// what to fill.
gsImagePointCloudAcc::gsImagePointCloudAcc(qvVellImage* image, const giBox3& box, int colours,
                                           int normals)
    : the_image(image),
      the_min(box.min), the_lengths{box.extent(giAxisX), box.extent(giAxisY), box.extent(giAxisZ)},
      the_normals_flag(normals), the_colours_flag(colours),
      the_vertex_buffer(marked_buffer(width(), -99.0F)),
      the_normal_buffer(normals ? marked_buffer(width(), -99.0F) : nullptr),
      the_colour_buffer(colours ? marked_buffer<unsigned char>(width(), 255) : nullptr) {
    // Taken last so that the first generation_idx call compares with the pixels as they were at
    // construction.
    the_pixels_version = pixels_version();
}

std::uint64_t gsImagePointCloudAcc::pixels_version() const {
    // The heights come from the grid alone; only the colours follow the pixels, which the
    // application may change at any time through the image it shares.
    return the_colours_flag ? the_image->pixels_version().value() : 0;
}

int gsImagePointCloudAcc::generation_idx() const {
    const std::uint64_t version = pixels_version();
    if (version != the_pixels_version) {
        the_pixels_version = version;
        ++the_generation;
    }
    return the_generation;
}

// Points sit in the middle of their cells, half a cell inside the box. With 4 columns over a
// length of 8 from 0, column 0 is at 1 and column 3 at 7.
double gsImagePointCloudAcc::get_col_x(int col) const {
    const double w = width(), lx = the_lengths[0];
    return col / w * lx + the_min.x + (lx / w) * 0.5;
}

double gsImagePointCloudAcc::get_row_y(int row) const {
    const double h = height(), ly = the_lengths[1];
    return row / h * ly + the_min.y + (ly / h) * 0.5;
}

// The height is a cosine wave of the distance from the centre, from z0 to z0 + zlength: the centre
// is at the top, and half a ripple out the cosine is -1 and the height z0. The normal is returned
// through the last argument.
float gsImagePointCloudAcc::get_z(int col, int row, int width, int height, double z0,
                                  double zlength, giVector3& normal) {
    const double cx = width * 0.5, cy = height * 0.5;
    const double radius = 0.5 * std::hypot(width - 1.0, height - 1.0);
    const double r = std::hypot(col - cx, row - cy);
    // Three ripples between the centre and a corner. A grid of one pixel has no ripple, and its
    // zero radius would divide by zero.
    const double ripple = radius / 3;
    const double theta = ripple > 0 ? 360 * utMath::remd(r, ripple) / ripple : 0;
    const double z = z0 + zlength / 2 + zlength / 2 * std::cos(theta / 180 * giPI);
    // At the centre the azimuth has no meaning, so the normal points straight up. Beyond the
    // radius it does too, which does occur: on a 3 by 3 grid the radius is about 1.41, but pixel
    // (0, 0) lies about 2.12 from the centre (1.5, 1.5).
    if (r < 1e-5 || r > radius) {
        normal = {0, 0, 1};
    } else {
        const giAngle azimuth(giAngleRadians, std::atan2(row - cy, col - cx));
        normal = giVector3(1, azimuth, giAngle(giAngleDegrees, theta));
    }
    return ut_to_float(z);
}

double gsImagePointCloudAcc::get_pixel_z(int col, int row, giVector3& normal) const {
    return get_z(col, row, width(), height(), the_min.z, the_lengths[2], normal);
}

// Points are numbered along the rows, as next_points delivers them: with a width of 4, point 5 is
// column 1 of row 1. An empty width returns early because i % w would divide by zero.
giPoint3 gsImagePointCloudAcc::vertex(int i) const {
    const int w = width();
    if (w <= 0)
        return {};
    giVector3 normal;
    return {get_col_x(i % w), get_row_y(i / w), get_pixel_z(i % w, i / w, normal)};
}

giBox3 gsImagePointCloudAcc::box() const {
    return {the_min.x,
            the_min.y,
            the_min.z,
            the_min.x + the_lengths[0],
            the_min.y + the_lengths[1],
            the_min.z + the_lengths[2]};
}

void gsImagePointCloudAcc::reset(const gsRGB&) const {
    // next_points moves on before it reads, so -1 makes row 0 the first. The buffers from the
    // constructor are used again, and the colour is ignored.
    the_current_row = -1;
}

int gsImagePointCloudAcc::next_points() const {
    const int h = height();
    // Once the rows are used up, further calls stop here and do not keep raising the_current_row.
    // Only reset starts over.
    if (the_current_row >= h)
        return 0;
    if (++the_current_row >= h)
        return 0;
    const int w = width(), row = the_current_row;
    const double y = get_row_y(row);
    giVector3 normal;
    for (int col = 0; col < w; ++col) {
        const auto at = static_cast<std::size_t>(3 * col);
        const float z = get_z(col, row, w, h, the_min.z, the_lengths[2], normal);
        float* vertex = &the_vertex_buffer[at];
        vertex[0] = ut_to_float(get_col_x(col));
        vertex[1] = ut_to_float(y);
        vertex[2] = z;
        if (the_normal_buffer) {
            float* n = &the_normal_buffer[at];
            n[0] = ut_to_float(normal.x);
            n[1] = ut_to_float(normal.y);
            n[2] = ut_to_float(normal.z);
        }
        if (the_colour_buffer) {
            short rgb[3];
            // The colours are read from the shared image at each pass, so they show its pixels as
            // they are now.
            the_image->get_pixel(col, row, rgb);
            unsigned char* colour = &the_colour_buffer[at];
            for (int i = 0; i < 3; ++i)
                colour[i] = static_cast<unsigned char>(rgb[i] & 0xff);
        }
    }
    // A batch is one full row, so each call gives the same count until the rows run out.
    return w;
}
