#include "driver/opengl/gl_scene.h"
#include "support/kernel_shapes.h"

#include <qvs/base/error_codes.h>
#include <qvs/base/handle.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/cs_bez_surf.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>

#include <GL/glu.h>

#include <cmath>
#include <memory>

namespace {

const double root_half = std::sqrt(0.5);

/// The square plate from (-20, -20) to (20, 20) in the plane z = 0, u along x and v along y.
std::unique_ptr<csNurbSurf> centred_plate() {
    const giPoint3 points[] = {{-20, -20, 0}, {-20, 20, 0}, {20, -20, 0}, {20, 20, 0}};
    const double knots[] = {0, 0, 1, 1};
    return std::make_unique<csNurbSurf>(2, 2, 2, 2, points, knots, knots);
}

/// The circle of radius r about (0.5, 0.5) in the parameters, clockwise, as four rational
/// quadratic arcs.
std::unique_ptr<csNurbCurve2> param_hole(double r) {
    return std::make_unique<csNurbCurve2>(nine_point_circle({0.5, 0.5}, r, r, true));
}

/// GLU's value of a property of the driver's NURBS renderer.
float nurbs_property(const OpenGLProbe& driver, GLenum property) {
    float value = 0;
    gluGetNurbsProperty(driver.the_gl_nurbs_renderer, property, &value);
    return value;
}

class GLNurbs : public GLScene {
protected:
    GLNurbs() {
        // The octants below stand up to z = 22 in front of the window.
        camera.front_plane(50);
        camera.back_plane(-50);
        driver.line_colour(gsColour(1, 1, 1));
    }

    void interior(qvInteriorStyleType type) {
        const qvHandle<qvInteriorStyle> held = new qvInteriorStyle(type);
        driver.interior_style(*held);
    }
    void characteristic(qvSurfCharacteristicType type) {
        const qvHandle<qvSurfCharacteristic> held = new qvSurfCharacteristic(type);
        driver.surf_characteristic(*held);
    }
    void surface_approx(qvSurfApproxType type, double value) {
        const qvHandle<qvSurfApprox> held = new qvSurfApprox(type, value, value);
        driver.surf_approx(*held);
    }

    /// The world x and y at the centre of pixel p.
    static giPoint2 centre_of(const Pixel& p) { return {p.first + 0.5 - 32, p.second + 0.5 - 24}; }
};

/// The sphere octant of radius r as a NURBS of the evaluation library.
qvNurbSurf octant_element(double r) {
    const wbxSurfPtr octant = sphere_octant(r);
    const auto& nurb = wbxNurbSurf::ut_dynamic_cast(octant.get())->nurb();
    return qvNurbSurf(new csTrimmedSurf(std::make_unique<csNurbSurf>(nurb)), 1);
}

TEST_F(GLNurbs, AFilledSurfaceCoversNearlyThePixelsOfItsOwnTriangulation) {
    // Seen along -z the octant is the quarter disc x, y >= 0, x^2 + y^2 <= r^2.
    const double r = 22;
    interior(qvINTERIOR_SOLID);
    begin();
    surface_approx(qvSURF_APPROX_DC_CHORDAL_SIZE, 1);
    driver.nurb_surf(octant_element(r));
    const std::set<Pixel> through_glu = lit();
    driver.end();

    begin();
    surface_approx(qvSURF_APPROX_MODEL_CHORDAL_DEV, 0.02);
    driver.surf(qvSurf(sphere_octant(r)));
    const std::set<Pixel> triangulated = lit();
    driver.end();

    // Away from the rim, inside is lit and outside is not, in both.
    for (const std::set<Pixel>* pixels : {&through_glu, &triangulated}) {
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const giPoint2 c = centre_of({x, y});
                const bool inside = c.x > 0 && c.y > 0 && std::hypot(c.x, c.y) < r;
                if (std::abs(std::hypot(c.x, c.y) - r) > 1.5 && std::abs(c.x) > 1.5 &&
                    std::abs(c.y) > 1.5 && inside != (pixels->count({x, y}) > 0))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    std::size_t differ = 0;
    for (const Pixel& p : through_glu)
        differ += !triangulated.count(p);
    for (const Pixel& p : triangulated)
        differ += !through_glu.count(p);
    // The quarter disc has about 380 pixels and a rim of about 80.
    EXPECT_GT(through_glu.size(), 330u);
    EXPECT_LT(differ, 40u);
}

TEST_F(GLNurbs, TrimCurvesOfEitherKindEachFormALoop) {
    // An outer square as a polyline and a clockwise circle as a NURBS cut a hole of radius 10 in
    // the plate.
    auto trimmed = std::make_unique<csTrimmedSurf>(centred_plate());
    const giPoint2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    trimmed->add_trim_curve(std::make_unique<csPolyline2>(5, square));
    trimmed->add_trim_curve(param_hole(0.25));
    const qvNurbSurf element(trimmed.release(), 1);
    interior(qvINTERIOR_SOLID);
    begin();
    surface_approx(qvSURF_APPROX_DC_CHORDAL_SIZE, 1);
    driver.nurb_surf(element);
    const std::set<Pixel> pixels = lit();
    driver.end();
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const giPoint2 c = centre_of({x, y});
            const double from_centre = std::hypot(c.x, c.y);
            const bool on_plate = std::abs(c.x) < 20 && std::abs(c.y) < 20;
            if (std::abs(from_centre - 10) < 1.5 || std::abs(std::abs(c.x) - 20) < 1.5 ||
                std::abs(std::abs(c.y) - 20) < 1.5)
                continue;
            wrong += (on_plate && from_centre > 10) != (pixels.count({x, y}) > 0);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GLNurbs, DrawsByTheInteriorStyleAndTheSurfaceCharacteristic) {
    // GLU outlines the patch by its edges, and the polygons it cuts the patch into by theirs,
    // which cross the inside of the quarter disc that the octant covers.
    const double r = 20;
    const auto polygon_lit = [&](const std::set<Pixel>& pixels) {
        int inside = 0;
        for (const Pixel& p : pixels) {
            const giPoint2 c = centre_of(p);
            inside += c.x > 2 && c.y > 2 && std::hypot(c.x, c.y) < r - 2;
        }
        return inside > 20;
    };
    surface_approx(qvSURF_APPROX_DC_CHORDAL_SIZE, 2);
    struct Case {
        qvInteriorStyleType interior;
        qvSurfCharacteristicType characteristic;
        bool anything, polygon;
        GLenum last_mode;
    };
    for (const Case& c :
         {Case{qvINTERIOR_HOLLOW, qvSURF_OUTLINE_POLY, true, true, GLU_OUTLINE_POLYGON},
          Case{qvINTERIOR_HOLLOW, qvSURF_NONE, true, false, GLU_OUTLINE_PATCH},
          Case{qvINTERIOR_EMPTY, qvSURF_NONE, false, false, GLU_OUTLINE_PATCH},
          Case{qvINTERIOR_EMPTY, qvSURF_OUTLINE_POLY, true, true, GLU_OUTLINE_POLYGON}}) {
        interior(c.interior);
        characteristic(c.characteristic);
        begin();
        gluNurbsProperty(driver.the_gl_nurbs_renderer, GLU_DISPLAY_MODE, GLU_OUTLINE_PATCH);
        driver.nurb_surf(octant_element(r));
        const std::set<Pixel> pixels = lit();
        EXPECT_EQ(!pixels.empty(), c.anything) << c.interior << " " << c.characteristic;
        EXPECT_EQ(polygon_lit(pixels), c.polygon) << c.interior << " " << c.characteristic;
        EXPECT_EQ(nurbs_property(driver, GLU_DISPLAY_MODE), float(c.last_mode));
        driver.end();
    }
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(GLNurbs, ASolidSurfaceLeavesAutomaticNormalsAsItFoundThem) {
    interior(qvINTERIOR_SOLID);
    for (const bool on : {false, true}) {
        begin();
        if (on)
            glEnable(GL_AUTO_NORMAL);
        driver.nurb_surf(octant_element(10));
        EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL) == GL_TRUE, on);
        EXPECT_FALSE(lit().empty());
        glDisable(GL_AUTO_NORMAL);
        driver.end();
    }
}

TEST_F(GLNurbs, KeepsGLUsToleranceWithTheApproximationOfWhatIsDrawnNext) {
    for (const auto& [value, expected] : {std::pair{0.25, 1.0f}, {8.0, 8.0f}}) {
        driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_SIZE, value, 0));
        EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_TOLERANCE), expected) << value;
    }
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_METHOD), float(GLU_PATH_LENGTH));
    // A deviation in pixels or millimetres bounds GLU's distance from the curve in pixels.
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 3, 0));
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_METHOD), float(GLU_PARAMETRIC_ERROR));
    EXPECT_EQ(nurbs_property(driver, GLU_PARAMETRIC_TOLERANCE), 3.0f);
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.5, 0));
    EXPECT_FLOAT_EQ(nurbs_property(driver, GLU_PARAMETRIC_TOLERANCE),
                    float(0.5 * driver.pixels_per_mm()));
    // A surface's deviation in modelling units comes to pixels through the transforms: here a
    // world unit is about a pixel, and the modelling transform stretches y twice. An edge of L
    // pixels sags L * L / 8 pixels off a bend of a pixel's radius, the tightest GLU resolves; along
    // each axis that sag, in modelling units, must stay within the deviation asked for.
    begin();
    driver.push_modelling_stack();
    driver.set_modelling(giXform3(giXformScale, 1, 2, 1), qvXFORM_REPLACE);
    surface_approx(qvSURF_APPROX_MODEL_CHORDAL_DEV, 1);
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_METHOD), float(GLU_PATH_LENGTH));
    const double edge = nurbs_property(driver, GLU_SAMPLING_TOLERANCE);
    const double pixels_per_world = 1.0;
    for (const double stretch : {1.0, 2.0, 1.0}) {
        const double sag = edge * edge / 8 / (stretch * pixels_per_world);
        EXPECT_LE(sag, 1.0) << stretch;
        // And no finer than it needs to be, where the transform stretches least.
        if (stretch == 1.0) {
            EXPECT_GT(sag, 0.9);
        }
    }
    driver.pop_modelling_stack();
    driver.end();

    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_SIZE, 6, 0));
    surface_approx(qvSURF_APPROX_DC_CHORDAL_SIZE, 3);
    interior(qvINTERIOR_HOLLOW);
    begin();
    driver.nurb_surf(octant_element(10));
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_TOLERANCE), 3.0f);
    const giPoint3 points[] = {{-20, -10, 0}, {0, 20, 0}, {20, -10, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    driver.nurb_curve(qvNurbCurve(3, 3, points, knots));
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_TOLERANCE), 6.0f);
    // A chordal size has no tolerance in model units for the curve to note.
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_CURVE_TOLERANCE_CHORDAL_SIZE});
    // And back for the next surface.
    driver.nurb_surf(octant_element(10));
    EXPECT_EQ(nurbs_property(driver, GLU_SAMPLING_TOLERANCE), 3.0f);
    driver.end();
}

TEST_F(GLNurbs, ACurveLiesOnItsRationalArc) {
    // A rational quadratic quarter circle of radius 20 about the origin.
    const giPoint3 points[] = {{20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1}, weights[] = {1, root_half, 1};
    const qvNurbCurve arc(new csNurbCurve3(3, 3, points, knots, weights), 1);
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_SIZE, 1, 0));
    begin();
    driver.nurb_curve(arc);
    const std::set<Pixel> pixels = lit();
    driver.end();
    errors.take();
    ASSERT_GT(pixels.size(), 25u);
    for (const Pixel& p : pixels) {
        const giPoint2 c = centre_of(p);
        EXPECT_LT(std::abs(std::hypot(c.x, c.y) - 20), 1.2) << p.first << " " << p.second;
    }
    // It reaches both ends: the pixels about (20, 0) and (0, 20).
    EXPECT_TRUE(pixels.count({51, 24}) || pixels.count({52, 24}) || pixels.count({51, 25}));
    EXPECT_TRUE(pixels.count({32, 43}) || pixels.count({32, 44}) || pixels.count({31, 43}));
    EXPECT_GT(arc.curve().num_points(), 0);
}

TEST_F(GLNurbs, DrawsACircleWithinTheMillimetresAskedFor) {
    // A circle of radius 20 pixels as four rational quadratic quarters, asked for within a tenth
    // of a millimetre; every lit pixel lies within that and a pixel of the circle.
    const double r = 20;
    const qvNurbCurve round(
        new csNurbCurve3(wbxNurbCurve3::ut_dynamic_cast(circle(r).get())->nurb()), 1);
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1, 0));
    begin();
    driver.nurb_curve(round);
    const std::set<Pixel> pixels = lit();
    driver.end();
    ASSERT_GT(pixels.size(), 100u);
    const double allowed = 0.1 * driver.pixels_per_mm() + 1;
    for (const Pixel& p : pixels) {
        const giPoint2 c = centre_of(p);
        EXPECT_LE(std::abs(std::hypot(c.x, c.y) - r), allowed) << p.first << " " << p.second;
    }
}

TEST_F(GLNurbs, ReportsSurfacesAndTrimCurvesThatItCannotDraw) {
    interior(qvINTERIOR_SOLID);
    begin();
    const giPoint3 corners[] = {{-5, -5, 0}, {-5, 5, 0}, {5, -5, 0}, {5, 5, 0}};
    driver.nurb_surf(qvNurbSurf(new csTrimmedSurf(std::make_unique<csBezSurf>(2, 2, corners)), 1));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_NOT_A_NURB_SURF});
    EXPECT_TRUE(lit().empty());

    // A trim curve in space is skipped; the plate is drawn whole.
    auto trimmed = std::make_unique<csTrimmedSurf>(centred_plate());
    const giPoint3 line[] = {{0, 0, 0}, {1, 1, 0}};
    const double knots[] = {0, 0, 1, 1};
    trimmed->add_trim_curve(std::make_unique<csNurbCurve3>(2, 2, line, knots));
    driver.nurb_surf(qvNurbSurf(trimmed.release(), 1));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_TRIM_CURVE_NOT_2D});
    EXPECT_TRUE(lit().count({32, 24}));

    characteristic(qvSURF_ISO_PARA_SPACING);
    driver.nurb_surf(octant_element(10));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_ISO_PARA_SPACING_UNSUPPORTED});
    driver.end();
}

} // namespace

namespace {

/// An OpenGL driver made once shader programs are on, so that it can select them.
class GLNurbsAfterAProgram : public OpenLibrary {
protected:
    static bool programs_on() {
        qvSLPCtxMan::singleton().enable_slp();
        return true;
    }
    /// Makes a program of one colour current in the driver's context.
    void use_a_program() {
        const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
            *qvOGLUtils::read_program("shader_start\nvoid main() {\ngl_Position = ftransform();\n}"
                                      "\nshader_end\nshader_start\nvoid main() {\ngl_FragColor = "
                                      "vec4(1.0, 0.0, 0.0, 1.0);\n}\nshader_end\n"));
        unsigned int program = 0;
        utStringcoSet missing;
        qvSLPCtxMan::singleton()
            .context(driver.slp_ctx_id())
            ->use_program(id, nullptr, program, missing);
    }
    static GLint current_program() {
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return current;
    }

    bool on = programs_on();
    OffScreenWindow window{16, 16};
    qvGLDriver driver{window};
};

} // namespace

TEST_F(GLNurbsAfterAProgram, DrawsCurvesAndSurfacesInTheFixedPipeline) {
    ASSERT_TRUE(window.ok());
    ASSERT_NE(driver.slp_ctx_id(), -1);
    const giPoint3 points[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const qvNurbCurve arc(3, 3, points, knots);
    const qvHandle<qvInteriorStyle> solid = new qvInteriorStyle(qvINTERIOR_SOLID);
    driver.interior_style(*solid);
    driver.begin();
    for (const bool surface : {false, true}) {
        use_a_program();
        ASSERT_NE(current_program(), 0);
        if (surface)
            driver.nurb_surf(octant_element(1));
        else
            driver.nurb_curve(arc);
        EXPECT_EQ(current_program(), 0) << surface;
    }
    driver.end();
    errors.take();
}
