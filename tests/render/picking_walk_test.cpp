// How the renderer's pick walk keeps, limits, filters and stops hits, which driver it picks with,
// and how a path replays the attributes along it.

#include "render/picking_fixture.h"

#include <qvs/base/error_codes.h>
#include <qvs/base/name_set.h>
#include <qvs/driver/pick_driver.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/render/pick_path.h>

#include <climits>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

/// An upright line through the middle of the view, where `around(0, 0)` looks.
qvLine* middle_line(double z = 0) {
    // Callers vary the depth alone, so lines stacked at depths 0, 1 and 2 all lie under the one
    // aperture.
    return new qvLine({0, -50, z}, {0, 50, z});
}
/// A line that no aperture in the middle sees.
qvLine* side_line() {
    return new qvLine({80, -50, 0}, {80, 50, 0});
}

// What one pick_all gives back. The starting values are not results of a finished pick, so an
// output left unwritten fails a test's comparison. The list is owned here and is null when nothing
// was hit.
struct AllPicked {
    std::unique_ptr<qvPickPathList> list;
    int count = -1;
    qvPickStatus status = qvMAX_PICK_STATUS;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;

    /// The position of each path's last level, in list order.
    std::vector<int> positions() const {
        std::vector<int> found;
        // The iterator starts before the first path, so ++it in the loop condition comes before
        // the first read. A null list gives an empty vector.
        if (list)
            for (qvPickPathListIterator it(*list, 0); ++it;)
                found.push_back(it()->element(it()->num_elements() - 1).pos());
        return found;
    }
};

class PickingWalk : public PickingTest {
protected:
    // Lets hits through whatever the name sets hold, so the tests need not name their lines. Those
    // about the inclusion set switch this off again.
    PickingWalk() { renderer->everything_pickable(1); }

    AllPicked pick_all(qvStructure* root, int max_paths = 20) {
        AllPicked picked;
        picked.list.reset(renderer->pick_all(root, qvPICK_ALL_VISIBLE, around(0, 0), max_paths,
                                             &picked.count, &picked.status, &picked.more));
        return picked;
    }

    std::unique_ptr<qvPickPath> pick_one(qvStructure* root) {
        qvPickStatus status = qvMAX_PICK_STATUS;
        std::unique_ptr<qvPickPath> path(
            renderer->pick_one(root, qvPICK_FIRST, around(0, 0), &status));
        // Checked on every call, so the tests that use this helper need look only at the path.
        EXPECT_EQ(status, path ? qvOK_PICK : qvNO_PICK);
        return path;
    }

    /// n lines, all under the aperture.
    qvClientStructure* lines(int n) {
        qvClientStructure* made = structure({});
        // Line i lies at depth i and at position i, so positions() tells which lines were hit.
        for (int i = 0; i < n; ++i)
            made->add_last(middle_line(i));
        return made;
    }
};

TEST_F(PickingWalk, KeepsAtMostTheAskedPathsAndTellsWhetherThereWereMore) {
    // Asking for 3 paths of 5 lines leaves hits over, while 3 of 3 reaches the limit with nothing
    // left, so a full list alone must not give qvMORE_HITS.
    struct Case {
        int max_paths, lines, count;
        qvPickMoreStatus more;
    };
    // The largest number of paths is no reason to stop at once.
    for (const Case& c : {Case{3, 5, 3, qvMORE_HITS}, Case{3, 3, 3, qvNO_MORE_HITS},
                          Case{1, 5, 1, qvMORE_HITS}, Case{INT_MAX, 5, 5, qvNO_MORE_HITS}}) {
        const AllPicked picked = pick_all(lines(c.lines), c.max_paths);
        EXPECT_EQ(picked.status, qvOK_PICK) << c.max_paths;
        EXPECT_EQ(picked.count, c.count) << c.max_paths;
        EXPECT_EQ(picked.more, c.more) << c.max_paths;
        ASSERT_NE(picked.list, nullptr);
        EXPECT_EQ(picked.list->nelements(), c.count);
        EXPECT_EQ(picked.list->reference_count(), 0);
    }
    // With no hit the outputs are still written: the count goes from -1 to 0.
    const AllPicked none = pick_all(structure({side_line()}));
    EXPECT_EQ(none.list, nullptr);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.status, qvNO_PICK);
    EXPECT_EQ(none.more, qvNO_MORE_HITS);
}

TEST_F(PickingWalk, KeepsTheFirstHitAfterAPickIdOrInAStructure) {
    renderer->set_only_pick_first_after_id(1);
    // The pick id takes position 0, so the lines are at 1 and 2, and the second is passed over.
    EXPECT_EQ(pick_all(structure({new qvPickID(1), middle_line(), middle_line()})).positions(),
              std::vector<int>{1});
    // The pick id at position 2 lets a first hit through again, so the line at 3 is found too.
    EXPECT_EQ(pick_all(structure({new qvPickID(1), middle_line(), new qvPickID(2), middle_line()}))
                  .positions(),
              (std::vector<int>{1, 3}));
    renderer->set_only_pick_first_after_id(0);

    // A structure gives its first hit, and so does each structure it calls.
    renderer->set_only_pick_first_in_struct(1);
    qvClientStructure* called = lines(2);
    const AllPicked picked = pick_all(
        structure({middle_line(), middle_line(), new qvStructureCall(called), middle_line()}));
    // The first 0 is the root's first line, the second the first line of the called structure. The
    // root's line at position 3 is passed over, though a call came in between, because the root
    // has had its hit.
    EXPECT_EQ(picked.positions(), (std::vector<int>{0, 0}));
}

/// A driver that picks by itself: each primitive it draws is hit, at the depth of the next value
/// of `depths`, none where that is NaN. With two passes, the first hits nothing and reports
/// `count` hits.
class PickingDriver : public RecordingDriver {
public:
    PickingDriver(qvWindow* window, std::vector<double> depths, int passes = 1, int count = 0)
        : RecordingDriver(window), the_depths(std::move(depths)), the_count(count) {
        two_pick_passes = passes == 2;
        // A density that a test can recognise when another driver takes it over.
        the_pixels_per_mm = 3.5;
    }

    int operator()(qvDriverCapability capability, int value) const override {
        // Answering 1 to qvCAN_PICK makes the renderer pick with this driver, unless software
        // picking is forced.
        return capability == qvCAN_PICK ? 1 : RecordingDriver::operator()(capability, value);
    }
    void draw_line(const qvLine&) override {
        // This count is cleared whenever picked() answers, while lines_drawn keeps the total over
        // the driver's life.
        ++drawn;
        ++lines_drawn;
    }
    int picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range, intcoPageArr&) override {
        line_clip = gsPickDetLineClip();
        z_range = gsPickDetZRange();
        // Noted before the early return, so it holds the limit in force at the latest question,
        // even one answered with no hit.
        max_hits_seen = max_pick_hits();
        // The getter is qualified because the pick_mode override below hides it. An answer of no
        // hit here uses up no depth.
        if (!drawn || (two_pass_picking() && qvDriver::pick_mode() == qvPICK_FIRST_TIME))
            return drawn = 0;
        // The depths are handed out in turn and start over at the end: with two of them, a third
        // hit gets the first again. At least one is needed, as the size divides.
        const double z = the_depths[std::size_t(next++) % the_depths.size()];
        // For NaN the range stays as freshly made, yet the hit is still reported, so its path has
        // no depth values.
        if (!std::isnan(z))
            z_range.merge(z);
        drawn = 0;
        return 1;
    }
    void pick_mode(qvPickModeType mode) override {
        modes.push_back(mode);
        qvDriver::pick_mode(mode);
    }
    // Stands for what the first pass counted; the renderer limits the second pass by it.
    int last_pick_count() const override { return the_count; }

    std::vector<qvPickModeType> modes;
    int lines_drawn = 0;
    int max_hits_seen = 0;

private:
    std::vector<double> the_depths;
    int the_count;
    int drawn = 0;
    // Runs on from one pick to the next, so it takes a new driver to start at the first depth
    // again.
    int next = 0;
};

// The callback takes no arguments, so its count and its limit live outside it and are set before a
// pick.
int peeks = 0;
int peeks_before_abort = 0;
int peek() {
    // Nonzero aborts. With a limit of 1, the first call gives 0 and the second gives 1.
    return ++peeks > peeks_before_abort;
}

TEST_F(PickingWalk, APickPeekThatAbortsEndsThePickWithNothing) {
    renderer->set_pick_peekCB(peek);
    renderer->enable_pick_peek();
    struct Case {
        // The second number is how often the callback must have been asked in all. In the second
        // case a third peek would mean that the second call was entered.
        int peeks_before_abort, peeks;
    };
    // At the root, or on entering the first called structure after the root has had a hit: in
    // either case the structures above stop too, and the second call is never entered.
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        peeks = 0;
        peeks_before_abort = c.peeks_before_abort;
        qvClientStructure* root = structure({middle_line(), new qvStructureCall(lines(1)),
                                             middle_line(), new qvStructureCall(lines(1))});
        const AllPicked picked = pick_all(root);
        // In the second case the root's first line was hit before the abort, and that hit is
        // dropped too.
        EXPECT_EQ(picked.list, nullptr);
        EXPECT_EQ(picked.count, 0);
        EXPECT_EQ(picked.status, qvNO_PICK);
        EXPECT_EQ(picked.more, qvNO_MORE_HITS);
        EXPECT_EQ(peeks, c.peeks);
    }
    // Nothing more is drawn once the first called structure aborts, in it or above it.
    auto& picking = static_cast<PickingDriver&>(use(new PickingDriver(window, {-0.5})));
    peeks = 0;
    peeks_before_abort = 1;
    EXPECT_EQ(
        pick_all(structure({middle_line(), new qvStructureCall(lines(1)), middle_line()})).count,
        0);
    // The one line is the root's first, drawn before the call.
    EXPECT_EQ(picking.lines_drawn, 1);
    renderer->set_use_software_picking(1);
    peeks = 0;
    peeks_before_abort = 0;
    EXPECT_EQ(pick_one(lines(1)), nullptr);
    // Off, the callback is not asked.
    renderer->disable_pick_peek();
    // The limit is still 0, so a single peek would abort the pick and the count would not be 2.
    peeks = 0;
    EXPECT_EQ(pick_all(lines(2)).count, 2);
    EXPECT_EQ(peeks, 0);
    renderer->set_pick_peekCB(nullptr);
}

TEST_F(PickingWalk, FindsOnlyWhatThePickNameSetsLetThrough) {
    renderer->everything_pickable(0);
    // The line at position 1 carries name 5 alone and the line at 4 name 6 alone, as 5 is removed
    // in between.
    qvClientStructure* root =
        structure({new qvAddToNameSet(5), middle_line(), new qvRemoveFromNameSet(5),
                   new qvAddToNameSet(6), middle_line()});
    EXPECT_EQ(pick_all(root).positions(), std::vector<int>{});
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_PICK_INCLUSION_SET_EMPTY});

    // These are references into the renderer, so a name added through them counts from the next
    // pick on.
    qvNameSet& inclusion = renderer->name_set(4);
    qvNameSet& exclusion = renderer->name_set(5);
    inclusion.add(5);
    EXPECT_EQ(pick_all(root).positions(), std::vector<int>{1});
    inclusion.add(6);
    EXPECT_EQ(pick_all(root).positions(), (std::vector<int>{1, 4}));
    exclusion.add(6);
    // Name 6 is in both sets now, and exclusion wins.
    EXPECT_EQ(pick_all(root).positions(), std::vector<int>{1});
    renderer->everything_pickable(1);
    // The sets still hold what they held, so the return of the line at 4 shows that exclusion is
    // not applied here.
    EXPECT_EQ(pick_all(root).positions(), (std::vector<int>{1, 4}));
}

TEST_F(PickingWalk, PicksWithADriverThatCanAndStandsInForOneThatCannot) {
    qvDriver* before = renderer->driver(-1);
    const int index = renderer->current_driver_index();
    EXPECT_EQ(pick_all(lines(2)).count, 2);
    EXPECT_EQ(renderer->driver(-1), before);
    EXPECT_EQ(renderer->current_driver_index(), index);
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
    EXPECT_EQ(qvPickDriver::ic_count(), 0);

    // This driver hits even the line beside the aperture, unless the pick driver stands in.
    PickingDriver& picking = static_cast<PickingDriver&>(use(new PickingDriver(window, {-0.5})));
    qvClientStructure* root = structure({side_line()});
    EXPECT_EQ(pick_all(root).count, 1);
    EXPECT_EQ(picking.modes, std::vector<qvPickModeType>{qvPICK_FIRST_TIME});

    // Picking one with an empty inclusion set, the driver is asked for one hit for that pass.
    struct Case {
        bool one, named;
        int max_hits;
    };
    // The driver's own limit, which must be back after each pick below.
    const int max_hits = picking.max_pick_hits();
    renderer->everything_pickable(0);
    root = structure({new qvAddToNameSet(5), middle_line()});
    for (const Case& c :
         {Case{true, false, 1}, Case{false, false, max_hits}, Case{true, true, max_hits}}) {
        // The name stays in the set for later cases, so the case with a name has to come last.
        if (c.named)
            renderer->name_set(4).add(5);
        if (c.one)
            pick_one(root);
        else
            pick_all(root);
        EXPECT_EQ(picking.max_hits_seen, c.max_hits) << c.one << c.named;
        EXPECT_EQ(picking.max_pick_hits(), max_hits);
    }
    errors.take();
    renderer->set_use_software_picking(1);
    root = structure({side_line()});
    EXPECT_EQ(pick_all(root).count, 0);
    EXPECT_EQ(renderer->driver(-1), &picking);
}

const qvRenderer* peeked_renderer = nullptr;
qvDriverType peeked_type = qvMAX_DRIVER_TYPE;
double peeked_pixels_per_mm = 0;
int peek_at_driver() {
    const qvDriver* driver = peeked_renderer->driver(-1);
    peeked_type = driver->type();
    peeked_pixels_per_mm = driver->pixels_per_mm();
    return 0;
}

TEST_F(PickingWalk, TheStandInPicksWithTheDensityOfTheDriverItReplaces) {
    use(new PickingDriver(window, {-0.5}));
    renderer->set_use_software_picking(1);
    peeked_renderer = renderer.get();
    renderer->set_pick_peekCB(peek_at_driver);
    renderer->enable_pick_peek();
    EXPECT_EQ(pick_all(lines(1)).count, 1);
    renderer->set_pick_peekCB(nullptr);
    EXPECT_EQ(peeked_type, qvPICK_DRIVER);
    EXPECT_EQ(peeked_pixels_per_mm, 3.5);
}

TEST_F(PickingWalk, MakesTheSecondPassThatADriverAsksFor) {
    // The second pass stops at the number of hits that the first pass counted.
    PickingDriver& picking =
        static_cast<PickingDriver&>(use(new PickingDriver(window, {-0.5}, 2, 3)));
    // In the first pass no line is a hit. In the second the first three are, and the walk ends
    // there, short of the 10 paths allowed.
    const AllPicked picked = pick_all(lines(5), 10);
    EXPECT_EQ(picking.modes, (std::vector<qvPickModeType>{qvPICK_FIRST_TIME, qvPICK_SECOND_TIME}));
    EXPECT_EQ(picked.count, 3);
    EXPECT_EQ(picked.more, qvNO_MORE_HITS);
    // Forced software picking makes one pass.
    picking.modes.clear();
    renderer->set_use_software_picking(1);
    EXPECT_EQ(pick_all(lines(5), 10).count, 5);
    EXPECT_TRUE(picking.modes.empty());
}

TEST_F(PickingWalk, CullsToTheApertureAndGivesTheWholeViewBackAfterwards) {
    // Both zones lie in view, the second beside the aperture, though its line is under it.
    const auto zoned = [this](const giBox3& zone) {
        qvClientStructure* made = structure({middle_line()});
        // The zone is set by hand and does not follow the line, so a line that goes unfound was
        // culled by its zone, not missed by the aperture.
        made->zone(zone);
        return made;
    };
    qvClientStructure* root = structure({new qvStructureCall(zoned({-1, -1, -1, 1, 1, 1})),
                                         new qvStructureCall(zoned({10, 10, -1, 12, 12, 1}))});
    const giBox2 whole_view(-1, -1, 1, 1);
    struct Case {
        qvCullingMode mode;
        std::vector<int> calls;
    };
    // First the pick driver stands in, then the driver picks by itself; both must cull alike.
    for (const bool own_driver : {false, true}) {
        if (own_driver)
            use(new PickingDriver(window, {-0.5}));
        for (const Case& c :
             {Case{qvCULLING_DRAW_MODE_DISABLED, {0, 1}}, Case{qvCULLING_DRAW_MODE_ENABLED, {0}}}) {
            // Disabled, the zones are ignored and both lines are hit. Enabled, the structure whose
            // zone runs from 10 to 12 is left out.
            renderer->set_culling_mode(c.mode);
            const AllPicked picked = pick_all(root);
            // Level 0 of a path is the root, so its position is that of the call, 0 or 1.
            std::vector<int> calls;
            if (picked.list)
                for (qvPickPathListIterator it(*picked.list, 0); ++it;)
                    calls.push_back(it()->element(0).pos());
            EXPECT_EQ(calls, c.calls) << own_driver;
            // The cull extents are static, not kept per driver, so a pick that left them at the
            // aperture would affect what is culled after it.
            EXPECT_EQ(qvDriver::npc_cull_extents(), whole_view) << own_driver;
        }
    }
}

TEST_F(PickingWalk, SortsByNearestDepthOnlyWhenEveryPathHasOne) {
    // Line i gets the depth at index i, and the greater value is the nearer, so -0.2 comes before
    // -0.5 and -0.9.
    use(new PickingDriver(window, {-0.5, -0.2, -0.9, -0.2}));
    AllPicked picked = pick_all(lines(4));
    ASSERT_EQ(picked.list->sort_by_z_nearest(), 1);
    // Nearest first; the two at -0.2 keep their order.
    EXPECT_EQ(picked.positions(), (std::vector<int>{1, 3, 0, 2}));

    // A new driver begins at its first depth, so the middle line is the one without. That one path
    // is enough for the sort to give 0 and leave the order alone.
    use(new PickingDriver(window, {-0.5, NAN, -0.9}));
    picked = pick_all(lines(3));
    EXPECT_EQ(picked.list->sort_by_z_nearest(), 0);
    EXPECT_EQ(picked.positions(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(qvPickPathList().sort_by_z_nearest(), 1);
    qvPickPathList without_levels;
    without_levels.add(new qvPickPath);
    EXPECT_EQ(without_levels.sort_by_z_nearest(), 0);
}

TEST_F(PickingWalk, PrintsPathsAndLists) {
    use(new PickingDriver(window, {-0.25, NAN}));
    qvClientStructure* leaf = structure({middle_line(), middle_line()});
    // The pick id set in the root holds in the called structure too, so 7 is printed at both
    // levels.
    const AllPicked picked = pick_all(structure({new qvPickID(7), new qvStructureCall(leaf)}));
    std::ostringstream expected, printed;
    // Streams the pointer itself, so the expected text follows the platform's way of printing
    // addresses.
    const auto address = [](const void* pointer) {
        std::ostringstream out;
        out << pointer;
        return out.str();
    };
    const std::string root = address(picked.list->read()->element(0).structure());
    // A path holds qvStructure pointers, and a base's address may differ from that of the derived
    // object, hence the cast before it becomes a void pointer.
    const std::string called = address(static_cast<qvStructure*>(leaf));
    const auto path = [&](int position, const std::string& depths) {
        return "qvPickPath {\n  nelements = 2\n  Pick Path Element 0:\n    Structure: " + root +
               "\n    Pick ID :  7\n    Position:  1\n    no near and far depth range values\n"
               "  Pick Path Element 1:\n    Structure: " +
               called + "\n    Pick ID :  7\n    Position:  " + std::to_string(position) + "\n" +
               depths + "}\n";
    };
    printed << *picked.list;
    EXPECT_EQ(printed.str(),
              "qvPickPathList {\n   nelements = 2\n\n   Pick Path List Element 0:\n" +
                  path(0, "    near: -0.25\n    far : -0.25\n") +
                  "\n   Pick Path List Element 1:\n" +
                  path(1, "    no near and far depth range values\n") + "}\n");
}

TEST_F(PickingWalk, SortsAndPrintsAListHoldingNullPaths) {
    use(new PickingDriver(window, {-0.5, -0.2, -0.9}));
    AllPicked picked = pick_all(lines(3));
    // The two additions leave the list as path, null, path, path, null.
    picked.list->first();
    picked.list->add(nullptr);
    picked.list->last();
    picked.list->add(nullptr);
    ASSERT_EQ(picked.list->nelements(), 5);
    std::ostringstream printed;
    printed << *picked.list;
    // A null entry is not printed but keeps its number. These paths have one level each, so this
    // text could come only from the numbering of the list.
    EXPECT_EQ(printed.str().find("Element 1:"), std::string::npos);
    EXPECT_NE(printed.str().find("Element 2:"), std::string::npos);
    // Null entries do not count as paths without a depth, so the list is sorted, with the nulls at
    // its end.
    ASSERT_EQ(picked.list->sort_by_z_nearest(), 1);
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) {
        const auto* path = static_cast<const qvPickPath*>(picked.list->element(i));
        ASSERT_NE(path, nullptr) << i;
        positions.push_back(path->element(path->num_elements() - 1).pos());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(picked.list->element(3), nullptr);
    EXPECT_EQ(picked.list->element(4), nullptr);
}

TEST_F(PickingWalk, RefusesANullRoot) {
    // Starts as qvOK_PICK, so the refusal has to write it.
    qvPickStatus status = qvOK_PICK;
    EXPECT_EQ(renderer->pick_one(nullptr, qvPICK_FIRST, around(0, 0), &status), nullptr);
    EXPECT_EQ(status, qvNO_PICK);
    const AllPicked picked = pick_all(nullptr);
    EXPECT_EQ(picked.count, 0);
    EXPECT_EQ(picked.more, qvNO_MORE_HITS);
    EXPECT_EQ(errors.take(), (std::vector<int>{qvERR_RENDERER_PICK_NULL_STRUCTURE,
                                               qvERR_RENDERER_PICK_NULL_STRUCTURE}));
}

/// The colour of the line colour in force, as its red part.
double red_in_force(const qvRenderer& renderer) {
    const auto* colour = static_cast<const qvLineColour*>(
        qvRendererUtestAcc::get_from_stack(renderer, qvLINE_COLOUR));
    // With no colour on the stack, -1 cannot be mistaken for a red part, which is not negative.
    return colour ? colour->colour().red() : -1;
}

/// How much the modelling transform in force stretches.
double stretch_in_force(qvRenderer& renderer) {
    return renderer.driver(-1)->get_modelling().magnification();
}

TEST_F(PickingWalk, ReplaysTheAttributesAlongAPath) {
    // The doubling is replayed as it is met, so each time it is met shows.
    qvClientStructure* leaf =
        structure({new qvLocalTransform(giXform3(giXformScale, 2, 2, 2), qvXFORM_PRE_CONCATENATE),
                   new qvLineColour(0.5, 0, 0), new qvLineColour(0.75, 0, 0), middle_line()});
    qvClientStructure* root =
        structure({new qvLineColour(0.25, 0, 0), new qvStructureCall(leaf), side_line()});
    // Picked while the leaf is whole, so the path is position 1 in the root, then position 3 in
    // the leaf.
    const std::unique_ptr<qvPickPath> path = pick_one(root);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->num_elements(), 2);

    renderer->accumulate_state(path.get(), qvACCUMULATE_TO_PRIMITIVE);
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_EXECUTE_STRUCTURE_NOT_BEGUN});

    // Nothing is replayed here: this is the red in force straight after begin(), to compare with
    // at the end.
    const double by_default = [&] {
        renderer->begin();
        const double red = red_in_force(*renderer);
        renderer->end();
        return red;
    }();
    struct Case {
        qvAccumulateMode mode;
        int leaf_left; // elements of the leaf left when the path is replayed
        double red, stretch;
    };
    // A leaf shortened since the pick is replayed to its end, once.
    for (const Case& c :
         {Case{qvACCUMULATE_TO_PRIMITIVE, 4, 0.75, 2}, Case{qvACCUMULATE_TO_STRUCTURE, 4, 0.25, 1},
          Case{qvACCUMULATE_TO_PRIMITIVE, 2, 0.5, 2}, Case{qvACCUMULATE_TO_PRIMITIVE, 1, 0.25, 2},
          Case{qvACCUMULATE_TO_PRIMITIVE, 0, 0.25, 1}}) {
        // What is removed is not put back, so the cases go from four elements down to none.
        while (leaf->nelements() > c.leaf_left) {
            leaf->last();
            leaf->remove();
        }
        renderer->begin();
        renderer->accumulate_state(path.get(), c.mode);
        // With two elements left, the doubling and the red of 0.5 remain. With one, the root's
        // 0.25 shows through. A doubling met twice would stretch by 4.
        EXPECT_DOUBLE_EQ(red_in_force(*renderer), c.red) << c.leaf_left;
        EXPECT_DOUBLE_EQ(stretch_in_force(*renderer), c.stretch) << c.leaf_left;
        renderer->end();
    }

    // A path of one level, replayed to its structure, puts back only what is in force.
    const std::unique_ptr<qvPickPath> short_path =
        pick_one(structure({new qvLineColour(0.25, 0, 0), middle_line()}));
    ASSERT_EQ(short_path->num_elements(), 1);
    renderer->begin();
    renderer->accumulate_state(short_path.get(), qvACCUMULATE_TO_STRUCTURE);
    // The line's structure is the root itself, so its 0.25 is not replayed.
    EXPECT_DOUBLE_EQ(red_in_force(*renderer), by_default);
    renderer->end();
}

} // namespace
