#pragma once

#include <qvs/platform/curve/cs_curve.h>
#include <qvs/platform/curve/cs_surf.h>
#include <qvs/platform/utility/copy.h>

#include <memory>
#include <vector>

/// A surface with the curves, in its parameters, that cut it: each trim curve is a closed loop,
/// normally a `csNurbCurve2` or a `csPolyline2`.
///
/// The surface is either owned or borrowed; trim curves are shared, so that another trimmed
/// surface can be given the same ones without copying.
class csTrimmedSurf {
public:
    /// Takes the surface over.
    explicit csTrimmedSurf(std::unique_ptr<csSurf> surface);
    /// Borrows the surface, which must outlive this object.
    explicit csTrimmedSurf(csSurf& surface) : the_surface(&surface) {}
    /// Copies the surface and every trim curve.
    csTrimmedSurf(utCopy, const csTrimmedSurf& other);
    csTrimmedSurf(const csTrimmedSurf&) = delete;
    csTrimmedSurf& operator=(const csTrimmedSurf&) = delete;

    csSurf& surface() { return *the_surface; }
    const csSurf& surface() const { return *the_surface; }
    int owns_surface() const { return the_owned != nullptr; }

    int num_trim_curves() const { return static_cast<int>(the_trim_curves.size()); }
    const csCurve& trim_curve(int index) const { return *the_trim_curves[index]; }
    /// Appends a curve; a null one is ignored.
    void add_trim_curve(std::unique_ptr<csCurve> curve);
    /// Uses the trim curves of another trimmed surface in place of these.
    void share_trim_curves(const csTrimmedSurf& other) { the_trim_curves = other.the_trim_curves; }

    /// The box of the whole surface, trimmed or not.
    giBox3 box() const { return the_surface->box(); }
    giBox3 box(const giXform3& xform) const { return the_surface->box(xform); }

    void print(std::ostream& out) const;

private:
    std::unique_ptr<csSurf> the_owned;
    csSurf* the_surface;
    std::vector<std::shared_ptr<const csCurve>> the_trim_curves;
};

std::ostream& operator<<(std::ostream& out, const csTrimmedSurf& surface);
