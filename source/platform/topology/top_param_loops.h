#pragma once

// The loops of a face as closed polygons in its surface's parameters, shared by the face's box,
// the trimmer and the face triangulator.

#include <qvs/platform/topology/top_face.h>

#include <span>
#include <vector>

/// A closed polygon: the last point joins the first, which it does not repeat.
using topPolygon2 = std::vector<giPoint2>;

/// Whether loops that do not close are an error, or are closed by a straight segment.
enum class topLoopGaps : int { refuse, bridge };

/// Polygonises every loop of `face` so that its image on the surface keeps within `tolerance`
/// (model units) of the true boundary. Points closer than `gap` in the parameters are merged;
/// `shift`, when given, receives the farthest that a merged point lies on the surface from the
/// one kept for it. Loops of fewer than three points are left out. Returns false, with `loops`
/// unspecified, when a parameter curve is missing or unbounded, or, when gaps are refused, when a
/// half-edge does not start within `gap` of where the one before it ends or a loop does not close
/// within it.
bool top_param_loops(const topFace& face, double tolerance, double gap, topLoopGaps gaps,
                     std::vector<topPolygon2>& loops, double* shift = nullptr);

/// The range of parameters that the face's loops span: the shorter side of the box of its
/// parameter curves (the longer one when the shorter is 0), or 1 when they span none or an
/// unbounded one.
double top_param_span(const topFace& face);

/// Twice the signed area: positive when the polygon runs counter-clockwise.
double top_twice_area(std::span<const giPoint2> polygon);

/// Whether `p` lies inside an odd number of the polygons.
bool top_inside(std::span<const topPolygon2> polygons, const giPoint2& p);

/// Turns the outermost loops counter-clockwise, the loops inside them clockwise, and so on, so
/// that the face lies to the left of every loop.
void top_orient_loops(std::vector<topPolygon2>& loops);

/// The box of the polygons' points.
giBox2 top_param_box(std::span<const topPolygon2> polygons);
