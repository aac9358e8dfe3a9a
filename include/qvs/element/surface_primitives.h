#pragma once

#include <qvs/base/print.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/curve/cs_bez_surf.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>
#include <qvs/platform/curve/wbx_surf.h>
#include <qvs/platform/topology/top_topology.h>
#include <qvs/platform/utility/copy.h>

#include <cstdint>
#include <memory>

class giTriBlock;
class gsTessSurf;
class gsTriCache;
class qvSurfApprox;

/// The features that a surface's triangulation delivers for each node besides its position.
enum qvTriFeatureFlag : int {
    qvTRI_FEATURE_NORMALS = 1,
    qvTRI_FEATURE_CURVATURES = 2,
    qvTRI_FEATURE_PARAMETERS = 4,
};

/// What surfaces and faces share: a wireframe cache, and the triangulation made for the surface
/// approximation in force, with the features that the flags ask for.
class qvTessellatedSurface : public qvGraphicalPrimitive {
public:
    ~qvTessellatedSurface() override;

    /// The wireframe's polygons; drawing fills it, so a const element hands it out too.
    gsTessSurf& polygonizer() const { return *the_polygonizer; }
    /// Null until the first triangulation.
    const gsTriCache* tri_cache() const { return the_tri_cache.get(); }
    /// Takes the cache and deletes the one held before.
    void tri_cache(gsTriCache* cache) const;
    /// A sum of `qvTriFeatureFlag`; 1 (normals) at first.
    int get_tri_feature_flags() const { return the_feature_flags; }
    /// Asks for other features, and drops the triangulation made for the old ones.
    void set_tri_feature_flags(int flags);

    /// Triangulates to the approximation's U value as a tolerance in model units, unless the
    /// triangulation held was made for an equal approximation. The cache holds the very object, so
    /// it must be counted and on the heap. A failure calls the tessellation failure callback
    /// (error 2820 without one) and is kept too, with no mesh.
    void triangulate(const qvSurfApprox& approx) const;
    /// The same within the given tolerance in model units, which a driver derives from the
    /// approximation through its transforms: the triangulation held is kept only when it was made
    /// for an equal approximation and the same tolerance, of the surface's shape as it is now.
    void triangulate(const qvSurfApprox& approx, double tolerance) const;

protected:
    qvTessellatedSurface(std::unique_ptr<gsTessSurf> polygonizer);
    /// Copies the other's wireframe and flags, not its triangulation.
    qvTessellatedSurface(const qvTessellatedSurface& other);

    void print_polygonizer(std::ostream& out) const;

private:
    /// One attempt at tolerance t and 2-D tolerance d (faces only): 0 is success.
    virtual int triangulate_once(giTriBlock& block, double t, double d, int attributes) const = 0;
    /// How many attempts, and the tolerances of the next after a failure.
    virtual int max_attempts() const = 0;
    virtual void next_tolerances(double& t, double& d) const = 0;

    /// Whether the block has what the flags ask for; drops what they do not.
    bool keep_features(giTriBlock& block) const;

    std::unique_ptr<gsTessSurf> the_polygonizer;
    mutable std::unique_ptr<gsTriCache> the_tri_cache;
    /// The tolerance that the triangulation held was made at, and the surface's shape stamp then.
    mutable double the_tri_tolerance = 0;
    mutable std::uint64_t the_tri_shape_stamp = 0;
    int the_feature_flags = qvTRI_FEATURE_NORMALS;
};

/// A kernel surface, drawn as the wireframe that the surface draw style asks for or shaded as its
/// triangulation, by the interior style. An unbounded surface has no bounding box.
class qvSurf : public qvPrimitiveOf<qvSurf, qvSURF, qvSURF_PRIMITIVE, qvTessellatedSurface> {
public:
    /// Shares the surface.
    explicit qvSurf(const wbxSurfPtr& surface);
    qvSurf(const qvSurf& other);

    const wbxSurfPtr& wbx_surf() const { return the_surface; }

    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int triangulate_once(giTriBlock& block, double t, double d, int attributes) const override;
    int max_attempts() const override { return 3; }
    void next_tolerances(double& t, double& d) const override;

    wbxSurfPtr the_surface;
};

/// A face of a topology: the part of its surface inside its loops, with its holes left out.
///
/// The face is kept by address and must outlive the element, unless the element is given the
/// face's topology, which it then keeps alive.
///
///     topFace& face = topology->add_face(surface);
///     face.add_loop().add_halfedge(outline);
///     face.add_loop().add_halfedge(hole);
///     structure->add_last(new qvFace(face, topology));
class qvFace : public qvPrimitiveOf<qvFace, qvFACE, qvSURF_PRIMITIVE, qvTessellatedSurface> {
public:
    explicit qvFace(const topFace& face, const topTopologyPtr& topology = {});
    qvFace(const qvFace& other);

    const topFace* wbx_face() const { return the_face; }
    const topTopologyPtr& topology() const { return the_topology; }
    /// The box of the wireframe polygons held for the current tolerance.
    giBox3 wire_bounding_box() const;

    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int triangulate_once(giTriBlock& block, double t, double d, int attributes) const override;
    int max_attempts() const override { return 6; }
    void next_tolerances(double& t, double& d) const override;

    const topFace* the_face;
    topTopologyPtr the_topology;
};

/// What the surfaces of the evaluation library share as elements: a trimmed surface, owned when
/// purge is set. A copy owns a copy of the surface and of its trim curves.
template <class Self, qvGraphicalElementType Type, class Surface>
class qvEvaluatedSurfaceOf : public qvPrimitiveOf<Self, Type, qvSURF_PRIMITIVE> {
public:
    qvEvaluatedSurfaceOf(csTrimmedSurf* surface, int purge)
        : the_surface(surface), the_purge(purge) {}
    qvEvaluatedSurfaceOf(const qvEvaluatedSurfaceOf& other)
        : qvPrimitiveOf<Self, Type, qvSURF_PRIMITIVE>(other),
          the_surface(new csTrimmedSurf(utCOPY, *other.the_surface)), the_purge(1) {}
    qvEvaluatedSurfaceOf& operator=(const qvEvaluatedSurfaceOf&) = delete;
    ~qvEvaluatedSurfaceOf() override {
        if (the_purge)
            delete the_surface;
    }

    /// The surface before trimming.
    const Surface& surface() const { return static_cast<const Surface&>(the_surface->surface()); }
    const csTrimmedSurf& t_surface() const { return *the_surface; }
    int purge() const { return the_purge; }

    giBox3 bounding_box() const override { return the_surface->box(); }
    giBox3 bounding_box_with_xform(const giXform3& xform) const override {
        return the_surface->box(xform);
    }

protected:
    /// The frame's name, "  the surface " and the trimmed surface, and "  purge " with the flag;
    /// the element's base part comes first or after the label, as `base_first` says.
    void print_surface(std::ostream& out, const char* name, bool base_first) const {
        qvPrintFrame frame(out, name);
        if (base_first)
            qvBase::print(out);
        frame.label("  the surface ");
        if (!base_first)
            qvBase::print(out);
        out << *the_surface;
        frame.field("  purge ", the_purge);
    }

private:
    csTrimmedSurf* the_surface;
    int the_purge;
};

/// A trimmed rational B-spline surface of the evaluation library. With purge set the element owns
/// the trimmed surface and deletes it.
class qvNurbSurf : public qvEvaluatedSurfaceOf<qvNurbSurf, qvNURB_SURF, csNurbSurf> {
public:
    using qvEvaluatedSurfaceOf::qvEvaluatedSurfaceOf;
    /// Surfaces of their own, untrimmed, made as `csNurbSurf` makes them from the same arguments.
    qvNurbSurf(int nu, int nv, int u_order, int v_order, const double* u_knots,
               const double* v_knots);
    qvNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
               const double* u_knots, const double* v_knots);
    qvNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
               const double* u_knots, const double* v_knots, const double* weights);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override { print_surface(out, "qvNurbSurf", false); }
};

/// A trimmed Bezier surface of the evaluation library. With purge set the element owns it.
class qvBezSurf : public qvEvaluatedSurfaceOf<qvBezSurf, qvBEZ_SURF, csBezSurf> {
public:
    using qvEvaluatedSurfaceOf::qvEvaluatedSurfaceOf;
    /// A surface of its own, untrimmed, with points row by row or all at the origin.
    qvBezSurf(int nu, int nv, const giPoint3* points = nullptr);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override { print_surface(out, "qvBezSurf", true); }
};
