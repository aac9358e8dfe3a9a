#pragma once

#include <qvs/platform/curve/wbx_surf.h>

#include <memory>
#include <vector>

/// One side of an edge, as a face's loop runs along it: a curve in the surface's parameters, from
/// its start to its end in the loop's direction, and the edge's own curve in space when there is
/// one.
class topHalfedge {
public:
    explicit topHalfedge(wbxCurvePtr2 pcurve, wbxCurvePtr3 edge_curve = {})
        : the_pcurve(std::move(pcurve)), the_edge_curve(std::move(edge_curve)) {}

    const wbxCurvePtr2& pcurve() const { return the_pcurve; }
    /// Empty when the half-edge has no edge of its own.
    const wbxCurvePtr3& edge_curve() const { return the_edge_curve; }
    void edge_curve(wbxCurvePtr3 curve) { the_edge_curve = std::move(curve); }

private:
    wbxCurvePtr2 the_pcurve;
    wbxCurvePtr3 the_edge_curve;
};

/// A closed run of half-edges in a surface's parameters, each starting where the one before ends.
class topLoop {
public:
    /// Appends a half-edge and returns it; it keeps its address while the loop lives.
    topHalfedge& add_halfedge(wbxCurvePtr2 pcurve, wbxCurvePtr3 edge_curve = {});

    int num_halfedges() const { return static_cast<int>(the_halfedges.size()); }
    const topHalfedge& halfedge(int index) const { return *the_halfedges[index]; }
    topHalfedge& halfedge(int index) { return *the_halfedges[index]; }

    topLoop() = default;
    topLoop(const topLoop& other);
    topLoop& operator=(const topLoop& other) { return *this = topLoop(other); }
    topLoop(topLoop&&) = default;
    topLoop& operator=(topLoop&&) = default;

private:
    std::vector<std::unique_ptr<topHalfedge>> the_halfedges;
};

/// A region of a surface bounded by loops in its parameters. A point belongs to the face when
/// it lies inside an odd number of loops, so the outer loop and the holes may run either way.
/// A face without loops is the whole surface.
///
///     topFace face(surface);
///     face.add_loop().add_halfedge(outer_circle);
///     face.add_loop().add_halfedge(hole_circle);
class topFace {
public:
    /// Shares the surface.
    explicit topFace(wbxSurfPtr surface) : the_surface(std::move(surface)) {}

    const wbxSurfPtr& surface() const { return the_surface; }
    void surface(wbxSurfPtr surface) { the_surface = std::move(surface); }

    /// Appends an empty loop and returns it; it keeps its address while the face lives.
    topLoop& add_loop();
    int num_loops() const { return static_cast<int>(the_loops.size()); }
    const topLoop& loop(int index) const { return *the_loops[index]; }
    topLoop& loop(int index) { return *the_loops[index]; }

    /// A box that holds the face, to about a thousandth of its size. Unbounded when the face has
    /// no loops and its surface is unbounded; empty when it has no surface.
    giBox3 box() const;

    topFace(const topFace& other);
    topFace& operator=(const topFace& other) { return *this = topFace(other); }
    topFace(topFace&&) = default;
    topFace& operator=(topFace&&) = default;

private:
    wbxSurfPtr the_surface;
    std::vector<std::unique_ptr<topLoop>> the_loops;
};

/// Walks the items of an owner by index, which must outlive it:
/// `for (topLoopIT it(face); ++it;) use(it());`.
template <class Owner, class Item, int (Owner::*Count)() const,
          const Item& (Owner::*Get)(int) const>
class topIndexIT {
public:
    explicit topIndexIT(const Owner& owner) : the_owner(&owner) {}

    int operator++() { return ++the_index < (the_owner->*Count)(); }
    const Item& operator()() const { return (the_owner->*Get)(the_index); }

private:
    const Owner* the_owner;
    int the_index = -1;
};

/// The loops of a face, in order.
using topLoopIT = topIndexIT<topFace, topLoop, &topFace::num_loops, &topFace::loop>;
/// The half-edges of a loop, in order.
using topHalfedgeIT = topIndexIT<topLoop, topHalfedge, &topLoop::num_halfedges, &topLoop::halfedge>;
