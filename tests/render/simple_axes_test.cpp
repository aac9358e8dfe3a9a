/*
 * Draws an axes indicator and checks its camera, arrows, labels, placement and the frame it opens.
 * Layout tests pass a Recorder to draw_axes() or draw_depth_cued_axes() and read back the elements
 * in drawing order; tests of draw() go through the view to a driver that counts frames. The
 * indicator works through a camera of its own in slot 1 of the renderer, while the view is camera
 * 0, so many checks look at that slot. Loops that read the recorded elements by index empty the
 * recorder before drawing again.
 */
#include "render/recording_driver.h"
#include "support/errors.h"

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/simple_axes.h>
#include <qvs/render/view.h>
#include <qvs/shading/view_shading_context.h>

#include <gmock/gmock.h>

#include <vector>

namespace {

/// Keeps every element drawn into it, in order.
class Recorder : public qvDrawable {
public:
    // An element passed by reference may end with the call, so a copy is kept. The pointer
    // overload below holds the element itself.
    void draw(const qvGraphicalElement& element) override { elements.emplace_back(element.copy()); }
    void draw(qvGraphicalElement* element) override { elements.emplace_back(element); }

    // Matches by dynamic_cast, so classes derived from Element count too, and drawing order is
    // kept. The pointers are borrowed from the handles in elements and must not be used after that
    // list is cleared.
    template <class Element>
    std::vector<const Element*> all() const {
        std::vector<const Element*> found;
        for (const auto& element : elements)
            if (const auto* typed = dynamic_cast<const Element*>(element.get()))
                found.push_back(typed);
        return found;
    }

    std::vector<qvHandle<qvGraphicalElement>> elements;
};

/// The protected layout functions, in reach.
class AxesProbe : public qvSimpleAxes {
public:
    using qvSimpleAxes::define_arrowhead;
    using qvSimpleAxes::define_viewport;
};

// Copies the points out, so that a whole polyline can be compared with a literal list in one
// expectation.
std::vector<giPoint3> points_of(const qvPolyline& polyline) {
    std::vector<giPoint3> points;
    for (int i = 0; i < polyline.num_points(); ++i)
        points.push_back(polyline.polyline()->point(i));
    return points;
}

/// A test driver that counts its frames and notes the hidden-surface mode as each begins.
class FrameCountingDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;

    void begin() override {
        ++begins;
        // Read before the base class begins, so it is the mode the frame was opened with. A mode
        // changed or restored later does not show here.
        mode_at_begin = qvDriver::hlhsr_mode();
        RecordingDriver::begin();
    }
    void end() override {
        ++ends;
        RecordingDriver::end();
    }

    int begins = 0;
    int ends = 0;
    // Starts as the off mode, so a test that expects off has to check begins as well to know that
    // a frame set it.
    qvHLHSRMode mode_at_begin = qvHL_HSR_OFF;
};

// Sets up a 640 by 480 window seen straight down the z axis, with x to the right and y up. The
// members are built in declaration order: the counting driver is installed in the renderer before
// the view is made on it.
class SimpleAxes : public RendererTest {
protected:
    SimpleAxes() {
        renderer->size(640, 480);
        view->orientation(giORIGIN, giVector3(0, 0, 1), giVector3(0, 1, 0));
        // Selecting the driver handed it the display settings in a frame.
        driver.begins = driver.ends = 0;
    }

    /// The polylines of one axis: shaft, outline and rest of its head.
    std::vector<const qvPolyline*> axis(int i) const {
        // An axis adds three polylines in a row, so axis 1 covers entries 3 to 5. There is no
        // bounds check: assert that nine polylines were recorded before calling this.
        const auto lines = recorded.all<qvPolyline>();
        return {lines.begin() + 3 * i, lines.begin() + 3 * i + 3};
    }

    ErrorLog errors;
    // use() returns the base type. The cast back is valid because the object just created is a
    // FrameCountingDriver.
    FrameCountingDriver& driver =
        static_cast<FrameCountingDriver&>(use(new FrameCountingDriver(window)));
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
    qvSimpleAxes axes;
    Recorder recorded;
};

TEST_F(SimpleAxes, LooksAtABoxOfItsSizeThroughACameraOfItsOwn) {
    axes.draw_axes(&recorded, view.get(), giXform3());
    const qvCamera* own = renderer->camera(1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, static_cast<const qvCamera*>(view.get()));
    // The default box is 25 mm, and the window spans as much: 14.5 + 10.5 = 25, centred on (2, 2)
    // rather than on the origin. The projection distance of 50 is twice that side.
    EXPECT_EQ(own->view_window(), giBox2(-10.5, -10.5, 14.5, 14.5));
    EXPECT_DOUBLE_EQ(own->proj_distance(), 50);
    EXPECT_DOUBLE_EQ(own->front_plane(), 47.5);
    EXPECT_DOUBLE_EQ(own->back_plane(), -50);
    EXPECT_EQ(own->perspective(), 0);
    // Bottom left, 25 mm across on the screen.
    const double side = view->pixels_per_mm() * 25;
    const giBox2 port = view->view_port_dc();
    EXPECT_EQ(own->view_port_dc(),
              giBox2(port.min.x, port.min.y, port.min.x + side, port.min.y + side));

    // Drawn through it, from the text precision on, and back through the view's camera.
    const auto indices = recorded.all<qvCameraIndex>();
    // Camera 1 is selected for the indicator and camera 0 selected again at the end. Without the
    // second switch, whatever is drawn next would go through the indicator's camera.
    ASSERT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices[0]->index(), 1);
    EXPECT_EQ(indices[1]->index(), 0);
    EXPECT_NE(dynamic_cast<const qvTextPrecision*>(recorded.elements[0].get()), nullptr);
}

TEST_F(SimpleAxes, DrawsArrowsTenLongWithHeadsThreeLongAndOneAndAHalfAcross) {
    axes.draw_axes(&recorded, view.get(), giXform3());
    ASSERT_EQ(recorded.all<qvPolyline>().size(), 9u);
    const auto x = axis(0);
    EXPECT_EQ(points_of(*x[0]), (std::vector<giPoint3>{{0, 0, 0}, {7, 0, 0}}));
    // The base of the head lies at 10 - 3 = 7, with corners 0.75 to either side of the axis. The
    // outline runs round the base, up to the tip and down to c1, which is six edges; the rest adds
    // the two from c3 and c2. Together they draw the eight edges of the pyramid once each.
    const giPoint3 c0(7, -0.75, -0.75), c1(7, 0.75, -0.75), c2(7, 0.75, 0.75), c3(7, -0.75, 0.75),
        tip(10, 0, 0);
    EXPECT_EQ(points_of(*x[1]), (std::vector<giPoint3>{c0, c1, c2, c3, c0, tip, c1}));
    EXPECT_EQ(points_of(*x[2]), (std::vector<giPoint3>{c3, tip, c2}));
    // Y's base runs over x and z, Z's over x and y.
    EXPECT_EQ(points_of(*axis(1)[1])[0], giPoint3(-0.75, 7, -0.75));
    EXPECT_EQ(points_of(*axis(2)[1])[1], giPoint3(0.75, -0.75, 7));

    const auto labels = recorded.all<qvAnnotationText>();
    ASSERT_EQ(labels.size(), 3u);
    const char* names[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(labels[i]->text(), names[i]);
        // The shaft stops at the base of the head, at 7, while the label is anchored at the tip,
        // at 10, and moved off it by its offset alone.
        EXPECT_EQ(points_of(*axis(i)[0])[1][i], 7) << i;
        EXPECT_EQ(labels[i]->reference_point()[i], 10) << i;
        EXPECT_EQ(labels[i]->offset(), giPoint3(0.05, 0.05, 0));
    }
}

TEST_F(SimpleAxes, ShortensTheArrowsForLabelsDrawnAsCharactersOrStrokes) {
    const std::pair<qvTextPrecisionType, double> cases[] = {
        {qvSTRING_PRECISION, 10}, {qvCHAR_PRECISION, 9.375}, {qvSTROKE_PRECISION, 9.375}};
    for (const auto& [precision, length] : cases) {
        // The checks below read the first text and the first precision in the list, so leftovers
        // of the previous pass would be tested instead of the new drawing.
        recorded.elements.clear();
        axes.text_precision(precision);
        axes.draw_axes(&recorded, view.get(), giXform3());
        // The label is anchored at the arrow's tip, so its x is the length of the X arrow.
        EXPECT_NEAR(recorded.all<qvAnnotationText>()[0]->reference_point().x, length, 1e-9)
            << precision;
        EXPECT_EQ(recorded.all<qvTextPrecision>()[0]->precision_type(), precision);
    }
}

TEST_F(SimpleAxes, DimsThinsAndShrinksTheArrowsThatPointAway) {
    axes.line_colour(gsColour(0, 1, 1));
    axes.text_colour(gsColour(1, 1, 0));
    axes.active_colour(gsColour(1, 0.5, 1));
    // One viewing direction and what it does to a single axis. The other two axes are drawn as
    // well but not checked in that row.
    struct Case {
        giVector3 toward_viewer;
        int active_axis;
        int axis;
        gsColour line, text;
        double width, height;
    };
    // An axis that points away gets 0.7 of its colours and text height and a shaft of 1 instead of
    // 2: height 2.5 becomes 1.75 and green 0.5 becomes 0.35. The active colour replaces both line
    // and text colour first and is dimmed in the same way. In the last row axis 1 is active, so
    // axis 0 keeps the ordinary colours, and the direction need not have unit length.
    const Case cases[] = {
        // An axis in the view plane faces the viewer.
        {{0, 0, 1}, -1, 0, {0, 1, 1}, {1, 1, 0}, 2, 2.5},
        {{0, 0, 1}, -1, 2, {0, 1, 1}, {1, 1, 0}, 2, 2.5},
        {{0, 0, -1}, -1, 2, {0, 0.7, 0.7}, {0.7, 0.7, 0}, 1, 1.75},
        {{0, 0, -1}, -1, 1, {0, 1, 1}, {1, 1, 0}, 2, 2.5},
        {{0, 1, 0}, 1, 1, {1, 0.5, 1}, {1, 0.5, 1}, 2, 2.5},
        {{0, -1, 0}, 1, 1, {0.7, 0.35, 0.7}, {0.7, 0.35, 0.7}, 1, 1.75},
        {{-3, 0, 0}, 1, 0, {0, 0.7, 0.7}, {0.7, 0.7, 0}, 1, 1.75},
    };
    for (const Case& c : cases) {
        recorded.elements.clear();
        axes.active_axis(c.active_axis);
        // Called directly, so the viewing direction comes from the row and not from the view. The
        // 2.5 is the text height that the rows facing the viewer expect back.
        axes.draw_depth_cued_axes(&recorded, c.toward_viewer, axes.line_colour(),
                                  axes.text_colour(), giORIGIN, 10, 2.5, 0.3, 0.5, 0.05);
        const auto lines = recorded.all<qvLineColour>();
        const auto texts = recorded.all<qvTextColour>();
        const auto heights = recorded.all<qvACharHeight>();
        // Each axis sets its shaft's width, then 1 pixel for its head.
        const auto widths = recorded.all<qvLineWidth>();
        ASSERT_EQ(lines.size(), 3u);
        ASSERT_EQ(widths.size(), 6u);
        EXPECT_TRUE(lines[c.axis]->colour().equal(c.line, 1e-12)) << c.axis;
        EXPECT_TRUE(texts[c.axis]->colour().equal(c.text, 1e-12)) << c.axis;
        // Widths come in pairs, shaft then head, so axis 2 has entries 4 and 5. Only the shaft's
        // width depends on the direction.
        EXPECT_EQ(widths[2 * c.axis]->line_width(), c.width) << c.axis;
        EXPECT_EQ(widths[2 * c.axis + 1]->line_width(), 1.0) << c.axis;
        EXPECT_DOUBLE_EQ(heights[c.axis]->height(), c.height) << c.axis;
        EXPECT_EQ(heights[c.axis]->units(), qvA_CHAR_HEIGHT_UNITS_MM);
    }
}

TEST_F(SimpleAxes, PlacesItsSquareAtEachSideAndCorner) {
    const giBox2 port(0, 0, 100, 60);
    // The square has a side of 10 in a port of 100 by 60. Centred across it starts at (100 - 10) /
    // 2 = 45, centred upwards at (60 - 10) / 2 = 25. Positions outside the range, 8 and -1, give
    // an empty box.
    const std::pair<int, giBox2> cases[] = {
        {qvPOS_RIGHT, {90, 25, 100, 35}},
        {qvPOS_LEFT, {0, 25, 10, 35}},
        {qvPOS_TOP, {45, 50, 55, 60}},
        {qvPOS_BOTTOM, {45, 0, 55, 10}},
        {qvPOS_TOP_RIGHT, {90, 50, 100, 60}},
        {qvPOS_TOP_LEFT, {0, 50, 10, 60}},
        {qvPOS_BOTTOM_RIGHT, {90, 0, 100, 10}},
        {qvPOS_BOTTOM_LEFT, {0, 0, 10, 10}},
        {8, {}},
        {-1, {}},
    };
    for (const auto& [position, square] : cases)
        EXPECT_EQ(AxesProbe::define_viewport(qvPosType(position), 10, port), square) << position;

    // Axis 3 does not exist, so the call must leave both polylines untouched. The point put into
    // the outline beforehand shows that it is not even cleared.
    csPolyline3 outline{{1, 1, 1}}, rest;
    AxesProbe::define_arrowhead(3, giPoint3(1, 2, 3), 1, 1, outline, rest);
    EXPECT_EQ(outline.num_points(), 1);
    EXPECT_EQ(rest.num_points(), 0);
}

TEST_F(SimpleAxes, DrawsNothingInAViewportNoLargerThanItsSquare) {
    const double side = view->pixels_per_mm() * 25;
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    view->clip_planes_hint(planes.get());
    // One dimension equal to the square's side is enough to suppress the drawing, however large
    // the other is. Leaving early must neither put a camera into slot 1 nor lose the view's clip
    // planes.
    for (const giBox2& port : {giBox2(0, 0, side, 400), giBox2(0, 0, 400, side)}) {
        view->view_port_dc(port);
        axes.draw_axes(&recorded, view.get(), giXform3());
        EXPECT_TRUE(recorded.elements.empty());
        EXPECT_EQ(renderer->camera(1), nullptr);
        EXPECT_EQ(view->clip_planes_hint(), planes.get());
    }
}

TEST_F(SimpleAxes, DrawsIntoItsViewInAFrameWithoutHiddenSurfacesOrClipPlanes) {
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    view->clip_planes_hint(planes.get());
    renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    // Outside a frame draw() opens one of its own, with hidden surfaces off and no clip planes, so
    // that neither can hide the indicator. Both settings must be back in place once it returns.
    axes.draw(view.get());
    EXPECT_EQ(driver.begins, 1);
    EXPECT_EQ(driver.ends, 1);
    EXPECT_EQ(driver.mode_at_begin, qvHL_HSR_OFF);
    EXPECT_EQ(renderer->clip_planes_hint_set(), nullptr) << "the frame got no clip planes";
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_ZBUFFER);
    EXPECT_EQ(view->clip_planes_hint(), planes.get());
    EXPECT_EQ(view->begun(), 0);

    // In a frame of the view's own it adds none, and with z-buffering kept it leaves it on.
    axes.disable_zbuffering(0);
    view->begin();
    axes.draw(view.get());
    EXPECT_EQ(view->begun(), 1);
    view->end();
    // The second frame is the one the view opened itself; the indicator drew inside it. The mode
    // noted there is the z-buffer mode that the first draw had restored.
    EXPECT_EQ(driver.begins, 2);
    EXPECT_EQ(driver.mode_at_begin, qvHL_HSR_ZBUFFER);
}

TEST_F(SimpleAxes, LeavesTheApplicationsCamerasAsTheyWere) {
    qvHandle<qvCamera> second(new qvCamera);
    // The application already uses slot 1 here. The indicator borrows the slot while drawing and
    // must put this same camera back.
    renderer->set_camera(second.get(), 1);
    axes.draw(view.get());
    EXPECT_EQ(renderer->camera(1), second.get());

    // With no camera 0, none is put there.
    renderer->unset_camera(0);
    renderer->unset_camera(1);
    // With slot 1 empty, the indicator's own camera is left there after drawing. Slot 0 must stay
    // empty: switching back to it is no reason to fill it.
    axes.draw_axes(&recorded, view.get(), giXform3());
    EXPECT_EQ(renderer->camera(0), nullptr);
    EXPECT_NE(renderer->camera(1), nullptr);
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(SimpleAxes, PlacesItsOwnCameraByTheTransformAfreshAtEachDraw) {
    const giXform3 moved(giXformTranslate, 1.0, 2.0, 3.0);
    // The second pass shows that the transform is applied to a fresh placement. If it were added
    // to the last one, the reference point would move on to (-2, -4, -6).
    for (int draw = 0; draw < 2; ++draw) {
        axes.draw_axes(&recorded, view.get(), moved);
        const qvCamera& own = *renderer->camera(1);
        // A world point goes through the transform first, so the origin of the view lies at
        // its inverse image of the world origin.
        const giPoint3 reference = own.reference_point();
        EXPECT_NEAR(reference.x, -1, 1e-9) << draw;
        EXPECT_NEAR(reference.y, -2, 1e-9) << draw;
        EXPECT_NEAR(reference.z, -3, 1e-9) << draw;
    }
}

TEST_F(SimpleAxes, DrawnIntoAStructureItsElementsKeepTheirOwnPoints) {
    qvHandle<qvStructure> kept(new qvClientStructure);
    {
        // The indicator is destroyed at the end of this block, before the structure is read.
        // Elements that merely referred to its point lists would then be left with dangling
        // pointers.
        qvSimpleAxes passing;
        passing.draw_axes(kept.get(), view.get(), giXform3());
    }
    for (int i = 0; i < kept->nelements(); ++i) {
        kept->position(i);
        recorded.elements.emplace_back(kept->read());
    }
    // A purge flag of 1 marks a polyline that owns its points, which is what lets it outlive the
    // indicator.
    for (const qvPolyline* line : recorded.all<qvPolyline>())
        EXPECT_EQ(line->purge(), 1);
    ASSERT_EQ(recorded.all<qvPolyline>().size(), 9u);
    EXPECT_EQ(points_of(*axis(1)[0]), (std::vector<giPoint3>{{0, 0, 0}, {0, 7, 0}}));
    EXPECT_EQ(points_of(*axis(2)[2])[1], giPoint3(0, 0, 10));
}

TEST_F(SimpleAxes, CopiesItsSettingsButNeverItsCamera) {
    axes.on(1);
    // Sets the line and the text colour together; the copy's text colour is checked further down.
    axes.set_colour(gsColour(1, 0, 0));
    EXPECT_TRUE(axes.colour().equal(gsColour(1, 0, 0), 1e-12));
    EXPECT_TRUE(axes.line_colour().equal(gsColour(1, 0, 0), 1e-12));
    axes.active_axis(2);
    axes.axes_box_mm(30);
    axes.pos_type(qvPOS_TOP);
    axes.disable_zbuffering(0);

    // The copy is a new object returned as the base type and owned by this handle, so its own
    // settings are read through a cast.
    qvHandle<qvAxes> copy(axes.copy());
    const auto& simple = dynamic_cast<const qvSimpleAxes&>(*copy);
    EXPECT_EQ(simple.on(), 1);
    EXPECT_TRUE(simple.text_colour().equal(gsColour(1, 0, 0), 1e-12));
    EXPECT_EQ(simple.active_axis(), 2);
    EXPECT_EQ(simple.axes_box_mm(), 30);
    EXPECT_EQ(simple.pos_type(), qvPOS_TOP);
    EXPECT_EQ(simple.disable_zbuffering(), 0);

    axes.draw_axes(&recorded, view.get(), giXform3());
    // Each indicator places the camera it draws through in slot 1. If the copy shared the camera,
    // the pointer would be the same after both draws, and moving one indicator would move the
    // other.
    const qvCamera* mine = renderer->camera(1);
    static_cast<qvSimpleAxes*>(copy.get())->draw_axes(&recorded, view.get(), giXform3());
    EXPECT_NE(renderer->camera(1), mine);
}

TEST_F(SimpleAxes, AViewDrawsItsIndicatorAfterEachRedrawOnceItIsOn) {
    qvViewShadingContext& context = *view->shading_context();
    // The context holds a simple indicator from the start, but switched off, so the first redraw
    // makes one frame and leaves slot 1 empty.
    ASSERT_NE(dynamic_cast<const qvSimpleAxes*>(context.held_axes()), nullptr);
    EXPECT_EQ(context.axes().on(), 0);
    qvStructure* root = structure({new qvLine(giPoint3(0, 0, 0), giPoint3(1, 1, 0))});
    view->render_network(root);
    EXPECT_EQ(driver.begins, 1);
    EXPECT_EQ(renderer->camera(1), nullptr);

    context.axes().on(1);
    view->render_network(root);
    // One frame from the first redraw plus two from this one. The indicator's frame is separate
    // because it is drawn after the redraw's frame has ended.
    EXPECT_EQ(driver.begins, 3) << "the redraw and the indicator's own frame";
    EXPECT_NE(renderer->camera(1), nullptr);
    EXPECT_EQ(context.view(), nullptr);
}

} // namespace
