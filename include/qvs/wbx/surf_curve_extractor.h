#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/curve/wbx_surf.h>
#include <qvs/wbx/tess_curve.h>

#include <memory>

class qvStructure;
class topFace;
class topFaceTrimmer;

/// One curve that an extractor picked from a surface.
class gsSurfCurve {
public:
    explicit gsSurfCurve(wbxCurvePtr3 curve) : the_curve(std::move(curve)) {}

    const wbxCurvePtr3& curve() const { return the_curve; }

private:
    wbxCurvePtr3 the_curve;
};

using gsSurfCurvecoDList = coDList<gsSurfCurve>;

/// Picks the curves of a surface's wireframe: iso-parametric curves at its breaks (the joins of its
/// patches, ends included) and evenly spaced inside its spans. An untrimmed surface has no loops.
///
/// The curve at `qvPARAM_U` value x is the iso-curve u = x, which runs in v.
class gsSurfCurveExtractor {
public:
    explicit gsSurfCurveExtractor(const wbxSurfPtr& surface);
    virtual ~gsSurfCurveExtractor();

    /// A new extractor of the same kind on the same geometry, with no curves yet.
    virtual gsSurfCurveExtractor* clone() const;

    const wbxSurfPtr& wbx_surf() const { return the_surface; }
    /// Non-zero leaves the curvature-continuous interior breaks out of `patch_curves`.
    void ignore_curvature_continuous_breaks(int on) { the_ignore_flag = on; }
    void clear() { the_curves.clear(); }
    int num_curvature_continuous_breaks(qvSurfParam p) const {
        return p == qvPARAM_U ? the_cc_u_breaks : the_cc_v_breaks;
    }
    int num_spans(qvSurfParam p) const { return p == qvPARAM_U ? the_u_spans : the_v_spans; }
    const gsSurfCurvecoDList& curves() const { return the_curves; }

    /// The curves at every break of the parameter, first to last.
    virtual void patch_curves(qvSurfParam p);
    /// The curves of the boundary loops: none for an untrimmed surface.
    virtual void face_loops() {}
    /// Appends the iso-curve at x.
    virtual void curve(qvSurfParam p, double x);
    /// n curves inside each span, at its (n + 1)-th parts.
    void interior_curves(qvSurfParam p, int n);

    /// A new curve-on-surface element on each curve, added to the structure; returns how many.
    int convert(qvStructure& structure) const;
    /// A new curve cache of `slots` slots on each curve, appended to the list; returns how many.
    int convert(gsCurveTessCachecoDList& caches, int slots) const;

protected:
    gsSurfCurveExtractor(const gsSurfCurveExtractor&) = delete;
    gsSurfCurveExtractor& operator=(const gsSurfCurveExtractor&) = delete;

    void add_curve(const wbxCurvePtr3& curve) { the_curves.emplace_back(curve); }
    /// The curves at break indices `first` to `last`.
    void extract_breaks(qvSurfParam p, int first, int last);
    /// How many derivatives are continuous across break i of p; -1 for a surface that cannot say.
    int break_continuity(qvSurfParam p, int i) const;
    std::span<const double> breaks(qvSurfParam p) const {
        return p == qvPARAM_U ? the_surface->u_breaks() : the_surface->v_breaks();
    }

private:
    wbxSurfPtr the_surface;
    gsSurfCurvecoDList the_curves;
    int the_u_spans = 0;
    int the_v_spans = 0;
    int the_ignore_flag = 0;
    int the_cc_u_breaks = 0;
    int the_cc_v_breaks = 0;
};

/// Picks the curves of a trimmed face's wireframe: the edges of its loops, and the iso-curves at
/// its surface's interior breaks and inside the spans, cut to the face. The face is kept by
/// address and must outlive the extractor.
class gsFaceCurveExtractor : public gsSurfCurveExtractor {
public:
    explicit gsFaceCurveExtractor(const topFace& face);
    ~gsFaceCurveExtractor() override;

    gsFaceCurveExtractor* clone() const override;
    const topFace& face() const { return *the_face; }

    /// Only the interior breaks: the face's loops stand for its boundary.
    void patch_curves(qvSurfParam p) override;
    /// One or more curves for each half-edge of every loop.
    void face_loops() override;
    /// The pieces of the iso-curve at x that lie inside the face.
    void curve(qvSurfParam p, double x) override;

    /// In model units; they apply to extractors made from now on. Both are 0.1 at first.
    static void set_trimming_polygonization_tolerance(double tolerance);
    static void set_trimming_coincidence_tolerance(double tolerance);

private:
    static inline double the_trimming_polygonization_tol = 0.1;
    static inline double the_trimming_coincidence_tol = 0.1;

    /// The iso-parametric segments of a parameter polyline, as iso-curves of the surface.
    void iso_pieces(const wbxCurvePtr2& pcurve);

    const topFace* the_face;
    std::unique_ptr<topFaceTrimmer> the_trimmer;
};
