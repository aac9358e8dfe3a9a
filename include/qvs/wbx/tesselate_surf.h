#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/draw_quality_enums.h>
#include <qvs/platform/curve/wbx_surf.h>

class qvCamera;
class qvCurveApprox;
class qvGraphicalElement;
class qvStructure;
class qvSurfDrawStyle;
class topFace;

/// Writes the wireframe of a surface or a face into a structure as plain elements: line
/// attributes, then a curve primitive on each polygon, kind by kind as the surface draw style
/// says, so that an application can keep a fixed wireframe instead of one tessellated at each
/// draw.
///
///     qvTesselateSurf wireframe(surface);
///     wireframe.world_tolerance(0.01);
///     wireframe.extract_to_structure(structure);
class qvTesselateSurf : public qvBase {
public:
    UT_DECLARE_TYPE(qvTesselateSurf, qvBase);

    /// Keeps the address of the caller's pointer, which must live until the last extraction.
    explicit qvTesselateSurf(const wbxSurfPtr& surface);
    /// Keeps the address of the face. The second argument is not read.
    qvTesselateSurf(const topFace& face, double);
    ~qvTesselateSurf() override;

    /// The tolerance in model units that a chordal approximation in device units or millimetres
    /// gives under the camera, and the approximation's maximum when it has one. Other kinds of
    /// approximation change only the maximum.
    void curve_approx(const qvCurveApprox& approx, const qvCamera& camera);
    /// In model units; 0.1 at first.
    void world_tolerance(double tolerance) { the_tolerance = tolerance; }
    double world_tolerance() const { return the_tolerance; }
    void curve_polygonize_method(qvCurvePolygonizeMethod method) { the_method = method; }
    qvCurvePolygonizeMethod curve_polygonize_method() const { return the_method; }
    /// At most n lines per curve; 5000 at first.
    void max_lines_per_curve(int n) {
        the_max_flag = 1;
        the_max_lines = n;
    }
    void no_max_lines_per_curve() { the_max_flag = 0; }
    int has_max_lines_per_curve() const { return the_max_flag; }
    int max_lines_per_curve() const { return the_max_lines; }

    /// Holds a copy; at first a copy of the default one.
    void surf_draw_style(const qvSurfDrawStyle& style);
    const qvSurfDrawStyle& surf_draw_style() const { return *the_draw_style; }
    qvSurfDrawStyle& surf_draw_style() { return *the_draw_style; }

    /// The line attributes of the curve kinds that share them; at first the defaults.
    void default_line_colour(const gsColour& colour) { the_line_colour = colour; }
    const gsColour& default_line_colour() const { return the_line_colour; }
    void default_line_style(qvLineStyleType style) { the_line_style = style; }
    qvLineStyleType default_line_style() const { return the_line_style; }
    void default_line_width(double width) { the_line_width = width; }
    double default_line_width() const { return the_line_width; }

    /// Appends the element at the end of the structure, which takes it. A subclass may place or
    /// filter the elements instead.
    virtual void add_to_structure(qvStructure* structure, qvGraphicalElement* element);
    /// Extracts and polygonises afresh and hands every element to `add_to_structure`. A curve
    /// whose polygon comes out empty adds nothing.
    void extract_to_structure(qvStructure* structure);

protected:
    qvTesselateSurf(const qvTesselateSurf&) = delete;
    qvTesselateSurf& operator=(const qvTesselateSurf&) = delete;

private:
    void initialise_attribute_control();

    const topFace* the_face = nullptr;
    const wbxSurfPtr* the_surface = nullptr;
    double the_tolerance = 0.1;
    int the_max_flag = 1;
    int the_max_lines = 5000;
    qvSurfDrawStyle* the_draw_style = nullptr;
    qvCurvePolygonizeMethod the_method = qvCURVE_POLYGONIZE_METHOD_TRP;
    gsColour the_line_colour;
    qvLineStyleType the_line_style = qvSOLID_LINE;
    double the_line_width = 1.0;
};
