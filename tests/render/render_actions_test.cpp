// The render actions and the display-list compiler's counting, on the test driver: primitives
// that write down their numbers as they draw show which ones each action let through.

#include "render/recording_driver.h"

#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/element_store.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/render_actions.h>
#include <qvs/render/view_render_network_actions.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <deque>
#include <sstream>

namespace {

// Each primitive reports itself through the static `s_drawn` pointer, so a test reads which
// primitives an action let through, and in what order, from the vector that `redraw` returns.
// Tests build a network with `network` or `structure`, create an action, and compare that vector
// with `range`.
class RenderActions : public RendererTest {
protected:
    /// A primitive that adds its number to `drawn` when it draws.
    qvAppCallbackPrimitive* numbered(int number) {
        // The primitive keeps the address of this element as its user data. A deque leaves its
        // elements in place on `push_back`, so pointers handed out earlier stay valid as more
        // numbers are added; a vector could move them.
        numbers.push_back(number);
        return new qvAppCallbackPrimitive(
            [](qvRenderer*, const qvAppCallbackPrimitive* self) {
                // The callback captures nothing, so it gets the number from the user data and the
                // target vector from the static pointer, not from the fixture object.
                const auto* n = static_cast<const int*>(self->get_user_data());
                (*s_drawn).push_back(*n);
            },
            nullptr, &numbers.back());
    }
    /// A root calling two structures of `n` numbered primitives between them, with attributes.
    qvClientStructure* network(int n) {
        // Just the first structure starts with an attribute, so an action meets attributes and
        // primitives mixed, below the root and in it. For n = 25, numbers 0 to 11 go to the first
        // structure and 12 to 24 to the second; for n = 0 neither holds a primitive.
        auto* first = structure({new qvLineColour(gsColour(1, 0, 0))});
        auto* second = structure({});
        for (int i = 0; i < n; ++i)
            (i < n / 2 ? first : second)->add_last(numbered(i));
        return structure(
            {new qvStructureCall(first), new qvLineWidth(2), new qvStructureCall(second)});
    }
    // Runs one walk under the action and returns the numbers that walk drew. The renderer must
    // have dropped the action by the end of the walk, which is why the action is set again on each
    // call and one action object can serve several walks.
    std::vector<int> redraw(qvStructure* root, gsRenderAction* action) {
        drawn.clear();
        renderer->render_action(action);
        renderer->render_network(root);
        EXPECT_EQ(renderer->render_action(), nullptr);
        return drawn;
    }

    // GoogleTest builds a new fixture for each test, so the static pointer is aimed at the current
    // fixture's vector before anything draws.
    RenderActions() { s_drawn = &drawn; }

    std::deque<int> numbers;
    std::vector<int> drawn;
    static inline std::vector<int>* s_drawn = nullptr;
};

// The upper bound is left out: `range(0, 20, 7)` gives 0, 7, 14, and equal bounds give an empty
// vector.
std::vector<int> range(int from, int to, int step = 1) {
    std::vector<int> values;
    for (int i = from; i < to; i += step)
        values.push_back(i);
    return values;
}

TEST_F(RenderActions, TheSkipperDrawsEveryNthPrimitiveByItsStepOrFraction) {
    struct Case {
        int n;
        double fraction;
        int step;
    };
    for (const Case c :
         {Case{7, 0.25, 4}, Case{7, 0.6, 2}, Case{7, 0.0, 7}, Case{0, 0.0, 1}, Case{-3, 1e-6, 1}}) {
        gsStructureSkipper skipper(c.n, c.fraction);
        EXPECT_EQ(skipper.step(), c.step);
        // The skipper's counting runs on from one structure to the next. With step 7 the first
        // structure, holding 0 to 9, draws 0 and 7, and the second draws 14; a count begun anew in
        // each structure would draw 10 and 17 there.
        EXPECT_EQ(redraw(network(20), &skipper), range(0, 20, c.step)) << c.n << " " << c.fraction;
        EXPECT_EQ(skipper.num_prims_drawn(), int(range(0, 20, c.step).size()));
    }
}

TEST_F(RenderActions, TheSkipperKeepsShadingButNotLinesInTheTransparentPhase) {
    // Counts the colour calls that reach the driver, since attributes leave no trace in `drawn`.
    struct Probe : RecordingDriver {
        using RecordingDriver::RecordingDriver;
        void line_colour(const gsColour&) override { ++line_colours; }
        void surf_colour(const gsColour&) override { ++surf_colours; }
        int line_colours = 0, surf_colours = 0;
    };
    Probe& probe = static_cast<Probe&>(use(new Probe(window)));
    qvClientStructure* root = structure(
        {new qvLineColour(gsColour(1, 0, 0)), new qvSurfColour(gsColour(0, 1, 0)), numbered(0)});
    renderer->two_pass_transparency_mode(qvTPT_MODE_TRANSPARENT_PHASE);
    // The counters are cleared after the mode change, so colours sent before the walk do not
    // count.
    probe.line_colours = probe.surf_colours = 0;
    // Count 1 with no fraction is step 1, which skips no primitive, so the missing line colour
    // comes from the transparent phase and not from the stepping.
    gsStructureSkipper skipper(1, 0);
    EXPECT_EQ(redraw(root, &skipper), std::vector<int>{0});
    EXPECT_EQ(probe.line_colours, 0);
    // The test asks for at least one surface colour and no exact number, so it holds however often
    // the walk sends the colour.
    EXPECT_GT(probe.surf_colours, 0);
    renderer->two_pass_transparency_mode(qvTPT_MODE_OFF);
}

// 25 primitives by 10 make slices of 10, 10 and 5, and the second one spans both structures, as
// the first ends at number 11. Size 0 acts as size 1. A network without primitives still takes one
// slice, which is empty, and 4 by 4 ends after one full slice with no empty one behind it.
TEST_F(RenderActions, SlicesCoverTheNetworkOnceAndTheLoopEnds) {
    struct Case {
        int primitives, size;
        std::vector<std::vector<int>> slices;
    };
    for (const Case& c :
         {Case{25, 10, {range(0, 10), range(10, 20), range(20, 25)}}, Case{3, 0, {{0}, {1}, {2}}},
          Case{0, 4, {{}}}, Case{4, 4, {range(0, 4)}}}) {
        qvClientStructure* root = network(c.primitives);
        gsStructureSlicer slicer(c.size);
        // The slicer asks for a slice before any walk has shown it the network, so a loop that
        // tests this first also runs at least once.
        EXPECT_EQ(slicer.another_slice_needed(), 1);
        std::vector<std::vector<int>> slices;
        // `next_slice` comes before each walk, and the answer to whether another is needed is read
        // after it, once the walk has gone past the slice's end or found nothing more. The longest
        // case needs three slices; the limit of 30 turns a slicer that does not finish into a
        // failed comparison instead of a hang.
        do {
            slicer.next_slice();
            slices.push_back(redraw(root, &slicer));
        } while (slicer.another_slice_needed() && slices.size() < 30);
        EXPECT_EQ(slices, c.slices) << c.primitives << " by " << c.size;
    }
}

TEST_F(RenderActions, ACalibrationDrawsWithinItsBudgetAndCountsByCategory) {
    qvClientStructure* root = network(6);
    // The block has no number, so it shows up in the surface totals but not in the vector `redraw`
    // returns.
    root->add_last(new qvTriangleBlock(new giTriBlock(), 1));
    gsStructureCallibration generous(1e9);
    EXPECT_EQ(generous.initialised(), 0);
    EXPECT_EQ(redraw(root, &generous), range(0, 6));
    EXPECT_EQ(generous.initialised(), 1);
    EXPECT_EQ(generous.prims_total(gsPRIM_OTHER), 6);
    EXPECT_EQ(generous.prims_total(gsPRIM_SURFACE), 1);
    EXPECT_EQ(generous.prims_drawn(gsPRIM_SURFACE), 1);
    EXPECT_EQ(generous.success(), 1);
    // The elapsed time spans the whole walk, so the drawing time of one category cannot exceed it.
    EXPECT_GE(generous.elapsed_time(), generous.draw_time(gsPRIM_OTHER));

    // With no budget the walk still visits and counts all six numbered primitives but draws none,
    // so the totals stay usable when the calibration reports no success.
    gsStructureCallibration none(0);
    EXPECT_EQ(redraw(root, &none), std::vector<int>{});
    EXPECT_EQ(none.prims_total(gsPRIM_OTHER), 6);
    EXPECT_EQ(none.prims_drawn(gsPRIM_OTHER), 0);
    EXPECT_EQ(none.success(), 0);
    // Success means no primitive was left out, so a network that has none succeeds even with a
    // budget of 0.
    gsStructureCallibration empty(0);
    redraw(structure({new qvLineWidth(2)}), &empty);
    EXPECT_EQ(empty.success(), 1);
}

/// The types of a structure's elements in order.
std::vector<int> types_of(const qvClientStructure& structure) {
    std::vector<int> types;
    // Looks at the structure's own elements and does not follow calls, which lets the tests tell a
    // copied primitive from one that stays behind a kept call.
    for (int i = 0; i < structure.nelements(); ++i)
        types.push_back(structure.element(i)->type());
    return types;
}

// Each call makes a new element, so the tests can recognise a particular polyline by its address.
qvPolyline* polyline() {
    auto* line = new csPolyline3;
    line->append({0, 0, 0});
    line->append({1, 1, 0});
    return new qvPolyline(line, 1);
}

TEST_F(RenderActions, TheFlattenerWritesEachNeededAttributeOnceBeforeThePrimitivesThatShareIt) {
    qvPolyline* first = polyline();
    qvPolyline* second = polyline();
    qvPolyline* third = polyline();
    qvClientStructure* child =
        structure({first, second, new qvLineColour(gsColour(0, 1, 0)), third});
    // Red is set in the root and green between the second and third polyline of the child. The
    // expected list is draw quality, camera index, the line group with red and the shader program,
    // first, second, green, third.
    qvClientStructure* root =
        structure({new qvLineColour(gsColour(1, 0, 0)), new qvStructureCall(child)});
    auto* flat = structure({});
    {
        // The inner block destroys the flattener before the flat structure is read.
        gsStructureFlattener flattener(root, flat, 1e9);
        redraw(root, &flattener);
    }
    const std::vector<int> types = types_of(*flat);
    // An assertion that ends the test, because the fixed indices below would read past the end of
    // a shorter list.
    ASSERT_GE(types.size(), 6u);
    EXPECT_EQ(types[0], qvDRAW_QUALITY);
    EXPECT_EQ(types[1], qvCAMERA_INDEX);
    // The line group once, then the two polylines that share it, then only the changed colour.
    EXPECT_EQ(std::count(types.begin(), types.end(), qvLINE_WIDTH), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), qvLINE_COLOUR), 2);
    int p = 0;
    // The search compares addresses: the flat structure holds the same primitive objects as the
    // source network. If the first polyline is missing, p ends at the element count and the next
    // assertion fails.
    while (p < flat->nelements() && flat->element(p) != first)
        ++p;
    // Exactly four elements from the first polyline to the end leave no room for a repeated
    // attribute between the polylines or after them.
    ASSERT_EQ(p + 4, flat->nelements());
    EXPECT_EQ(flat->element(p + 1), second);
    EXPECT_EQ(types[p + 2], qvLINE_COLOUR);
    EXPECT_EQ(flat->element(p + 3), third);
    // Before the first polyline: the line group, the red colour among it, and the shader
    // program, each once.
    int red = 0;
    for (int i = 2; i < p; ++i) {
        const auto type = qvGraphicalElementType(types[i]);
        EXPECT_TRUE(type == qvSHADER_LANGUAGE_PROGRAM ||
                    qvS::element_store()->attribute_isa(type) == qvLINE_ATTRIBUTE)
            << type;
        EXPECT_EQ(std::count(types.begin() + 2, types.begin() + p, type), 1) << type;
        // The cast to a line colour is valid just because the type was tested first.
        if (type == qvLINE_COLOUR)
            red += static_cast<const qvLineColour*>(flat->element(i))
                       ->colour()
                       .equal(gsColour(1, 0, 0), 1e-9);
    }
    EXPECT_EQ(red, 1);
}

TEST_F(RenderActions, TheFlattenerUndoesLocalTransformsAndKeepsCallsMarkedToStay) {
    qvClientStructure* moved = structure(
        {new qvLocalTransform(giXform3(giXformTranslate, 5, 0, 0), qvXFORM_PRE_CONCATENATE),
         numbered(0)});
    qvClientStructure* kept = structure({numbered(1), new qvLineWidth(4)});
    auto* call = new qvStructureCall(kept);
    // The property makes the flattener copy this call as it is, where the call to `moved` is
    // replaced by the contents of its structure.
    call->set_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN, 1);
    qvClientStructure* root = structure({new qvStructureCall(moved), call, numbered(2)});
    auto* flat = structure({});
    {
        gsStructureFlattener flattener(root, flat, 1e9);
        // Keeping the call affects the copy and not the drawing: primitive 1 is still drawn on
        // this walk.
        EXPECT_EQ(redraw(root, &flattener), (std::vector<int>{0, 1, 2}));
    }
    const std::vector<int> types = types_of(*flat);
    const auto at = [&](int type) {
        // A type that does not occur gives the list's size as its index, so each result is checked
        // against the size before it is used.
        return int(std::find(types.begin(), types.end(), type) - types.begin());
    };
    const int transform = at(qvLOCAL_TRANSFORM);
    ASSERT_LT(transform, int(types.size()));
    // After the moved primitive, the transform in force before it comes back.
    const int primitive = int(
        std::find(types.begin() + transform, types.end(), qvAPPLICATION_PRIMITIVE) - types.begin());
    // The search starts at the primitive, so it finds the second transform and not the translation
    // by 5 in front of it.
    const int undo_at =
        int(std::find(types.begin() + primitive, types.end(), qvLOCAL_TRANSFORM) - types.begin());
    ASSERT_LT(undo_at, int(types.size()));
    const auto* undo = static_cast<const qvLocalTransform*>(flat->element(undo_at));
    // The undoing transform replaces the one in force outright, so its x is 0; an inverse to be
    // concatenated would carry -5.
    EXPECT_EQ(undo->xform_type(), qvXFORM_REPLACE);
    EXPECT_EQ(undo->translation().x, 0.0);
    // The kept call stands as a call, its contents not copied, and the last primitive follows.
    EXPECT_EQ(flat->element(at(qvSTRUCTURE_CALL)), call);
    // The two are numbers 0 and 2; number 1 is reachable just through the kept call.
    EXPECT_EQ(std::count(types.begin(), types.end(), qvAPPLICATION_PRIMITIVE), 2);
    EXPECT_EQ(types.back(), qvAPPLICATION_PRIMITIVE);
    EXPECT_EQ(flat->element(int(types.size()) - 1)->type(), qvAPPLICATION_PRIMITIVE);
}

TEST_F(RenderActions, TheFlattenerCopiesAllButDrawsNoPrimitiveWithNoTimeAndEndsAShaderProgram) {
    qvClientStructure* root = structure({new qvSLP(3, nullptr), numbered(0), numbered(1)});
    auto* flat = structure({});
    {
        gsStructureFlattener flattener(root, flat, 0.0);
        EXPECT_EQ(redraw(root, &flattener), std::vector<int>{});
        // Running out of time limits the drawing but not the copying, so the flat structure still
        // stands for the whole root.
        EXPECT_EQ(flattener.flat_root_matches(), 1);
    }
    const std::vector<int> types = types_of(*flat);
    EXPECT_EQ(std::count(types.begin(), types.end(), qvAPPLICATION_PRIMITIVE), 2);
    // The list closes with program -1, so program 3 does not stay in force for what is drawn after
    // the flat structure.
    ASSERT_EQ(types.back(), qvSHADER_LANGUAGE_PROGRAM);
    EXPECT_EQ(static_cast<const qvSLP*>(flat->element(int(types.size()) - 1))->program_id(), -1);
}

TEST_F(RenderActions, TheFlattenerEndsANetworkThatCallsItselfWhereTheWalkStops) {
    // Depth 0 holds the defaults, so the structures fill depths 1 to the maximum - 1.
    const int levels = qvRenderer::max_stack_depth() - 1;
    qvClientStructure* itself = structure({numbered(0)});
    // The null takes a place of its own, which makes the call element 2, the index removed at the
    // end. The walk passes over it, and the cast states which pointer type the null has.
    itself->add_last(static_cast<qvGraphicalElement*>(nullptr));
    itself->add_last(new qvStructureCall(itself));
    auto* flat = structure({});
    {
        gsStructureFlattener flattener(itself, flat, 1e9);
        EXPECT_EQ(redraw(itself, &flattener), std::vector<int>(levels, 0));
        EXPECT_EQ(flattener.flat_root_matches(), 1);
    }
    // Every level's primitive is copied, and no call.
    const std::vector<int> types = types_of(*flat);
    EXPECT_EQ(std::count(types.begin(), types.end(), qvAPPLICATION_PRIMITIVE), levels);
    // The calls are replaced by what they lead to, and the deepest one, which the walk does not
    // follow, is left out instead of being copied.
    EXPECT_EQ(std::count(types.begin(), types.end(), qvSTRUCTURE_CALL), 0);
    itself->remove_range(2, 2); // the network holds itself
}

TEST_F(RenderActions, TheFlattenerKeepsACallToAStructureThatCallsItself) {
    // Whether the kept call's structure holds primitives is asked of the whole network below it,
    // which ends where the walk stops, also when no primitive comes before the call.
    const int levels = qvRenderer::max_stack_depth() - 1;
    // Without a primitive nothing is drawn at any level. With one, each level draws it on the way
    // back from its call, so the walk draws it once per level.
    for (const bool primitive_after : {false, true}) {
        qvClientStructure* itself = structure({});
        if (primitive_after)
            itself->add_last(static_cast<qvGraphicalElement*>(nullptr));
        auto* call = new qvStructureCall(itself);
        call->set_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN, 1);
        itself->add_last(call);
        if (primitive_after)
            itself->add_last(numbered(0));
        auto* flat = structure({});
        {
            gsStructureFlattener flattener(itself, flat, 1e9);
            EXPECT_EQ(redraw(itself, &flattener), std::vector<int>(primitive_after ? levels : 0, 0))
                << primitive_after;
            EXPECT_EQ(flattener.flat_root_matches(), 1) << primitive_after;
        }
        // The call stands for what lies below it; the primitive after it is copied once.
        const std::vector<int> types = types_of(*flat);
        EXPECT_EQ(std::count(types.begin(), types.end(), qvSTRUCTURE_CALL), 1) << primitive_after;
        // The outermost structure's primitive is the one copy; those of deeper levels are behind
        // the kept call.
        EXPECT_EQ(std::count(types.begin(), types.end(), qvAPPLICATION_PRIMITIVE),
                  primitive_after ? 1 : 0)
            << primitive_after;
        // Clears the whole structure because the call's index depends on the case: 0 alone, 1
        // behind the null.
        itself->clear(); // the network holds itself
    }
}

// With a checker that asks for a break at once, nine primitives, 0 to 8, are drawn, since the walk
// first obeys it before the tenth element.
TEST_F(RenderActions, ABreakStopsAnActionsWalkBeforeTheTenthElementAsTheRenderersDoes) {
    qvClientStructure* long_one = structure({});
    for (int i = 0; i < 25; ++i)
        long_one->add_last(numbered(i));
    gsStructureCallibration calibration(1e9);
    gsStructureSkipper skipper(1, 0.0);
    gsRenderAction* const actions[] = {&calibration, &skipper};
    for (gsRenderAction* action : actions) {
        qvS::set_break_checker([] { return 1; });
        EXPECT_EQ(redraw(long_one, action), range(0, 9));
        // The checker is set through a static function and not on the fixture's renderer, so it is
        // removed before the next walk. The second walk then shows that an interrupted action can
        // be used again from the start.
        qvS::set_break_checker(nullptr);
        EXPECT_EQ(redraw(long_one, action), range(0, 25));
    }
}

TEST_F(RenderActions, AStructureStackGivesBackWhatWasPushed) {
    gsStructureStack stack;
    qvClientStructure* a = structure({});
    qvClientStructure* b = structure({});
    stack.push(a, 3);
    stack.push(b, 5);
    // Moves the top entry alone: b goes from 5 to 6, and a still has its 3 when b is popped.
    stack.set_position(6);
    EXPECT_EQ(stack.current(), b);
    int position = 0;
    EXPECT_EQ(stack.pop(position), b);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(stack.position(), 3);
    stack.pop();
    EXPECT_EQ(stack.empty(), 1);
}

TEST_F(RenderActions, OnlyTheTwoPassActionReportsTransparencyAndOnlyAfterItRan) {
    const qvHandle<qvViewRenderNetworkActionTPT> tpt(new qvViewRenderNetworkActionTPT);
    EXPECT_EQ(tpt->contains_transparency(), 0);
    const qvHandle<qvViewRNACullDebug> cull(new qvViewRNACullDebug(gsColour(1, 0, 0)));
    EXPECT_EQ(cull->contains_transparency(), 0);
    EXPECT_EQ(qvViewRenderNetworkActionModelCompare::supported(renderer.get()), 0);
    // Asking whether the comparison is supported does not leave the renderer begun.
    EXPECT_EQ(renderer->begun(), 0);
}

// Counting what a network holds

TEST_F(RenderActions, TheCompilerCountsAStructureCalledTwiceAtBothCalls) {
    // The line width counts in two categories, as a line attribute and as a line width, so two
    // calls give 2 in both.
    qvClientStructure* shared = structure({polyline(), new qvLineWidth(2)});
    qvClientStructure* root = structure({new qvStructureCall(shared), new qvStructureCall(shared)});
    gsStructureToDispList compiler(root);
    gsStructureToDispList::Counts counts{};
    compiler.contains(counts.data());
    EXPECT_EQ(counts[qvCONTAINS_STRUCTURE_CALL], 2);
    EXPECT_EQ(counts[qvCONTAINS_LINE_PRIMITIVE], 2);
    EXPECT_EQ(counts[qvCONTAINS_LINE_ATTRIBUTE], 2);
    EXPECT_EQ(counts[qvCONTAINS_LINE_WIDTH_ATTRIBUTE], 2);
    std::ostringstream printed;
    gsStructureToDispList::print_counts(printed, counts.data());
    const std::string text = printed.str();
    EXPECT_NE(text.find("counts[qvCONTAINS_LINE_PRIMITIVE] = 2\n"), std::string::npos);
    // A heading, eighteen categories and the closing brace.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_TRUE(text.ends_with("counts[qvCONTAINS_SURFACE_PRIMITIVE] = 0\n}\n"));
}

TEST_F(RenderActions, TheCompilerCountsANetworkThatCallsItselfAsFarAsItIsDrawn) {
    qvClientStructure* itself = structure({polyline()});
    itself->add_last(static_cast<qvGraphicalElement*>(nullptr));
    itself->add_last(new qvStructureCall(itself));
    gsStructureToDispList compiler(itself);
    gsStructureToDispList::Counts counts{};
    compiler.contains(counts.data());
    // Every structure drawn counts its polyline and its call, the deepest one's too.
    const int levels = qvRenderer::max_stack_depth() - 1;
    EXPECT_EQ(counts[qvCONTAINS_STRUCTURE_CALL], levels);
    EXPECT_EQ(counts[qvCONTAINS_LINE_PRIMITIVE], levels);
    itself->remove_range(2, 2); // the network holds itself
}

TEST_F(RenderActions, TheCompilerCountsACalledCurveAndThePointsItHasCached) {
    const giPoint3 points[4] = {{0, 0, 0}, {10, 20, 0}, {30, 20, 0}, {40, 0, 0}};
    auto* bezier = new qvBezCurve(4, points);
    qvClientStructure* curve = structure({bezier});
    qvClientStructure* root = structure({new qvStructureCall(curve)});
    // Starting from -1 shows that the function writes its results even when the curve has nothing
    // cached.
    int npoints = -1, found = -1;
    double low = -1, high = -1;
    gsGraphicalStats::count_cached_data(bezier, npoints, found, low, high);
    EXPECT_EQ(npoints + found, 0);
    EXPECT_EQ(low + high, 0.0);

    // Drawing a cubic in software leaves a polyline with the curve.
    renderer->render_network(root);
    gsGraphicalStats::count_cached_data(bezier, npoints, found, low, high);
    EXPECT_GT(npoints, 2);
    // One cached polyline means that the lowest and the highest value are the same number.
    EXPECT_EQ(found, 1);
    EXPECT_GT(low, 0.0);
    EXPECT_EQ(low, high);

    gsStructureToDispList compiler(root);
    gsStructureToDispList::Counts counts{};
    compiler.contains(counts.data());
    EXPECT_EQ(counts[qvCONTAINS_STRUCTURE_CALL], 1);
    EXPECT_EQ(counts[qvCONTAINS_CURVE_PRIMITIVE], 1);
    EXPECT_EQ(compiler.npoints_in_cached_polylines(), npoints);
    // A curve drawn from a cached polyline counts as line drawing here, although the network holds
    // no line primitive of its own.
    EXPECT_EQ(gsStructureToDispList::get_qvs_structure_bitfield(counts.data()), QVS_ONLY_LINE_BIT);
}

TEST_F(RenderActions, TheCompilerClassifiesASharedStructureOnceAndAddsItAtEveryCall) {
    // Counts how often the compiler asks about an application element, then passes the question on
    // so the base class still counts it. The method is const, hence the mutable counter.
    struct Asking : gsStructureToDispList {
        using gsStructureToDispList::gsStructureToDispList;
        void app_contains(qvStructure* s, const qvGraphicalElement* e,
                          std::int32_t* counts) const override {
            ++asked;
            gsStructureToDispList::app_contains(s, e, counts);
        }
        mutable int asked = 0;
    };
    qvClientStructure* shared = structure({numbered(0)});
    qvClientStructure* middle =
        structure({new qvStructureCall(shared), new qvStructureCall(shared)});
    Asking compiler(structure({new qvStructureCall(middle), new qvStructureCall(shared)}));
    gsStructureToDispList::Counts counts{};
    compiler.contains(counts.data());
    EXPECT_EQ(compiler.asked, 1);
    // The shared structure is reached twice through `middle` and once from the root, which makes 3
    // primitives. The calls are 2 in the root and 2 in `middle`, which is reached once, so 4. One
    // question for three uses shows that the result for a structure is kept and added again.
    EXPECT_EQ(counts[qvCONTAINS_APPLICATION_PRIMITIVE], 3);
    EXPECT_EQ(counts[qvCONTAINS_STRUCTURE_CALL], 4);
    EXPECT_EQ(compiler.contains_application_data(), 1);
}

TEST_F(RenderActions, TheCompilerCountsAfreshWhereverItIsAsked) {
    qvClientStructure* root = structure({polyline()});
    gsStructureToDispList compiler(root);
    gsStructureToDispList::Counts counts;
    // Leftover values in the array and in `npoints` must be overwritten: adding to them would give
    // 10 for the polyline and 9 elsewhere.
    counts.fill(9);
    std::int32_t npoints = 5;
    compiler.contains(root, counts.data(), npoints);
    gsStructureToDispList::Counts expected{};
    expected[qvCONTAINS_LINE_PRIMITIVE] = 1;
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(npoints, 0);

    // What the network holds when the list is wrapped decides what a replay saves, though the
    // compiler had counted it before.
    EXPECT_EQ(compiler.can_make_displist(), 1);
    root->add_last(new qvLineWidth(2));
    root->add_last(
        new qvLocalTransform(giXform3(giXformTranslate, 1, 2, 3), qvXFORM_PRE_CONCATENATE));
    // So do the points of a curve that gained its polyline since.
    const giPoint3 points[4] = {{0, 0, 0}, {10, 20, 0}, {30, 20, 0}, {40, 0, 0}};
    auto* bezier = new qvBezCurve(4, points);
    qvClientStructure* curve = structure({bezier});
    renderer->render_network(curve);
    int cached = -1, found = -1;
    double low = -1, high = -1;
    gsGraphicalStats::count_cached_data(bezier, cached, found, low, high);
    // Without cached points the final comparison would be 0 with 0 and prove nothing.
    ASSERT_GT(cached, 2);
    // The curve is not in the network yet, so its points do not count until the call to it is
    // added.
    EXPECT_EQ(compiler.npoints_in_cached_polylines(), 0);
    root->add_last(new qvStructureCall(curve));
    intcoDList ids;
    const qvHandle<qvDispListAppElement> element(compiler.create_app_element(*renderer, &ids));
    EXPECT_EQ(element->push_mask(), 0x7041u);
    // 0x0B is 1 + 2 + 8: lines only, line width and local transform. The width and the transform
    // were added after the first count, so the mask shows that wrapping the list counted again.
    EXPECT_EQ(element->structure_mask(), 0x0Bu);
    EXPECT_EQ(element->npoints_in_cached_polylines(), cached);
}

TEST_F(RenderActions, TheCompilerChoosesWhatAReplaySavesFromWhatTheNetworkHolds) {
    // Gives a new element each time, so no two cases share one.
    const auto translate = [] {
        return new qvLocalTransform(giXform3(giXformTranslate, 1, 2, 3), qvXFORM_PRE_CONCATENATE);
    };
    struct Case {
        const char* name;
        std::vector<qvGraphicalElement*> elements;
        unsigned push, structure;
    };
    // Text beside the lines clears the lines-only bit, while a triangle block leaves it set. Draw
    // quality among the elements raises the push mask to 0xFFFFF, and with no line primitive there
    // the structure mask keeps just the transform's 0x08.
    const std::vector<Case> cases = {
        {"empty", {}, 0x2041, 0},
        {"lines, width, transform", {polyline(), new qvLineWidth(2), translate()}, 0x7041, 0x0B},
        {"line, shading, other, transform",
         {new qvLineColour(gsColour(1, 0, 0)), new qvSurfColour(gsColour(0, 1, 0)),
          new qvLineStyle(qvDOTTED_LINE), new qvDrawQuality, translate()},
         0xFFFFF,
         0x08},
        {"lines and text", {polyline(), new qvText2D(giPoint2(0, 0), "a")}, 0x2041, 0},
        {"lines and a block", {polyline(), new qvTriangleBlock(new giTriBlock(), 1)}, 0x2041, 1},
    };
    for (const Case& c : cases) {
        qvClientStructure* s = structure({});
        for (qvGraphicalElement* element : c.elements)
            s->add_last(element);
        gsStructureToDispList compiler(s);
        gsStructureToDispList::Counts counts{};
        compiler.contains(counts.data());
        EXPECT_EQ(gsStructureToDispList::get_attrib_bitfield(counts.data()), c.push) << c.name;
        EXPECT_EQ(gsStructureToDispList::get_qvs_structure_bitfield(counts.data()), c.structure)
            << c.name;
        // An empty structure can be made into a list too.
        EXPECT_EQ(compiler.can_make_displist(), 1) << c.name;
    }
    std::ostringstream printed;
    gsStructureToDispList::print_qvs_structure_bitfield(printed, 0x0B);
    EXPECT_EQ(printed.str(), "print_qvs_structure_bitfield() {\nQVS_ONLY_LINE_BIT set\n"
                             "QVS_LINE_WIDTH_BIT set\nQVS_MARKER_BIT unset\n"
                             "QVS_LOCAL_TRANSFORM_BIT set\n}\n");
    // The view-space transform lies one call below the root, so the compiler must look through
    // calls to find it; that one element rules out a display list for the whole network.
    qvClientStructure* in_view = structure(
        {new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, giVector3(0, 0, 1)), polyline()});
    gsStructureToDispList compiler(structure({new qvStructureCall(in_view)}));
    EXPECT_EQ(compiler.can_make_displist(), 0);
    EXPECT_EQ(compiler.contains_non_standard_local_transform_data(), 1);
    // Not on the test driver.
    EXPECT_EQ(compiler.create(*renderer), nullptr);
}

} // namespace
