/*
 * Drives a renderer with drivers that record what reaches them, and checks how attributes, locks,
 * name sets, fonts and transforms travel from drawn elements through the pipeline to the driver.
 * The fixture installs a plain recording driver; a test that needs to see more installs its own
 * subclass with use(), whose overrides note a call and mostly pass it on to the base. Attributes
 * are in force between begin() and end(), so most tests wrap their drawing in that pair. Errors
 * are compared as exact lists, so a surplus report fails a test as surely as an absent one.
 */
#include "render/recording_driver.h"
#include "support/geometry.h"

#include <qvs/base/name_set.h>
#include <qvs/driver/pick_details.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/font_base.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/camera.h>
#include <qvs/render/pick_path.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/colour_table.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Copies the slots as they are stored, so a removed value shows up as its marker and not as a
// shorter list.
std::vector<int> slots(const qvCharSet& set) {
    return {set.contents().begin(), set.contents().end()};
}

TEST(CharSet, KeepsTheOrderOfInsertionAndTheSlotOfARemovedValue) {
    qvCharSet set(113);
    for (const int value : {7, 3, 7, 90})
        set.add(value);
    EXPECT_EQ(slots(set), (std::vector<int>{7, 3, 90}));
    set.remove(3);
    // The removed value leaves 255 in its slot, and size() goes on counting that slot. Adding 3
    // again fills the free slot instead of appending after 90.
    EXPECT_EQ(slots(set), (std::vector<int>{7, 255, 90}));
    EXPECT_EQ(set.size(), 3);
    EXPECT_FALSE(set.contains(3));
    set.add(3);
    EXPECT_EQ(slots(set), (std::vector<int>{7, 3, 90}));
    set.add(200); // beyond the bound
    set.empty();
    EXPECT_EQ(set.size(), 0);
    set.add(90);
    // 90 was in the third slot before; after empty() the slots are filled from the first again.
    EXPECT_EQ(slots(set), std::vector<int>{90});
}

class Pipeline : public RendererTest {
protected:
    // Initialised after the base class has been constructed, so the window and use() are ready by
    // then.
    RecordingDriver& driver = use(new RecordingDriver(window));
};

TEST_F(Pipeline, FastStackReportsReadingAndPoppingPastItsEntries) {
    qvHandle<qvFastStack> stack(new qvFastStack(1));
    stack->pop();
    EXPECT_EQ(stack->read(), nullptr);
    EXPECT_EQ(errors.take(), (std::vector<int>{qvERR_STACK_POP_EMPTY, qvERR_STACK_READ_EMPTY}));
    qvHandle<qvLineWidth> width(new qvLineWidth(2));
    stack->push(width.get());
    // One reference belongs to the handle and one to the stack.
    EXPECT_EQ(width->reference_count(), 2);
    EXPECT_EQ(stack->read(), width.get());
    EXPECT_EQ(stack->read_last(), nullptr);
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_STACK_READ_LAST_TOO_SHORT});
    // Starts at 1 because one entry is already on the stack, so the loop fills it exactly and the
    // push after it is refused with 0.
    for (int i = 1; i < qvFastStack::capacity; ++i)
        stack->push(width.get());
    EXPECT_EQ(stack->push(width.get()), 0);
    // Destroying the stack gives back one reference for each entry. Had the refused push taken a
    // reference too, the count would now be 2.
    stack = nullptr;
    EXPECT_EQ(width->reference_count(), 1);
}

TEST_F(Pipeline, StacksAndContextsCountTheirLiveObjects) {
    // The order matters to the indices below: 0 is the fast stack, 1 the matrix stack, 2 the
    // name-set stack, 3 the stack of attribute stacks and 4 the pipeline context.
    const auto counts = [] {
        return std::vector<int>{qvFastStack::ic_count(), qvMatrixStack::ic_count(),
                                qvNameSetStack::ic_count(), qvPipeContextStack::ic_count(),
                                qvPipelineContext::ic_count()};
    };
    const std::vector<int> before = counts();
    // The renderer has one stack of attribute stacks, and each holds one name-set stack.
    EXPECT_GE(before[3], 1);
    EXPECT_EQ(before[2], before[3]);
    {
        qvFastStack fast(0);
        qvMatrixStack matrices(4);
        qvNameSetStack names(renderer.get(), 4);
        const qvHandle<qvPipeContextStack> stacks(new qvPipeContextStack(renderer.get(), 4));
        const qvHandle<qvPipelineContext> context(new qvPipelineContext(0, 0));
        const qvHandle<qvPipelineContext> copied(new qvPipelineContext(*context, 0));
        // Name-set stacks rise by two, the one made here and the one inside the new
        // qvPipeContextStack. Contexts rise by two for the original and its copy.
        EXPECT_EQ(counts(), (std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 2,
                                              before[3] + 1, before[4] + 2}));
    }
    EXPECT_EQ(counts(), before);
}

TEST_F(Pipeline, AttributeStackFallsBackToTheNearestLevelBelow) {
    qvAttStack stack(4);
    // Entries hold their attributes.
    const qvHandle<qvLineWidth> outer(new qvLineWidth(1)), inner(new qvLineWidth(2));
    stack.set(outer.get(), 0);
    stack.set(inner.get(), 2);
    EXPECT_EQ(inner->reference_count(), 2);
    // Level 1 has no entry of its own, so the search goes down to level 0.
    EXPECT_EQ(stack.get(1), outer.get());
    EXPECT_EQ(stack.get(3), inner.get());
    // Level 1 stays and what lies above it goes, which releases the entry of level 2. Popping to
    // -1 therefore empties the stack.
    stack.pop(1);
    EXPECT_EQ(stack.get(3), outer.get());
    EXPECT_EQ(inner->reference_count(), 1);
    stack.pop(-1);
    EXPECT_EQ(stack.get(3), nullptr);
}

TEST_F(Pipeline, StartsEachFrameFromTheDefaultsWithTheDeferredGroupsPending) {
    renderer->begin();
    // Compares pointers: at the start of a frame the stack holds the very objects of the pipeline
    // context, not equal copies.
    for (const qvGraphicalElementType type : {qvLINE_COLOUR, qvTEXT_PRECISION, qvCAMERA_INDEX})
        EXPECT_EQ(renderer->get_from_stack(type), renderer->pipeline_query(type)) << type;
    const qvLineWidth width(4);
    renderer->set_in_pipeline_context(&width);
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_SET_CONTEXT_WHILE_BEGUN});
    renderer->end();
    EXPECT_EQ(renderer->get_from_stack(qvLINE_COLOUR), nullptr);
}

TEST_F(Pipeline, LocksHoldForTheLevelAndTheLevelsItCalls) {
    const gsColour red(1.0, 0.0, 0.0), blue(0.0, 0.0, 1.0);
    qvHandle<qvClientStructure> inner(new qvClientStructure);
    inner->add_last(new qvLineColour(blue));
    qvHandle<qvClientStructure> outer(new qvClientStructure);
    // Red is set and then locked, so neither the blue in the called structure nor the later blue
    // in this one may replace it. When the structure ends, its level is popped and both the colour
    // and the lock go with it.
    outer->add_last(new qvLineColour(red));
    outer->add_last(new qvLockAttribute(qvLINE_COLOUR));
    outer->add_last(new qvStructureCall(inner.get()));
    outer->add_last(new qvLineColour(blue));
    renderer->begin();
    renderer->execute_structure(outer.get());
    // Looks the colour up afresh at each call, because drawing an attribute puts another object on
    // the stack.
    const auto& colour = [this] {
        return static_cast<const qvLineColour&>(*renderer->get_from_stack(qvLINE_COLOUR));
    };
    EXPECT_FALSE(colour().equal(red, 1e-12)); // back to the default at depth 0
    // Blue takes effect here, which shows that the lock did not outlive the structure that set it.
    renderer->draw(qvLineColour(blue));
    EXPECT_TRUE(colour().equal(blue, 1e-12));
    renderer->end();
}

/// The mends of the pipeline and its walks that the other tests do not show.
TEST_F(Pipeline, MendsCopyingAContextFromItselfAndStaleNameSets) {
    qvHandle<qvPipelineContext> context(new qvPipelineContext(1, 1));
    // A plain pointer, which adds no reference, so the context is the sole owner of the colour.
    const qvGraphicalAttribute* colour = context->query(qvLINE_COLOUR);
    // Copying onto itself must not release an attribute before holding it again: with a count of 1
    // the colour would be destroyed in between.
    context->copy(*context, 1);
    EXPECT_EQ(context->query(qvLINE_COLOUR), colour);
    EXPECT_EQ(colour->reference_count(), 1);

    // A default name set changed after the first frame takes effect in the next.
    renderer->name_set(0).add(5);
    renderer->begin();
    renderer->end();
    renderer->set_in_pipeline_context(new qvAddToNameSet(5));
    renderer->begin();
    ASSERT_NE(renderer->current_name_set(), nullptr);
    EXPECT_TRUE(renderer->current_name_set()->contains(5));

    // Name-set edits with no current name set are ignored.
    qvHandle<qvClientStructure> root(new qvClientStructure);
    renderer->execute_structure(root.get()); // turns highlighting on
    renderer->draw(qvAddToNameSet(3));
    renderer->end();
    EXPECT_EQ(renderer->current_name_set(), nullptr);
    // Outside a frame there is no name set to edit, and neither adding nor removing may create
    // one.
    renderer->draw(qvAddToNameSet(4));
    renderer->draw(qvRemoveFromNameSet(qvNameSet(4)));
    EXPECT_EQ(renderer->current_name_set(), nullptr);
}

/// A driver that shows the line width and colour it was given, at a resolution of its choice.
class WidthDriver : public RecordingDriver {
public:
    WidthDriver(qvWindow* window, double pixels_per_mm) : RecordingDriver(window) {
        // Set on construction, so the resolution is in place before the renderer converts a width.
        // At 4 pixels to the millimetre, 0.5 mm becomes 2 pixels.
        the_pixels_per_mm = pixels_per_mm;
    }
    double width() const { return the_line_width; }
    const gsColour& colour() const { return the_line_colour; }
    void camera(qvCamera* camera) override {
        given_camera = camera;
        RecordingDriver::camera(camera);
    }
    void lightset(qvLightSet* set) override {
        given_light_set = set;
        RecordingDriver::lightset(set);
    }
    void set_colour_approximation(qvColourApproximation* approximation) override {
        given_approximation = approximation;
        RecordingDriver::set_colour_approximation(approximation);
    }
    // These pointers hold no reference, so they are good only as long as something else keeps the
    // object alive.
    qvCamera* given_camera = nullptr;
    qvLightSet* given_light_set = nullptr;
    qvColourApproximation* given_approximation = nullptr;
};

TEST_F(Pipeline, ResolvesColoursAndWidthsAndFallsBackForMissingTableEntries) {
    auto& wide = static_cast<WidthDriver&>(use(new WidthDriver(window, 4.0)));
    renderer->begin();
    renderer->draw(qvLineColour(gsColour(5)));
    const gsColour five = renderer->colour_table().query(5);
    EXPECT_TRUE(wide.colour().equal(five, 1e-12));
    // The driver gets the colour from the table, but the colour still knows the index it came
    // from.
    EXPECT_EQ(wide.colour().index(), 5);

    renderer->draw(qvLineWidth(0.5, qvLineWidthUnits_MM));
    EXPECT_EQ(wide.width(), 2.0);
    renderer->end();
    // With steps set, the same 0.5 mm gives 4 where the plain conversion gave 2. The width of 3.0,
    // given without a unit, is passed on unchanged.
    renderer->line_width_steps(doublecoSList{0.25, 0.35, 0.5, 0.7});
    renderer->begin();
    renderer->draw(qvLineWidth(0.5, qvLineWidthUnits_MM));
    EXPECT_EQ(wide.width(), 4.0);
    renderer->draw(qvLineWidth(3.0));
    EXPECT_EQ(wide.width(), 3.0);

    // Index attributes past their tables fall back to entry 0, and a missing camera 0 to a
    // camera of the renderer's own.
    renderer->draw(qvCameraIndex(7));
    EXPECT_EQ(renderer->camera_index(), 0);
    EXPECT_EQ(wide.given_camera, renderer->camera(0));
    renderer->draw(qvLightSetIndex(7));
    // The renderer's own index falls back as well, so that a query agrees with what the driver was
    // given.
    EXPECT_EQ(renderer->lightset_index(), 0);
    EXPECT_EQ(wide.given_light_set, renderer->lightset(0));
    renderer->draw(qvColourApproximationIndex(7));
    EXPECT_EQ(renderer->colour_approximation_index(), 0);
    EXPECT_EQ(wide.given_approximation, renderer->colour_approximation(0));
    renderer->unset_camera(0);
    renderer->draw(qvCameraIndex(2));
    EXPECT_EQ(renderer->camera_index(), 0);
    ASSERT_NE(wide.given_camera, nullptr);
    EXPECT_EQ(wide.given_camera->pixels_per_mm(), renderer->pixels_per_mm());
    renderer->end();
}

/// The line colour and style in force when a primitive is reached, written to its user data.
void note_line_attributes(qvRenderer* renderer, const qvAppCallbackPrimitive* primitive) {
    // The user data must point to a pair of exactly this type. The values are copied, because the
    // attributes on the stack need not last beyond the walk.
    auto* seen = static_cast<std::pair<gsColour, qvLineStyleType>*>(primitive->get_user_data());
    seen->first = static_cast<const qvLineColour&>(*renderer->get_from_stack(qvLINE_COLOUR));
    seen->second =
        static_cast<const qvLineStyle&>(*renderer->get_from_stack(qvLINE_STYLE)).line_style_type();
}

TEST_F(Pipeline, WhilePickingTakesOnlyTheAttributesThatChangeWhatIsHit) {
    std::pair<gsColour, qvLineStyleType> seen;
    const gsColour green(0.0, 1.0, 0.0);
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvLineColour(green));
    root->add_last(new qvLineStyle(qvDOTTED_LINE));
    root->add_last(new qvAppCallbackPrimitive(note_line_attributes, nullptr, &seen));
    renderer->everything_pickable(1);
    qvPickStatus status;
    // The caller owns the returned path. The path itself is of no interest here; the walk matters,
    // since it calls note_line_attributes.
    delete renderer->pick_one(root.get(), qvPICK_FIRST, gsDCPickAperture({0, 0}, 2.0), &status);
    EXPECT_FALSE(seen.first.equal(green, 1e-12)) << "a colour is not recorded while picking";
    // The line style is recorded even while picking, unlike the colour set just before it in the
    // same structure.
    EXPECT_EQ(seen.second, qvDOTTED_LINE);

    // The same structure drawn normally does record green, so it was the picking that left the
    // colour out.
    renderer->render_network(root.get());
    EXPECT_TRUE(seen.first.equal(green, 1e-12));
}

/// A driver that writes down every change of its modelling transform.
class ModellingDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    // Passes the change on after noting it, so that get_model2view() keeps giving the true
    // transform.
    void set_modelling(const giXform3& xform, qvXformType type) override {
        changes.emplace_back(xform, type);
        RecordingDriver::set_modelling(xform, type);
    }
    std::vector<std::pair<giXform3, qvXformType>> changes;
};

TEST_F(Pipeline, MovesByAViewSpaceTransformAsFarInViewCoordinatesWithOneModellingChange) {
    auto& moved = static_cast<ModellingDriver&>(use(new ModellingDriver(window)));
    // Turns the view axes away from the model axes. With the two aligned, an offset applied in the
    // wrong space could pass unnoticed.
    renderer->camera(0)->orientation({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
    renderer->begin();
    // Scales differently along each axis, so that an offset wrongly passed through it shows: (0.5,
    // -1, 2) would become (1, -3, 8).
    const giXform3 stretch(giXformScale, 2, 3, 4);
    renderer->draw(qvLocalTransform(stretch, qvXFORM_POST_CONCATENATE));
    ASSERT_EQ(moved.changes.size(), 1u);
    EXPECT_TRUE(equal(moved.changes[0].first, stretch, 1e-12));
    EXPECT_EQ(moved.changes[0].second, qvXFORM_POST_CONCATENATE);

    // Forgets the stretch, so that the size below counts the changes of the next draw alone.
    moved.changes.clear();
    const giXform3 before = moved.get_model2view();
    const giVector3 offset(0.5, -1, 2);
    renderer->draw(qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, offset));
    ASSERT_EQ(moved.changes.size(), 1u);
    EXPECT_EQ(moved.changes[0].second, qvXFORM_PRE_CONCATENATE);
    const giXform3 after = moved.get_model2view();
    // Every point must move by the same offset in view coordinates, whatever its position, so the
    // change is a pure shift with no trace of the stretch.
    for (const giPoint3& p : {giPoint3(0, 0, 0), giPoint3(1, -2, 5), giPoint3(-3, 4, 1)})
        EXPECT_THAT(after * p - before * p, IsNear(offset, 1e-12)) << p;
    renderer->end();
}

TEST_F(Pipeline, DrawsTextInTheSystemsFontsAndReportsTextWithoutOne) {
    // A renderer starts with the system's text fonts and marker font.
    EXPECT_EQ(renderer->get_text_font(0), qvS::text_font(0));
    renderer->begin();
    renderer->draw(qvText2D({0, 0}, "a"));
    renderer->draw(qvMarkers(giPoint3(0, 0, 0)));
    EXPECT_THAT(errors.take(), testing::IsEmpty());
    renderer->end();

    // A font index with no font is reported, except at 0; text then cannot draw.
    renderer->begin();
    renderer->draw(qvTextFontIndex(40));
    // The index is kept although no font belongs to it; the text drawn next therefore finds none
    // and adds the second error.
    EXPECT_EQ(renderer->get_textfont_index(), 40);
    renderer->draw(qvText2D({0, 0}, "a"));
    EXPECT_EQ(errors.take(), (std::vector<int>{qvERR_TEXT_FONT_INVALID, qvERR_TEXT_WITHOUT_FONT}));
    renderer->draw(qvTextFontIndex(0));
    renderer->draw(qvText2D({0, 0}, "a"));
    renderer->end();

    // Takes away the font at index 0, the default. Index 0 itself is not reported as invalid, so
    // the text alone causes an error.
    renderer->set_text_font(nullptr, 0);
    renderer->begin();
    renderer->draw(qvText2D({0, 0}, "a"));
    // This list starts after the last take(), so its single entry also shows that returning to
    // index 0 and drawing there raised nothing.
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_TEXT_WITHOUT_FONT});
    renderer->draw(qvText2D({0, 0}, ""));
    renderer->end();
}

} // namespace

namespace {

/// A driver that counts the points of every polyline it is given.
class PolylineDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void polyline(const csPolyline3& polyline) override {
        sizes.push_back(polyline.num_points());
        // An outline counts as closed when its last point repeats the first exactly. The polyline
        // must have at least one point.
        closed.push_back(polyline.point(0) == polyline.point(polyline.num_points() - 1));
    }
    std::vector<int> sizes;
    std::vector<bool> closed;
};

TEST_F(Pipeline, DrawsBoxesAsPolylineOutlines) {
    auto& lines = static_cast<PolylineDriver&>(use(new PolylineDriver(window)));
    renderer->begin();
    renderer->draw(qvBox3({0, 0, 0, 1, 2, 3}));
    // A box has 12 edges: the polyline of 10 points draws 9 of them, and the three of 2 points
    // draw one each.
    EXPECT_EQ(lines.sizes, (std::vector<int>{10, 2, 2, 2}));
    lines.sizes.clear();
    renderer->draw(qvBox2({0, 0, 1, 2}));
    // Four sides take five points, with the first repeated at the end.
    EXPECT_EQ(lines.sizes, std::vector<int>{5});
    EXPECT_TRUE(lines.closed.back());
    renderer->end();
}

} // namespace

namespace {

/// A driver that counts the triangle blocks that reach it, by whichever routine.
class BlockDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    // Both routines count, so the test does not depend on which one the renderer chooses. Neither
    // passes the block on.
    void triangle_block_soft(const qvTriangleBlock&) override { ++blocks; }
    void triangle_block_hard(const qvTriangleBlock&) override { ++blocks; }
    int blocks = 0;
};

TEST_F(Pipeline, HandsTriangleBlocksToTheDriver) {
    auto& driver = static_cast<BlockDriver&>(use(new BlockDriver(window)));
    renderer->begin();
    renderer->draw(
        qvTriangleBlock(new giTriBlock({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), 1));
    renderer->end();
    EXPECT_EQ(driver.blocks, 1);
}

/// A driver that writes down one colour of each deferred group as it arrives, and the triangle
/// blocks it is asked to draw.
class GroupDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void line_colour(const gsColour& colour) override {
        calls.push_back("line");
        RecordingDriver::line_colour(colour);
    }
    void marker_colour(const gsColour& colour) override {
        calls.push_back("marker");
        RecordingDriver::marker_colour(colour);
    }
    void surf_colour(const gsColour& colour) override {
        calls.push_back("shade");
        RecordingDriver::surf_colour(colour);
    }
    // Notes "surf" for the curve approximation, while a surface colour is noted as "shade", so the
    // names in the expected lists stand for groups and not for the methods.
    void curve_approx(const qvCurveApprox& approx) override {
        calls.push_back("surf");
        RecordingDriver::curve_approx(approx);
    }
    void triangle_block_soft(const qvTriangleBlock&) override { calls.push_back("block"); }
};

TEST_F(Pipeline, PrimitivesInstallTheirGroupsInOrderBeforeTheyReachTheDriver) {
    auto& groups = static_cast<GroupDriver&>(use(new GroupDriver(window)));
    const auto drawn = [&](const qvGraphicalElement& element) {
        renderer->begin();
        // Cleared after begin(), so that only calls made by the draw itself are compared. Each
        // element gets a frame of its own, because a group already installed in a frame would not
        // show up again.
        groups.calls.clear();
        renderer->draw(element);
        std::vector<std::string> calls = groups.calls;
        renderer->end();
        return calls;
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(drawn(qvTriangleBlock(0, 0, 0)), (Calls{"line", "shade", "block"}));
    // The point cloud is empty, yet its groups are still installed, in an order that puts markers
    // before lines.
    EXPECT_EQ(drawn(qvPointCloud(gsPrf<gsPointCloudAcc>())), (Calls{"marker", "line", "shade"}));
    EXPECT_EQ(drawn(qvConicCurve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1)), (Calls{"line", "surf"}));
}

TEST_F(Pipeline, LabelsApplicationDataAndRejectedCallsLeaveTheDriverAlone) {
    auto& groups = static_cast<GroupDriver&>(use(new GroupDriver(window)));
    qvHandle<qvClientStructure> called(new qvClientStructure);
    called->add_last(new qvTriangleBlock(0, 0, 0));
    // The mask 2 and the filter 1 have no bit in common, so the call is rejected. With the filter
    // at 3 the two share bit 2 and it goes through.
    called->vis_mask(2);
    renderer->vis_filter(qvVIS_FILTER_AND, 1);
    renderer->begin();
    // Cleared after begin(), so that the empty list below speaks for the four draws alone.
    groups.calls.clear();
    renderer->draw(qvLabel(1));
    renderer->draw(qvStringLabel(2, "two"));
    renderer->draw(qvApplicationData(qvAPPLICATION_OWNER_QVS, 1, 41));
    renderer->draw(qvStructureCall(called.get()));
    EXPECT_TRUE(groups.calls.empty());
    // The same call drawn when the filter lets it through.
    renderer->vis_filter(qvVIS_FILTER_AND, 3);
    renderer->draw(qvStructureCall(called.get()));
    EXPECT_EQ(groups.calls, (std::vector<std::string>{"line", "shade", "block"}));
    renderer->end();
}

} // namespace
