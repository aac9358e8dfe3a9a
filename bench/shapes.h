#pragma once

// The geometry of the benchmark's scenes, made once and drawn both through the library and
// through plain OpenGL, so that both draw the same picture.

#include <qvs/qvs.h>

#include <cstdint>
#include <vector>

/// The side of every frame, in pixels.
constexpr int frame_side = 1024;

/// A torus about the z axis, `around` quads along its big circle and `across` along its tube,
/// with the unit normal of the torus at each node. The nodes wrap, so there are around x across of
/// them, and twice as many triangles, counter-clockwise seen from outside.
giTriBlock torus(double big_radius, double tube_radius, int around, int across);

/// The centre of each part of an assembly of `columns` by `rows` parts spread evenly over the view.
std::vector<giPoint3> part_centres(int columns, int rows);

/// The colour of part `index` of a grid of `columns`: no blue, so no lit pixel has the
/// background's colour.
gsColour part_colour(int index, int columns, int rows);

/// The distinct parts of a grid of `columns` by `rows`, each a torus of 500 triangles whose radii
/// vary from part to part, small enough for its cell.
std::vector<giTriBlock> distinct_parts(int columns, int rows);

/// `count` polylines of `segments` short segments each, wavy rows across the view.
std::vector<std::vector<giPoint3>> wavy_lines(int count, int segments);

/// A cloud of points spread over a square of the view, each with a colour that has no blue.
struct Cloud {
    giBoxArrPoint3 points;
    giColourcoPageArr colours;
};
Cloud random_cloud(int count);

/// A frame as read back: the colour of each pixel as 0xRRGGBB, row by row from the bottom.
using Picture = std::vector<std::uint32_t>;
/// The background of every frame, whose blue no scene has.
constexpr std::uint32_t background_rgb = 0x0000FF;

/// Window pixel (x, y) of a point of the view's -1 to 1 square.
giPoint2 device_point(double x, double y);
