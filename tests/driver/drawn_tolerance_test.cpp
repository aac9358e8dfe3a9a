// How far what is drawn strays from the exact curves, surfaces and glyphs, against the tolerance
// asked for, on every route: the segments that the software pipeline hands to the device, the
// world-coordinate elements of the explode driver, and the pixels that OpenGL lights.

#include "driver/character_driver.h"
#include "support/bezier.h"
#include "support/font_file.h"
#include "support/geometry.h"
#include "support/gl_window.h"
#include "support/kernel_shapes.h"
#include "support/meshes.h"
#include "support/temporary_file.h"
#include "support/type1_font.h"

#include <qvs/base/handle.h>
#include <qvs/driver/explode_driver.h>
#include <qvs/driver/explode_window.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/character.h>
#include <qvs/font/contour.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/wbx/tess_surf.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Path = std::vector<giPoint3>;
using Segment = std::pair<giPoint3, giPoint3>;

constexpr double pi = std::numbers::pi;

/// A dense sample of a parametric curve over [0, 1].
Path sampled(const std::function<giPoint3(double)>& curve, int n = 2000) {
    Path path;
    for (int k = 0; k <= n; ++k)
        path.push_back(curve(double(k) / n));
    return path;
}

giPoint3 flat(const giPoint3& p) {
    return {p.x, p.y, 0};
}

/// The exact geometry as dense polylines, in the units that the drawing is measured in.
struct Exact {
    std::vector<Path> paths;

    double distance(const giPoint3& p) const {
        double nearest = HUGE_VAL;
        for (const Path& path : paths)
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                nearest = std::min(nearest, distance_to_segment(p, path[i], path[i + 1]));
        return nearest;
    }
};

double distance_to_segments(const giPoint3& p, const std::vector<Segment>& segments) {
    double nearest = HUGE_VAL;
    for (const auto& [a, b] : segments)
        nearest = std::min(nearest, distance_to_segment(p, a, b));
    return nearest;
}

/// How far the drawn segments stray from the exact geometry, at their ends and quarters, and how
/// far the exact geometry lies from the nearest drawn segment, so that a missing part shows too.
double deviation(const std::vector<Segment>& drawn, const Exact& exact) {
    if (drawn.empty())
        return HUGE_VAL;
    double worst = 0;
    for (const auto& [a, b] : drawn)
        for (const double s : {0.0, 0.25, 0.5, 0.75, 1.0})
            worst = std::max(worst, exact.distance(a + (b - a) * s));
    for (const Path& path : exact.paths)
        for (std::size_t i = 0; i < path.size(); i += 8)
            worst = std::max(worst, distance_to_segments(path[i], drawn));
    return worst;
}

std::vector<Segment> segments_of(const std::vector<Path>& polylines) {
    std::vector<Segment> segments;
    for (const Path& path : polylines)
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            segments.emplace_back(flat(path[i]), flat(path[i + 1]));
    return segments;
}

/// A modelling transform: the shapes stand about the origin, and the transform places them in
/// the middle of the window.
struct Transform {
    const char* name;
    giXform3 xform;
};

giXform3 scaled(double sx, double sy) {
    return giXform3(giXformScale, sx, sy, 1);
}

std::vector<Transform> transforms(const giPoint3& centre) {
    const giXform3 to_centre(giXformTranslate, centre.x, centre.y, 0);
    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ);
    return {
        {"identity", to_centre},
        {"uniform 4", to_centre * scaled(4, 4)},
        {"scale (1, 5, 1)", to_centre * scaled(1, 5)},
        // Turned first and then stretched, no column is as long as the largest stretch.
        {"turned, then (1, 4, 1)", to_centre * scaled(1, 4) * turn},
    };
}

/// A curve of the model with its exact form, from 0 to 1, in model units.
struct Shape {
    std::string name;
    std::function<void(qvDriver&)> draw;
    std::function<giPoint3(double)> exact;
};

/// Conic arcs of a circle about the origin, from the x axis round through `degrees`.
std::vector<Shape> conic_arcs(double r) {
    std::vector<Shape> shapes;
    for (const double degrees : {30.0, 90.0, 180.0, 270.0, 330.0, 345.0, 350.0, 359.0}) {
        const double a = degrees * pi / 180;
        auto conic = std::make_shared<qvConicCurve>(on_circle(r, 0), on_circle(r, a / 2),
                                                    on_circle(r, a), 1.0);
        std::ostringstream name;
        name << "conic " << degrees << " deg";
        shapes.push_back({name.str(), [conic](qvDriver& d) { d.conic_curve(*conic); },
                          [r, a](double t) { return on_circle(r, a * t); }});
    }
    return shapes;
}

const giPoint3 bezier_control[] = {{-1, -0.4, 0}, {-0.4, 1, 0}, {0.4, -1, 0}, {1, 0.4, 0}};

Shape bezier_shape(double size) {
    std::vector<giPoint3> control;
    for (const giPoint3& p : bezier_control)
        control.push_back(giORIGIN + (p - giORIGIN) * size);
    auto bezier = std::make_shared<qvBezCurve>(4, control.data());
    return {"cubic Bezier", [bezier](qvDriver& d) { d.bez_curve(*bezier); },
            [control](double t) { return bernstein_point(control, t); }};
}

/// The soft route's shapes: conics, a cubic Bezier, a kernel NURBS circle and that circle as a
/// curve on a cylinder.
std::vector<Shape> curve_shapes(double r) {
    std::vector<Shape> shapes = conic_arcs(r);
    shapes.push_back(bezier_shape(r));
    auto kernel = std::make_shared<qvCurve>(circle(r));
    shapes.push_back({"kernel NURBS circle", [kernel](qvDriver& d) { d.curve(*kernel); },
                      [r](double t) { return on_circle(r, 2 * pi * t); }});
    auto on_surface = std::make_shared<qvCurveOnSurf>(circle(r), cylinder(r, 10));
    shapes.push_back({"kernel circle on a cylinder",
                      [on_surface](qvDriver& d) { d.curve_on_surf(*on_surface); },
                      [r](double t) { return on_circle(r, 2 * pi * t); }});
    return shapes;
}

/// A row of the table: what was measured, against what was asked, with what rasterising adds.
struct Row {
    std::string name;
    double tolerance;
    double measured;
    double slack = 0;

    double ratio() const { return (measured - slack) / tolerance; }
};

/// The tolerance asked for, in pixels.
constexpr double asked = 0.5;

/// An approximation asked for, of curves or of surfaces, with the pixels that it allows.
template <class Type>
struct Asked {
    Type type;
    double value;
    double pixels;
    const char* name;
};

/// A glyph's row. Drawn without hatches: how far its outline strays, whose segments' count is
/// kept. Drawn with them: how far the hatch lines' ends, the segments after the outline's, lie
/// from the exact outline.
void glyph_row(std::vector<Row>& rows, const std::string& name, const std::vector<Segment>& drawn,
               const Exact& exact, bool hatched, std::size_t& outline) {
    if (!hatched) {
        outline = drawn.size();
        rows.push_back({name, asked, deviation(drawn, exact)});
        return;
    }
    double worst = drawn.size() > outline ? 0 : HUGE_VAL;
    for (std::size_t i = outline; i < drawn.size(); ++i)
        worst = std::max({worst, exact.distance(drawn[i].first), exact.distance(drawn[i].second)});
    rows.push_back({name + ", hatch ends", asked, worst});
}

// ---- A Type 1 font of one round glyph

/// A ring of two circles, each four cubic quarters, in glyph units: the outer of radius 250 and
/// the inner of radius 150, about (300, 250). The cap height is 500.
constexpr double ring_centre_x = 300, ring_centre_y = 250;

std::string quarter_circles(double r, bool clockwise) {
    // The control points of a quarter lie 0.5523 of the radius along its end tangents.
    const double k = std::round(0.5523 * r);
    const double q = r - k;
    std::ostringstream s;
    if (!clockwise) {
        s << 0 << ' ' << k << ' ' << -q << ' ' << q << ' ' << -k << ' ' << 0 << " rrcurveto ";
        s << -k << ' ' << 0 << ' ' << -q << ' ' << -q << ' ' << 0 << ' ' << -k << " rrcurveto ";
        s << 0 << ' ' << -k << ' ' << q << ' ' << -q << ' ' << k << ' ' << 0 << " rrcurveto ";
        s << k << ' ' << 0 << ' ' << q << ' ' << q << ' ' << 0 << ' ' << k << " rrcurveto ";
    } else {
        s << 0 << ' ' << -k << ' ' << -q << ' ' << -q << ' ' << -k << ' ' << 0 << " rrcurveto ";
        s << -k << ' ' << 0 << ' ' << -q << ' ' << q << ' ' << 0 << ' ' << k << " rrcurveto ";
        s << 0 << ' ' << k << ' ' << q << ' ' << q << ' ' << k << ' ' << 0 << " rrcurveto ";
        s << k << ' ' << 0 << ' ' << q << ' ' << -q << ' ' << 0 << ' ' << -k << " rrcurveto ";
    }
    return s.str();
}

std::string ring_font_program() {
    Type1Font font;
    // The usual thousand units to the em, which another reader of the file needs to be told.
    font.header = "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n";
    font.standard_subrs();
    std::ostringstream o;
    o << "0 600 hsbw " << ring_centre_x + 250 << ' ' << ring_centre_y << " rmoveto "
      << quarter_circles(250, false) << "closepath -100 0 rmoveto " << quarter_circles(150, true)
      << "closepath endchar";
    font.glyph("O", o.str());
    font.glyph("space", "0 250 hsbw endchar");
    return font.pfb();
}

const char* ring_font_metrics =
    "StartFontMetrics 2.0\nFontName QvsRing\nFontBBox 0 0 600 500\nCapHeight 500\n"
    "StartCharMetrics 2\nC 32 ; WX 250 ; N space ;\nC 79 ; WX 600 ; N O ; B 50 0 550 500 ;\n"
    "EndCharMetrics\nEndFontMetrics\n";

/// The ring's contours as FreeType reads them from the font file, in font units.
std::vector<Path> reference_contours(const std::string& path) {
    const FontFile file(path);
    return file.loaded() ? file.contours('O') : std::vector<Path>{};
}

/// Where text at `at`, of height `h` and expansion `e`, puts a point of the glyph in font units,
/// in model units: the cap height of 500 units comes to h, and the expansion stretches x.
giPoint3 on_text(const giPoint2& at, double h, double e, const giPoint3& p) {
    const double k = h / 500;
    return {at.x + p.x * k * e, at.y + p.y * k, 0};
}

/// The glyph's contours where the drawing puts them, flat.
Exact placed(const std::vector<Path>& contours,
             const std::function<giPoint3(const giPoint3&)>& place) {
    Exact exact;
    for (const Path& path : contours) {
        Path moved;
        for (const giPoint3& p : path)
            moved.push_back(flat(place(p)));
        exact.paths.push_back(std::move(moved));
    }
    return exact;
}

// ---- Meshes

giPoint3 middle_of(std::initializer_list<giPoint3> points) {
    giVector3 sum(0, 0, 0);
    for (const giPoint3& p : points)
        sum = sum + (p - giORIGIN);
    return giORIGIN + sum / double(points.size());
}

/// The furthest that a node, a triangle's centroid or an edge's middle lies from the surface.
double mesh_deviation(const giTriBlock& mesh, const std::function<double(const giPoint3&)>& off) {
    if (mesh.num_triangles() == 0)
        return HUGE_VAL;
    double worst = 0;
    const giBoxArrPoint3& nodes = mesh.nodes();
    for (const giTriangle& t : mesh.triangles()) {
        const giPoint3 &a = nodes[t[0]], &b = nodes[t[1]], &c = nodes[t[2]];
        for (const giPoint3& p :
             {a, middle_of({a, b, c}), middle_of({a, b}), middle_of({b, c}), middle_of({c, a})})
            worst = std::max(worst, std::abs(off(p)));
    }
    return worst;
}

double distance_to_triangle(const giPoint3& p, const giPoint3& a, const giPoint3& b,
                            const giPoint3& c) {
    const giVector3 n = cross(b - a, c - a);
    const double area = n.length();
    if (area > 0) {
        const giVector3 unit = n / area;
        const double height = dot(p - a, unit);
        const giPoint3 q = p - unit * height;
        // Inside when the foot lies on the same side of each edge as the triangle.
        if (dot(cross(b - a, q - a), n) >= 0 && dot(cross(c - b, q - b), n) >= 0 &&
            dot(cross(a - c, q - c), n) >= 0)
            return std::abs(height);
    }
    return std::min(
        {distance_to_segment(p, a, b), distance_to_segment(p, b, c), distance_to_segment(p, c, a)});
}

/// The furthest that a point of the surface, on a grid over its parameters from 0 to 1, lies from
/// the mesh: whether the mesh covers the whole patch.
double surface_to_mesh(const wbxSurf& surface, const giTriBlock& mesh) {
    const giBoxArrPoint3& nodes = mesh.nodes();
    double worst = 0;
    constexpr int n = 16;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const giPoint3 p = surface.point(double(i) / n, double(j) / n);
            double nearest = HUGE_VAL;
            for (const giTriangle& t : mesh.triangles())
                nearest = std::min(nearest,
                                   distance_to_triangle(p, nodes[t[0]], nodes[t[1]], nodes[t[2]]));
            worst = std::max(worst, nearest);
        }
    return worst;
}

/// The boundary of a face's mesh.
std::vector<Segment> boundary_of(const giTriBlock& mesh) {
    std::vector<Segment> edges;
    for (const auto& [a, b] : free_edges(mesh))
        edges.emplace_back(mesh.nodes()[a], mesh.nodes()[b]);
    return edges;
}

/// The mesh of the element at the tolerance, as a driver that shades it asks for it.
const giTriBlock* triangulated(const qvTessellatedSurface& element, double tolerance) {
    const qvHandle<qvSurfApprox> approx =
        new qvSurfApprox(qvSURF_APPROX_MODEL_CHORDAL_DEV, tolerance, tolerance);
    element.triangulate(*approx);
    const gsTriCache* cache = element.tri_cache();
    return cache && cache->triangle_block() ? cache->triangle_block()->triangle_block() : nullptr;
}

void surface_rows(std::vector<Row>& rows) {
    struct Surface {
        const char* name;
        wbxSurfPtr surface;
        std::function<double(const giPoint3&)> off;
    };
    const std::vector<Surface> surfaces = {
        {"sphere", sphere_octant(10),
         [](const giPoint3& p) { return (p - giORIGIN).length() - 10; }},
        {"cylinder", quarter_cylinder(2, 3),
         [](const giPoint3& p) { return std::hypot(p.x, p.y) - 2; }},
        {"torus", torus_patch(3, 1),
         [](const giPoint3& p) { return std::hypot(std::hypot(p.x, p.y) - 3, p.z) - 1; }},
    };
    for (const double tolerance : {0.5, 0.05, 0.001}) {
        for (const Surface& s : surfaces) {
            const qvSurf element(s.surface);
            const giTriBlock* mesh = triangulated(element, tolerance);
            std::ostringstream name;
            name << "mesh, " << s.name << ", tolerance " << tolerance;
            rows.push_back({name.str(), tolerance, mesh ? mesh_deviation(*mesh, s.off) : HUGE_VAL});
            rows.push_back({name.str() + ", surface to mesh", tolerance,
                            mesh ? surface_to_mesh(*s.surface, *mesh) : HUGE_VAL});
        }
    }
    // A plate of 10 by 10 with a hole of radius 2, over parameters of every range: the mesh is
    // flat, and its boundary must follow the square and the circle.
    for (const double range : {1e-4, 1e-3, 1e-2, 1.0, 1e2, 1e4}) {
        for (const double tolerance : {0.05, 0.001}) {
            topFace face(plate(range));
            const double k = range / 10;
            face.add_loop().add_halfedge(param_rectangle({0, 0}, {range, range}));
            face.add_loop().add_halfedge(param_circle({5 * k, 5 * k}, 2 * k));
            const qvFace element(face);
            const giTriBlock* mesh = triangulated(element, tolerance);
            Exact loops;
            loops.paths.push_back({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
            loops.paths.push_back(sampled(
                [](double t) { return giPoint3(5, 5, 0) + (on_circle(2, 2 * pi * t) - giORIGIN); },
                4000));
            std::ostringstream name;
            name << "face, plate with a hole, parameters over " << range << ", tolerance "
                 << tolerance;
            double measured = HUGE_VAL;
            if (mesh) {
                measured = std::max(deviation(boundary_of(*mesh), loops),
                                    mesh_deviation(*mesh, [](const giPoint3& p) { return p.z; }));
            }
            rows.push_back({name.str(), tolerance, measured});
        }
    }
}

// ---- The software route

/// A driver that notes the modelling transform that each polyline, and so each glyph, is drawn
/// under.
template <class Driver>
class NotingFrames : public Driver {
public:
    using Driver::Driver;

    void polyline(const csPolyline3& polyline) override {
        frame = this->get_modelling();
        Driver::polyline(polyline);
    }
    void polyline3(const wbxPolyline3& polyline) override {
        frame = this->get_modelling();
        Driver::polyline3(polyline);
    }

    giXform3 frame;
};

/// The triangles that a driver hands on to be shaded, with the modelling transform they are
/// shaded under.
struct Shaded {
    void note(const qvTriangleBlock& block, const giXform3& modelling) {
        if (const giTriBlock* mesh = block.triangle_block()) {
            const giBoxArrPoint3& nodes = mesh->nodes();
            for (const giTriangle& t : mesh->triangles())
                triangles.push_back({nodes[t[0]], nodes[t[1]], nodes[t[2]]});
            last_mesh = mesh;
        }
        under = modelling;
    }
    void clear() {
        triangles.clear();
        last_mesh = nullptr;
    }

    std::vector<std::array<giPoint3, 3>> triangles;
    /// The element's own mesh, the last one shaded.
    const giTriBlock* last_mesh = nullptr;
    giXform3 under;
};

/// The character driver, which keeps the device segments that the software pipeline draws, and
/// the triangles that it hands the shader, with the modelling transform they are shaded under.
class SoftRoute : public NotingFrames<CharacterDriver> {
public:
    using NotingFrames::NotingFrames;
    using qvDriver::the_number_hatches;

    void triangle_block_soft(const qvTriangleBlock& block) override {
        shaded.note(block, get_modelling());
    }

    Shaded shaded;

    std::vector<Segment> drawn() const {
        std::vector<Segment> out;
        for (const DrawnSegment& s : segments)
            out.emplace_back(flat(s.from), flat(s.to));
        return out;
    }
};

class DrawnTolerance : public OpenLibrary {
protected:
    static constexpr int width = 400, height = 300;

    DrawnTolerance() {
        camera.window_size({0, 0, width - 1.0, height - 1.0});
        camera.view_window({0, 0, width - 1.0, height - 1.0});
        soft.window_size({0, 0, width - 1.0, height - 1.0});
        soft.camera(&camera);
        soft.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, asked, 0));
        soft.text_curve_approx(qvTextCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, asked));
        font_file.write(ring_font_program());
        metrics_file.write(ring_font_metrics);
    }

    /// The ring font, read afresh, so that no outline kept from another row serves this one.
    std::unique_ptr<qvTextFont> ring_font() const {
        auto font = std::make_unique<qvTextFont>(qvFONT_ADOBE_TYPE1, font_file.path().c_str(),
                                                 metrics_file.path().c_str(), 0, 0, 0);
        EXPECT_EQ(font->status(), qvFONT_OK);
        EXPECT_TRUE(font->character('O'));
        return font;
    }

    /// The exact path of a shape in pixels, under the modelling transform.
    Exact exact_in_pixels(const Shape& shape, const giXform3& modelling) const {
        return {{sampled([&](double t) {
            return flat(camera.transform(modelling * shape.exact(t), qvWORLD, qvDC));
        })}};
    }

    void soft_curves(std::vector<Row>& rows);
    void soft_text(std::vector<Row>& rows);
    /// Shades through the route, with `frame` around each drawing, at `centre` in world units
    /// that are pixels.
    template <class Route>
    void shaded(Route& route, const std::string& prefix, const giPoint3& centre,
                const std::function<void(bool)>& frame, std::vector<Row>& rows);
    void exploded(std::vector<Row>& rows);
    void through_gl(std::vector<Row>& rows);

    qvCamera camera{0, 0};
    HeldWindow window;
    SoftRoute soft{window};
    TemporaryFile font_file{"ring.pfb"};
    TemporaryFile metrics_file{"ring.afm"};
};

void DrawnTolerance::soft_curves(std::vector<Row>& rows) {
    for (const Transform& transform : transforms({200, 150, 0})) {
        for (const Shape& shape : curve_shapes(25)) {
            soft.segments.clear();
            soft.push_modelling_stack();
            soft.set_modelling(transform.xform, qvXFORM_REPLACE);
            shape.draw(soft);
            soft.pop_modelling_stack();
            rows.push_back({"soft, " + shape.name + ", " + transform.name, asked,
                            deviation(soft.drawn(), exact_in_pixels(shape, transform.xform))});
        }
    }
}

void DrawnTolerance::soft_text(std::vector<Row>& rows) {
    soft.char_upvector(qvCharUpVector(giVector2(0, 1)));
    const std::vector<Path> contours = reference_contours(font_file.path());
    ASSERT_FALSE(contours.empty());
    double height = 0, expansion = 1;
    giXform3 modelling;
    const auto exact_glyph = [&] {
        return placed(contours, [&](const giPoint3& p) {
            return camera.transform(modelling * on_text({20, 20}, height, expansion, p), qvWORLD,
                                    qvDC);
        });
    };
    struct Case {
        double expansion;
        giXform3 modelling;
        const char* frame;
    };
    const std::vector<Case> cases = {
        {0.25, giXform3(), "identity"}, {0.5, giXform3(), "identity"},
        {1, giXform3(), "identity"},    {2, giXform3(), "identity"},
        {4, giXform3(), "identity"},    {1, scaled(1, 3), "scale (1, 3, 1)"},
    };
    for (const Case& c : cases) {
        for (const auto style :
             {qvTEXT_RENDERING_OUTLINE_POLYLINE, qvTEXT_RENDERING_OUTLINE_CURVE}) {
            const std::unique_ptr<qvTextFont> font = ring_font();
            soft.set_text_font(font.get());
            // As high as fits, and no wider than the window.
            const double h = std::min(230.0 / c.modelling(1, 1), 320.0 / c.expansion / 1.2);
            height = h;
            expansion = c.expansion;
            modelling = c.modelling;
            soft.char_height(qvCharHeight(h));
            soft.char_expansion(qvCharExpansion(c.expansion));
            soft.draw_quality().text_rendering_style(qvTEXT_RENDERING_USE_OUTLINES);
            soft.draw_quality().text_rendering_outline_style(style);
            std::ostringstream name;
            name << "soft, Type 1 O, " << (style ? "curves" : "polylines") << ", expansion "
                 << c.expansion << ", " << c.frame;
            // Drawn first without hatches and then with them: the segments that come after
            // the outline's are the hatch lines, whose ends must lie on the outline. Before that
            // the hatched glyph is drawn a third of the size, so that the hatches kept from it
            // would miss the larger outline.
            std::size_t outline = 0;
            for (const bool hatched : {false, true}) {
                soft.hatch_style(hatched ? qvHatchStyle(qvHATCH_STYLE_ON, 12)
                                         : qvHatchStyle(qvHATCH_STYLE_OFF));
                soft.push_modelling_stack();
                soft.set_modelling(c.modelling, qvXFORM_REPLACE);
                if (hatched) {
                    soft.char_height(qvCharHeight(h / 3));
                    soft.text2d(qvText2D({20, 20}, "O"));
                    soft.char_height(qvCharHeight(h));
                }
                soft.segments.clear();
                soft.text2d(qvText2D({20, 20}, "O"));
                soft.pop_modelling_stack();
                const std::vector<Segment> drawn = soft.drawn();
                const Exact exact = exact_glyph();
                glyph_row(rows, name.str(), drawn, exact, hatched, outline);
            }
            soft.set_text_font(nullptr);
        }
    }
}

/// Surfaces and a face shaded through the driver, with the surface approximation in each kind: the
/// triangles handed to the shader against the exact surface, in pixels. Each element keeps its
/// triangulation from one transform to the next, as a structure drawn again would.
template <class Route>
void DrawnTolerance::shaded(Route& route, const std::string& prefix, const giPoint3& centre,
                            const std::function<void(bool)>& frame, std::vector<Row>& rows) {
    struct Surface {
        const char* name;
        wbxSurfPtr surface;
        /// The nearest point of the exact surface, in model units.
        std::function<giPoint3(const giPoint3&)> nearest;
    };
    const auto radial = [](const giPoint3& p, double r) {
        const double rho = std::hypot(p.x, p.y);
        return giPoint3(r * p.x / rho, r * p.y / rho, p.z);
    };
    const std::vector<Surface> surfaces = {
        {"sphere", sphere_octant(25),
         [](const giPoint3& p) {
             return giORIGIN + (p - giORIGIN) * (25 / (p - giORIGIN).length());
         }},
        {"cylinder", quarter_cylinder(20, 30), [&](const giPoint3& p) { return radial(p, 20); }},
        {"torus", torus_patch(24, 8),
         [&](const giPoint3& p) {
             const giPoint3 c = radial(giPoint3(p.x, p.y, 0), 24);
             return c + (p - c) * (8 / (p - c).length());
         }},
    };
    const qvHandle<qvInteriorStyle> solid = new qvInteriorStyle(qvINTERIOR_SOLID);
    route.interior_style(*solid);
    using Kind = Asked<qvSurfApproxType>;
    const double mm = route.pixels_per_mm();
    // A chord of 8 pixels bows no more than 4 off an arc of at most half a turn.
    const std::vector<Kind> kinds = {{qvSURF_APPROX_DC_CHORDAL_DEV, 0.5, 0.5, "0.5 px"},
                                     {qvSURF_APPROX_MM_CHORDAL_DEV, 0.1, 0.1 * mm, "0.1 mm"},
                                     {qvSURF_APPROX_DC_CHORDAL_SIZE, 8, 4, "chords of 8 px"}};
    // The camera's world units are pixels, in depth too.
    const auto in_pixels = [&](const giPoint3& p) { return route.shaded.under * p; };
    const auto shade = [&](const qvTessellatedSurface& element, const giXform3& modelling,
                           const qvSurfApprox& approx) {
        route.shaded.clear();
        frame(true);
        route.interior_style(*solid);
        route.surf_approx(approx);
        route.push_modelling_stack();
        route.set_modelling(modelling, qvXFORM_REPLACE);
        if (element.type() == qvSURF)
            route.surf(static_cast<const qvSurf&>(element));
        else
            route.face(static_cast<const qvFace&>(element));
        route.pop_modelling_stack();
        frame(false);
    };
    for (const Kind& kind : kinds) {
        const qvHandle<qvSurfApprox> approx = new qvSurfApprox(kind.type, kind.value, kind.value);
        for (const Surface& s : surfaces) {
            const qvSurf element(s.surface);
            for (const Transform& transform : transforms(centre)) {
                shade(element, transform.xform, *approx);
                double worst = route.shaded.triangles.empty() ? HUGE_VAL : 0;
                for (const auto& [a, b, c] : route.shaded.triangles)
                    for (const giPoint3& p : {a, middle_of({a, b, c}), middle_of({a, b}),
                                              middle_of({b, c}), middle_of({c, a})})
                        worst = std::max(worst, (in_pixels(p) - in_pixels(s.nearest(p))).length());
                rows.push_back({prefix + ", " + s.name + ", " + kind.name + ", " + transform.name,
                                kind.pixels, worst});
            }
        }
        // The plate of 10 by 10 with a hole of radius 2: its mesh's boundary follows the square
        // and the circle where they are drawn.
        topFace face(plate(1));
        face.add_loop().add_halfedge(param_rectangle({0, 0}, {1, 1}));
        face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
        const qvFace element(face);
        for (const Transform& transform : transforms(centre)) {
            const giXform3 larger = transform.xform * scaled(10, 10);
            shade(element, larger, *approx);
            Exact loops;
            loops.paths.push_back(sampled(
                [&](double t) {
                    const giPoint3 corner[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
                    const int side = std::min(3, int(4 * t));
                    const double u = 4 * t - side;
                    const giPoint3 p = corner[side] + (corner[(side + 1) % 4] - corner[side]) * u;
                    return flat(larger * p);
                },
                4000));
            loops.paths.push_back(sampled(
                [&](double t) {
                    const giPoint3 p = giPoint3(5, 5, 0) + (on_circle(2, 2 * pi * t) - giORIGIN);
                    return flat(larger * p);
                },
                4000));
            std::vector<Segment> edges;
            if (route.shaded.last_mesh)
                for (const auto& [a, b] : boundary_of(*route.shaded.last_mesh))
                    edges.emplace_back(flat(in_pixels(a)), flat(in_pixels(b)));
            rows.push_back({prefix + ", face with a hole, " + kind.name + ", " + transform.name,
                            kind.pixels, edges.empty() ? HUGE_VAL : deviation(edges, loops)});
        }
    }
}

// ---- The explode driver

using ExplodeRoute = NotingFrames<qvExplodeDriver>;

/// The kept lines and polylines, in world coordinates.
std::vector<Segment> kept_segments(qvClientStructure& target) {
    std::vector<Path> paths;
    if (target.nelements() == 0)
        return {};
    target.first();
    do {
        const qvGraphicalElement* element = target.read();
        if (!element)
            continue;
        if (element->type() == qvLINE) {
            const auto& line = static_cast<const qvLine&>(*element);
            paths.push_back({line.get_pt1(), line.get_pt2()});
        } else if (element->type() == qvPOLYLINE3) {
            const gsPointList3& list = static_cast<const qvPolyline3&>(*element);
            Path path;
            for (int i = 0; i < list.num_points(); ++i)
                path.push_back((*list.array())[i]);
            paths.push_back(std::move(path));
        }
    } while (target.next());
    return segments_of(paths);
}

void DrawnTolerance::exploded(std::vector<Row>& rows) {
    const qvHandle<qvClientStructure> target = new qvClientStructure;
    const qvHandle<qvExplodeWindow> explode_window = new qvExplodeWindow;
    explode_window->structure(target.get());
    const qvHandle<ExplodeRoute> driver = new ExplodeRoute(explode_window.get());
    driver->curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, asked, 0));
    driver->text_curve_approx(qvTextCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, asked));
    const double world_per_pixel = 1.0; // the camera's world units are pixels
    const auto draw = [&](const giXform3& modelling, const std::function<void(qvDriver&)>& what) {
        target->clear();
        driver->begin();
        driver->camera(&camera);
        driver->push_modelling_stack();
        driver->set_modelling(modelling, qvXFORM_REPLACE);
        what(*driver);
        driver->pop_modelling_stack();
        driver->end();
        return kept_segments(*target);
    };
    for (const Transform& transform : transforms({200, 150, 0})) {
        for (const Shape& shape : curve_shapes(25)) {
            const std::vector<Segment> drawn = draw(transform.xform, shape.draw);
            const Exact exact{
                {sampled([&](double t) { return flat(transform.xform * shape.exact(t)); })}};
            rows.push_back({"explode, " + shape.name + ", " + transform.name,
                            asked * world_per_pixel, deviation(drawn, exact)});
        }
    }
    const std::unique_ptr<qvTextFont> font = ring_font();
    driver->set_text_font(font.get());
    driver->char_upvector(qvCharUpVector(giVector2(0, 1)));
    driver->hatch_style(qvHatchStyle(qvHATCH_STYLE_OFF));
    const std::vector<Path> contours = reference_contours(font_file.path());
    struct TextCase {
        double expansion;
        giXform3 modelling;
        const char* frame;
    };
    for (const TextCase& c :
         {TextCase{0.25, giXform3(), "identity"}, TextCase{1, giXform3(), "identity"},
          TextCase{4, giXform3(), "identity"}, TextCase{1, scaled(1, 3), "scale (1, 3, 1)"}}) {
        const double h = std::min(230.0 / c.modelling(1, 1), 320.0 / c.expansion / 1.2);
        driver->char_height(qvCharHeight(h));
        driver->char_expansion(qvCharExpansion(c.expansion));
        std::ostringstream name;
        name << "explode, Type 1 O, expansion " << c.expansion << ", " << c.frame;
        // Without hatches and then with them: the segments after the outline's are the hatches.
        std::size_t outline = 0;
        for (const bool hatched : {false, true}) {
            driver->hatch_style(hatched ? qvHatchStyle(qvHATCH_STYLE_ON, 12)
                                        : qvHatchStyle(qvHATCH_STYLE_OFF));
            const std::vector<Segment> drawn = draw(c.modelling, [](qvDriver& d) {
                d.text2d(qvText2D({20, 20}, "O"));
            });
            const Exact exact = placed(contours, [&](const giPoint3& p) {
                return c.modelling * on_text({20, 20}, h, c.expansion, p);
            });
            glyph_row(rows, name.str(), drawn, exact, hatched, outline);
        }
    }
    driver->hatch_style(qvHatchStyle(qvHATCH_STYLE_OFF));
    driver->set_text_font(nullptr);

    // The wireframe of the plate with a hole, over parameters of every range, twenty times as
    // large: every line lies on the plate and off the hole, and the hole's edge follows its
    // circle.
    const qvHandle<qvInteriorStyle> hollow = new qvInteriorStyle(qvINTERIOR_HOLLOW);
    const qvHandle<qvSurfDrawStyle> every_curve = new qvSurfDrawStyle;
    every_curve->visible(1);
    const giXform3 placing = giXform3(giXformTranslate, 100, 50, 0) * scaled(20, 20);
    const giPoint3 centre = placing * giPoint3(5, 5, 0);
    const double radius = 40, side = 200;
    for (const double range : {1e-4, 1.0, 1e4}) {
        topFace face(plate(range));
        const double k = range / 10;
        face.add_loop().add_halfedge(param_rectangle({0, 0}, {range, range}));
        face.add_loop().add_halfedge(param_circle({5 * k, 5 * k}, 2 * k));
        const qvFace element(face);
        const std::vector<Segment> drawn = draw(placing, [&](qvDriver& d) {
            d.interior_style(*hollow);
            d.surf_draw_style(*every_curve);
            d.face(element);
        });
        double worst = drawn.empty() ? HUGE_VAL : 0;
        for (const auto& [a, b] : drawn)
            for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const giPoint3 p = a + (b - a) * t;
                const double into_hole = radius - std::hypot(p.x - centre.x, p.y - centre.y);
                const double off_plate =
                    std::max({100 - p.x, p.x - (100 + side), 50 - p.y, p.y - (50 + side), 0.0});
                worst = std::max({worst, into_hole, off_plate});
            }
        for (const giPoint3& p :
             sampled([&](double t) { return centre + (on_circle(radius, 2 * pi * t) - giORIGIN); },
                     500))
            worst = std::max(worst, distance_to_segments(p, drawn));
        std::ostringstream name;
        name << "explode, wireframe of the plate with a hole, parameters over " << range;
        rows.push_back({name.str(), asked, worst});
    }
}

// ---- OpenGL

/// The OpenGL driver with its choice of routines in reach.
class GLRoute : public NotingFrames<qvGLDriver> {
public:
    using NotingFrames::NotingFrames;
    using qvGLDriver::sort_out_function_ptrs;

    void triangle_block_hard(const qvTriangleBlock& block) override {
        shaded.note(block, get_modelling());
        qvGLDriver::triangle_block_hard(block);
    }

    Shaded shaded;
};

void DrawnTolerance::through_gl(std::vector<Row>& rows) {
    constexpr int size = 256;
    OffScreenWindow gl_window(size, size);
    ASSERT_TRUE(gl_window.ok());
    GLRoute driver(gl_window);
    const giBox2 box{0, 0, size - 1.0, size - 1.0};
    qvCamera gl_camera{0};
    driver.window_size(box);
    gl_camera.window_size(box);
    gl_camera.view_port_dc(box);
    // GL's viewport is a pixel wider than the device box, so the view window's 256 units span
    // the 256 pixels, and pixel (x, y) has its centre at (x + 0.5 - 128, y + 0.5 - 128).
    gl_camera.view_window({-128, -128, 128, 128});
    // The octant below stands up to z = 100 in front of the window.
    gl_camera.front_plane(150);
    gl_camera.back_plane(-150);
    driver.line_colour(gsColour(1, 1, 1));

    const auto lit = [&] {
        std::vector<unsigned char> rgba(4 * size * size);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<giPoint3> centres;
        for (int i = 0; i < size * size; ++i)
            if (rgba[4 * i] || rgba[4 * i + 1] || rgba[4 * i + 2])
                centres.emplace_back(i % size + 0.5 - 128, i / size + 0.5 - 128, 0);
        return centres;
    };
    // The lit pixels' distance from the exact curve, and the curve's from the nearest lit pixel.
    const auto measure = [&](const Exact& exact) {
        const std::vector<giPoint3> pixels = lit();
        if (pixels.empty())
            return HUGE_VAL;
        double worst = 0;
        for (const giPoint3& p : pixels)
            worst = std::max(worst, exact.distance(p));
        // GL leaves a line's last pixel out: an open curve is covered up to a pixel's length
        // from its end.
        for (const Path& path : exact.paths) {
            const bool open = (path.front() - path.back()).length() > 1e-9;
            double from_end = 0;
            std::vector<double> left(path.size(), 0);
            for (std::size_t i = path.size() - 1; i > 0; --i)
                left[i - 1] = from_end += (path[i] - path[i - 1]).length();
            for (std::size_t i = 0; i < path.size(); i += 8) {
                if (open && left[i] < 1)
                    continue;
                double nearest = HUGE_VAL;
                for (const giPoint3& p : pixels)
                    nearest = std::min(nearest, (p - path[i]).length());
                worst = std::max(worst, nearest);
            }
        }
        return worst;
    };
    const auto begin = [&] {
        driver.begin();
        driver.erase(box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        driver.camera(&gl_camera);
        gsDrawQuality& quality = driver.draw_quality();
        quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
        quality.hardware_bez_curve(qvUSE_HARDWARE_BEZ_CURVE);
        driver.sort_out_function_ptrs();
    };
    const auto draw = [&](const giXform3& modelling, const std::function<void(qvDriver&)>& what) {
        begin();
        driver.push_modelling_stack();
        driver.set_modelling(modelling, qvXFORM_REPLACE);
        what(driver);
        driver.pop_modelling_stack();
    };

    using Asked = ::Asked<qvCurveApproxType>;
    const double mm = driver.pixels_per_mm();
    for (const Asked& a : {Asked{qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, 0.5, "0.5 px"},
                           Asked{qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1, 0.1 * mm, "0.1 mm"}}) {
        driver.curve_approx(qvCurveApprox(a.type, a.value, 0));
        std::vector<Shape> shapes = curve_shapes(105);
        for (const double r : {40.0, 100.0}) {
            // The kernel's circle, as a NURBS of the evaluation library.
            auto nurbs = std::make_shared<qvNurbCurve>(
                new csNurbCurve3(wbxNurbCurve3::ut_dynamic_cast(circle(r).get())->nurb()), 1);
            std::ostringstream name;
            name << "NURBS circle of radius " << r << " px";
            shapes.push_back({name.str(), [nurbs](qvDriver& d) { d.nurb_curve(*nurbs); },
                              [r](double t) { return on_circle(r, 2 * pi * t); }});
        }
        for (const Transform& transform :
             {Transform{"identity", giXform3()}, Transform{"uniform 0.5", scaled(0.5, 0.5)},
              Transform{"scale (1, 1.2, 1)", scaled(1, 1.2)},
              Transform{"scale (0.4, 1.2, 1)", scaled(0.4, 1.2)}}) {
            for (const Shape& shape : shapes) {
                draw(transform.xform, shape.draw);
                const Exact exact{
                    {sampled([&](double t) { return flat(transform.xform * shape.exact(t)); })}};
                rows.push_back(
                    {std::string("GL, ") + shape.name + ", " + a.name + ", " + transform.name,
                     a.pixels, measure(exact), 1.0});
                driver.end();
                errors.take();
            }
        }
    }
    // The outline of a sphere's octant of radius 100, seen along -z: a quarter circle and two
    // lines along the axes.
    const wbxSurfPtr octant = sphere_octant(100);
    const qvNurbSurf surface(new csTrimmedSurf(std::make_unique<csNurbSurf>(
                                 wbxNurbSurf::ut_dynamic_cast(octant.get())->nurb())),
                             1);
    const qvHandle<qvInteriorStyle> hollow = new qvInteriorStyle(qvINTERIOR_HOLLOW);
    for (const Asked& a : {Asked{qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, 0.5, "0.5 px"},
                           Asked{qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1, 0.1 * mm, "0.1 mm"}}) {
        const qvHandle<qvSurfApprox> approx =
            new qvSurfApprox(static_cast<qvSurfApproxType>(a.type), a.value, a.value);
        for (const Transform& transform : {Transform{"identity", giXform3()},
                                           Transform{"scale (0.4, 1.2, 1)", scaled(0.4, 1.2)}}) {
            draw(transform.xform, [&](qvDriver& d) {
                d.interior_style(*hollow);
                d.surf_approx(*approx);
                d.nurb_surf(surface);
            });
            const auto moved = [&](const giPoint3& p) { return flat(transform.xform * p); };
            Exact exact{{sampled([&](double t) { return moved(on_circle(100, pi / 2 * t)); }),
                         {moved({0, 0, 0}), moved({100, 0, 0})},
                         {moved({0, 0, 0}), moved({0, 100, 0})}}};
            rows.push_back(
                {std::string("GL, NURBS octant outline, ") + a.name + ", " + transform.name,
                 a.pixels, measure(exact), 1.0});
            driver.end();
        }
        begin();
        driver.interior_style(*hollow);
        driver.surf_approx(*approx);

        // A plate of 200 by 200 with a round hole of radius 50, cut by two trim curves: GLU
        // outlines it along them.
        const giPoint3 corners[] = {{-100, -100, 0}, {-100, 100, 0}, {100, -100, 0}, {100, 100, 0}};
        const double plate_knots[] = {0, 0, 1, 1};
        auto trimmed = std::make_unique<csTrimmedSurf>(
            std::make_unique<csNurbSurf>(2, 2, 2, 2, corners, plate_knots, plate_knots));
        const giPoint2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        trimmed->add_trim_curve(std::make_unique<csPolyline2>(5, square));
        trimmed->add_trim_curve(
            std::make_unique<csNurbCurve2>(nine_point_circle({0.5, 0.5}, 0.25, 0.25, true)));
        const qvNurbSurf plate_with_hole(trimmed.release(), 1);
        driver.erase(box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        driver.nurb_surf(plate_with_hole);
        const Exact plate_exact{
            {{{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, {-100, -100, 0}},
             sampled([](double t) { return on_circle(50, 2 * pi * t); })}};
        rows.push_back({std::string("GL, trimmed NURBS plate with a hole, ") + a.name, a.pixels,
                        measure(plate_exact), 1.0});
        driver.end();
        errors.take();
    }

    // The Type 1 glyph, drawn from its outline through GL's lines.
    const std::unique_ptr<qvTextFont> font = ring_font();
    const std::vector<Path> contours = reference_contours(font_file.path());
    driver.set_text_font(font.get());
    driver.char_upvector(qvCharUpVector(giVector2(0, 1)));
    driver.hatch_style(qvHatchStyle(qvHATCH_STYLE_OFF));
    driver.text_curve_approx(qvTextCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, asked));
    for (const double expansion : {0.25, 1.0, 2.0, 4.0}) {
        begin();
        driver.draw_quality().text_rendering_style(qvTEXT_RENDERING_USE_OUTLINES);
        const double h = std::min(200.0, 240.0 / expansion / 1.2);
        driver.char_height(qvCharHeight(h));
        driver.char_expansion(qvCharExpansion(expansion));
        driver.text2d(qvText2D({-120, -100}, "O"));
        const Exact exact = placed(contours, [&](const giPoint3& p) {
            return on_text({-120, -100}, h, expansion, p);
        });
        std::ostringstream name;
        name << "GL, Type 1 O, expansion " << expansion;
        rows.push_back({name.str(), asked, measure(exact), 1.0});
        driver.end();
        errors.take();
    }
    driver.set_text_font(nullptr);

    // Surfaces and a face shaded through the GL driver's triangle path.
    shaded(
        driver, "GL shaded", giORIGIN,
        [&](bool starting) {
            if (starting) {
                begin();
            } else {
                driver.end();
                errors.take();
            }
        },
        rows);
}

} // namespace

TEST_F(DrawnTolerance, EveryRouteStaysWithinTheToleranceAskedFor) {
    std::vector<Row> rows;
    soft_curves(rows);
    soft_text(rows);
    surface_rows(rows);
    shaded(
        soft, "shaded", {200, 150, 0}, [](bool) {}, rows);
    exploded(rows);
    through_gl(rows);
    std::ranges::sort(rows, [](const Row& a, const Row& b) { return a.ratio() > b.ratio(); });
    std::cout << "worst rows, as a part of the tolerance:\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::cout << std::setw(8) << std::fixed << std::setprecision(3) << rows[i].ratio() << "  "
                  << rows[i].name << "\n";
    for (const Row& row : rows)
        EXPECT_LE(row.ratio(), 1.0) << row.name << ": " << row.measured << " for " << row.tolerance;
}
