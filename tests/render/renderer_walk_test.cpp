/*
 * Checks what the renderer does as it walks a network of structures: inheritance and locking of
 * attributes, culling, name sets, breaks, nesting depth, filters, element ranges and installed
 * actions. Most tests draw probes, primitives whose callback installs the deferred attributes,
 * reads the state held by StateDriver and appends a Snapshot to the vector behind the_record. The
 * Walk fixture points the_record at its own vector for its lifetime, and a probe drawn outside
 * that time would have nowhere to write. The ids in the record tell what was drawn and in which
 * order, the other fields under which state. For random networks the record must equal the result
 * of a simple interpreter that copies the whole state at each call.
 */
#include "render/recording_driver.h"
#include "support/allocations.h"
#include "support/captured_output.h"

#include <qvs/base/name_set.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/camera.h>
#include <qvs/render/render_action.h>
#include <qvs/shading/colour_table.h>
#include <qvs/texture/texture_flag.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

/// What the driver holds for the line, text, marker and shading groups when a primitive has
/// installed them, and the camera in force.
struct Snapshot {
    // Comes from the probe and not from the driver, so a comparison of records also covers the
    // order in which primitives were drawn.
    int id = 0;
    gsColour line_colour;
    qvLineStyleType line_style = qvSOLID_LINE;
    double line_width = 0;
    gsColour text_colour;
    qvMarkerSymbol marker_type = qvMARKER_DOT;
    gsColour marker_colour;
    gsColour surf_colour;
    int camera = 0;

    // Colours may differ by 1e-12, while the line width has to match exactly.
    bool operator==(const Snapshot& other) const {
        return id == other.id && line_colour.equal(other.line_colour, 1e-12) &&
               line_style == other.line_style && line_width == other.line_width &&
               text_colour.equal(other.text_colour, 1e-12) && marker_type == other.marker_type &&
               marker_colour.equal(other.marker_colour, 1e-12) &&
               surf_colour.equal(other.surf_colour, 1e-12) && camera == other.camera;
    }
};

// Lets a failed comparison of two records print readable states. It sits in the namespace of
// Snapshot so that the test framework finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "#" << s.id << " " << s.line_colour << " style " << s.line_style << " width "
               << s.line_width << " text " << s.text_colour << " marker " << s.marker_type << " "
               << s.marker_colour << " surface " << s.surf_colour << " camera " << s.camera;
}

/// A test driver that shows the attribute state it was given.
class StateDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;

    // The braces fill the Snapshot by position, so the order here has to follow its members. The
    // camera is passed in because it is asked of the renderer and not of the driver.
    Snapshot state(int id, int camera) const {
        return {id,         the_line_colour, the_line_style,  the_line_width, the_text_colour,
                the_m_type, the_m_colour,    the_surf_colour, camera};
    }
    // The surface colour is the one value of the snapshot for which this class keeps its own copy;
    // the other attributes are read from inherited members.
    void surf_colour(const gsColour& colour) override {
        the_surf_colour = colour;
        RecordingDriver::surf_colour(colour);
    }
    void resolution(double pixels_per_mm) { the_pixels_per_mm = pixels_per_mm; }
    // A getter hides base functions of the same name, so the using declarations below bring
    // line_colour, line_style and line_width of qvDriver back beside the getters.
    double line_width() const { return the_line_width; }
    const gsColour& line_colour() const { return the_line_colour; }
    const gsColour& text_colour() const { return the_text_colour; }
    qvLineStyleType line_style() const { return the_line_style; }
    using qvDriver::get_modelling;
    using qvDriver::line_colour;
    using qvDriver::line_style;
    using qvDriver::line_width;

private:
    gsColour the_surf_colour;
};

/// Where probe primitives write what the driver held when they were drawn.
std::vector<Snapshot>* the_record = nullptr;

/// A primitive that needs the line, text, marker and shading groups.
void probe_draw(qvRenderer* renderer, const qvAppCallbackPrimitive* probe) {
    // Deferred attributes wait until a primitive asks for their group. Without these four calls
    // the driver could still hold the values of an earlier level, and the snapshot would show
    // those.
    renderer->install_deferred_line_attributes();
    renderer->install_deferred_text_attributes();
    renderer->install_deferred_mark_attributes();
    renderer->install_deferred_shade_attributes();
    // Index -1 gives the current driver, and the cast is unchecked, so probes may be drawn only
    // while a StateDriver is installed.
    const auto& driver = static_cast<const StateDriver&>(*renderer->driver(-1));
    // The id travels inside the user data pointer itself, so there is no separate object to own or
    // to free.
    const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(probe->get_user_data()));
    the_record->push_back(driver.state(id, renderer->camera_index()));
}

qvGraphicalElement* probe(int id) {
    return new qvAppCallbackPrimitive(probe_draw, nullptr,
                                      reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
}

// Works only for elements made by probe(): the cast isn't checked, and the user data of another
// callback primitive would be read as an id.
int probe_id(const qvGraphicalElement& element) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(
        static_cast<const qvAppCallbackPrimitive&>(element).get_user_data()));
}

std::vector<int> ids(const std::vector<Snapshot>& record) {
    std::vector<int> result;
    for (const Snapshot& snapshot : record)
        result.push_back(snapshot.id);
    return result;
}

class Walk : public RendererTest {
protected:
    Walk() {
        // Member initialisers run before the constructor body, so the vector exists by the time
        // its address is stored.
        the_record = &record;
        // Culling is off unless a test turns it on, so that no primitive drops out of a record
        // because of where it lies.
        renderer->set_culling_mode(qvCULLING_DRAW_MODE_DISABLED);
    }
    ~Walk() override {
        // The break checker belongs to the system and not to the renderer, so one left in place
        // would cut short the walks of later tests.
        qvS::set_break_checker(nullptr);
        the_record = nullptr;
    }

    // Returns the ids only, but the snapshots of the same frame stay in record, where a test can
    // look at the state after the call.
    std::vector<int> drawn(qvStructure* root) {
        record.clear();
        renderer->render_network(root);
        return ids(record);
    }

    // The member initialiser installs the driver, so it is already in force when the constructor
    // body turns to the renderer.
    StateDriver& driver = static_cast<StateDriver&>(use(new StateDriver(window)));
    std::vector<Snapshot> record;
};

// Index colours are replaced by their table entry and others are returned as they are. Both sides
// of a comparison then hold actual components, whichever way the network gave the colour.
gsColour resolve(const qvRenderer& renderer, const gsColour& colour) {
    return colour.type() == qvINDEX_COLOUR ? renderer.colour_table().query(colour.index()) : colour;
}

/// The naive model: every level of nesting starts from a full copy of the state above it.
struct NaiveState {
    Snapshot state;
    // A set, so locking a type twice still needs only one unlock.
    std::set<int> locked;
};

class NaiveInterpreter {
public:
    // Keeps a reference to the renderer and reads its colour and camera tables during run(), so
    // the renderer must outlive the interpreter and have its tables filled beforehand.
    NaiveInterpreter(qvRenderer& renderer, NaiveState initial)
        : the_renderer(renderer), the_initial(std::move(initial)) {}

    std::vector<Snapshot> run(const qvClientStructure& root) {
        the_record.clear();
        walk(root, the_initial);
        return the_record;
    }

private:
    // The level comes in by value, and that is the whole model: a callee changes its own copy of
    // the state and of the locks, and both vanish on return. There is no restoring step that could
    // go wrong.
    void walk(const qvClientStructure& structure, NaiveState level) {
        for (int index = 0; index < structure.nelements(); ++index) {
            const qvGraphicalElement& element = *structure.element(index);
            const qvGraphicalElementType type = element.type();
            if (element.isa(qvPRIMITIVE)) {
                // Works on a copy so that the id of this probe doesn't stay behind in the state of
                // the level.
                Snapshot seen = level.state;
                seen.id = probe_id(element);
                the_record.push_back(seen);
            } else if (type == qvSTRUCTURE_CALL) {
                // The callee starts from the state and locks reached at this point, not from those
                // the caller began with.
                walk(static_cast<const qvClientStructure&>(
                         *static_cast<const qvStructureCall&>(element).structure()),
                     level);
            } else if (type == qvLOCK_ATTRIBUTE) {
                level.locked.insert(static_cast<const qvLockAttribute&>(element).locked_type());
            } else if (type == qvUNLOCK_ATTRIBUTE) {
                // Releasing a lock inherited from the caller has effect only until the end of this
                // structure, since the caller has its own set.
                level.locked.erase(static_cast<const qvUnlockAttribute&>(element).unlocked_type());
            } else if (!level.locked.contains(type)) {
                // A locked attribute is skipped and not remembered. With red, a lock on the line
                // colour, blue and an unlock, the colour is still red.
                apply(element, level.state);
            }
        }
    }

    // Handles just the types that a Snapshot can show; anything else falls through to the default
    // and changes nothing.
    void apply(const qvGraphicalElement& element, Snapshot& state) const {
        switch (element.type()) {
        case qvLINE_COLOUR:
            state.line_colour = resolve(the_renderer, static_cast<const qvLineColour&>(element));
            break;
        case qvLINE_STYLE:
            state.line_style = static_cast<const qvLineStyle&>(element).line_style_type();
            break;
        case qvLINE_WIDTH:
            state.line_width = static_cast<const qvLineWidth&>(element).line_width();
            break;
        case qvTEXT_COLOUR:
            state.text_colour = resolve(the_renderer, static_cast<const qvTextColour&>(element));
            break;
        case qvSURF_COLOUR:
            state.surf_colour = resolve(the_renderer, static_cast<const qvSurfColour&>(element));
            break;
        case qvMARKER_TYPE:
            state.marker_type = static_cast<const qvMarkerType&>(element).marker_type();
            break;
        case qvMARKER_COLOUR:
            state.marker_colour =
                resolve(the_renderer, static_cast<const qvMarkerColour&>(element));
            break;
        case qvCAMERA_INDEX: {
            const int index = static_cast<const qvCameraIndex&>(element).index();
            // An index without a camera falls back to 0. With cameras at 0, 1 and 2, a request for
            // 3 therefore puts camera 0 in force and doesn't keep the previous one.
            state.camera = the_renderer.camera(index) ? index : 0;
            break;
        }
        default:
            break;
        }
    }

    qvRenderer& the_renderer;
    NaiveState the_initial;
    std::vector<Snapshot> the_record;
};

/// A random network of structures over a few attribute types, with locks, in which structure i
/// calls only structures after it.
class RandomNetwork {
public:
    // The seed alone decides the network, so a failure that names its seed can be repeated with
    // the same library.
    explicit RandomNetwork(unsigned seed) : the_random(seed) {}

    // Makes the elements of one structure. A null entry stands for a call, which the caller must
    // replace. The counter next_id goes on from structure to structure, so that an id occurs once
    // in the network.
    std::vector<qvGraphicalElement*> elements(int structure, int structures, int& next_id) {
        std::vector<qvGraphicalElement*> made;
        const int count = pick(3, 14);
        for (int i = 0; i < count; ++i) {
            // Of the 13 equally likely kinds, 0 to 5 give an attribute, 6 and 7 a lock or unlock,
            // 8 and 9 a call and 10 to 12 a probe. The last structure has nothing to call, so
            // there 8 and 9 give probes as well.
            const int kind = pick(0, 12);
            if (kind <= 5)
                made.push_back(attribute());
            else if (kind <= 7)
                made.push_back(pick(0, 1) ? static_cast<qvGraphicalElement*>(
                                                new qvLockAttribute(locked_type()))
                                          : new qvUnlockAttribute(locked_type()));
            else if (kind <= 9 && structure + 1 < structures)
                made.push_back(nullptr); // a call, filled in once the callee exists
            else
                made.push_back(probe(next_id++));
        }
        return made;
    }

    // Picks a structure after the caller, which rules out cycles. There must be one: for the last
    // structure the range would be upside down, which the distribution doesn't allow.
    int callee(int structure, int structures) { return pick(structure + 1, structures - 1); }

private:
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(the_random); }

    qvGraphicalElementType locked_type() {
        static constexpr qvGraphicalElementType types[] = {
            qvLINE_COLOUR, qvLINE_STYLE,    qvLINE_WIDTH,  qvTEXT_COLOUR,
            qvMARKER_TYPE, qvMARKER_COLOUR, qvSURF_COLOUR, qvCAMERA_INDEX};
        // The range 0 to 7 matches the eight types above and has to change together with them.
        return types[pick(0, 7)];
    }

    qvGraphicalElement* attribute() {
        switch (pick(0, 8)) {
        case 0:
            // Chooses evenly between a table index from 0 to 15 and an RGB colour, so both ways of
            // resolving a colour are met.
            return new qvLineColour(pick(0, 1) ? gsColour(pick(0, 15))
                                               : gsColour(pick(0, 4) / 4.0, 0.5, pick(0, 2) / 2.0));
        case 1:
            return new qvLineStyle(static_cast<qvLineStyleType>(pick(0, 5)));
        case 2:
            return new qvLineWidth(pick(1, 5));
        case 3:
            return new qvMarkerType(static_cast<qvMarkerSymbol>(pick(0, 3)));
        case 4:
            return new qvMarkerColour(gsColour(pick(0, 15)));
        case 5:
            return new qvTextColour(gsColour(pick(0, 15)));
        case 6:
            return new qvSurfColour(gsColour(pick(0, 4) / 4.0, pick(0, 2) / 2.0, 0.5));
        default:
            // Both 7 and 8 lead here, which makes camera changes twice as likely as any other
            // attribute. Index 3 may be drawn too and covers the case of a missing camera.
            return new qvCameraIndex(pick(0, 3));
        }
    }

    std::mt19937 the_random;
};

// Takes the starting values from the renderer's own pipeline, so the model needs no second list of
// defaults that would have to be kept in step. The id stays 0 and no type is locked.
NaiveState initial_state(const qvRenderer& renderer) {
    NaiveState initial;
    const auto& query = [&renderer](qvGraphicalElementType type) -> const qvGraphicalAttribute& {
        return *renderer.pipeline_query(type);
    };
    initial.state.line_colour =
        resolve(renderer, static_cast<const qvLineColour&>(query(qvLINE_COLOUR)));
    initial.state.line_style =
        static_cast<const qvLineStyle&>(query(qvLINE_STYLE)).line_style_type();
    initial.state.line_width = static_cast<const qvLineWidth&>(query(qvLINE_WIDTH)).line_width();
    initial.state.marker_type =
        static_cast<const qvMarkerType&>(query(qvMARKER_TYPE)).marker_type();
    initial.state.marker_colour =
        resolve(renderer, static_cast<const qvMarkerColour&>(query(qvMARKER_COLOUR)));
    initial.state.text_colour =
        resolve(renderer, static_cast<const qvTextColour&>(query(qvTEXT_COLOUR)));
    initial.state.surf_colour =
        resolve(renderer, static_cast<const qvSurfColour&>(query(qvSURF_COLOUR)));
    initial.state.camera = static_cast<const qvCameraIndex&>(query(qvCAMERA_INDEX)).index();
    return initial;
}

TEST_F(Walk, GivesEveryPrimitiveTheStateOfANaiveInterpreterOnRandomNetworksWithLocks) {
    // Cameras 1 and 2 are added to the default at 0, while 3 stays empty on purpose because the
    // random networks ask for it as well.
    renderer->set_camera(new qvCamera(1, 0), 1);
    renderer->set_camera(new qvCamera(1, 0), 2);
    std::size_t primitives = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomNetwork network(seed);
        const int structures = 6;
        std::vector<qvClientStructure*> made(structures);
        int next_id = 1;
        // Runs from the last structure to the first: structure s calls only later ones, so made[s
        // + 1] and those after it must already exist when its calls are created.
        for (int s = structures - 1; s >= 0; --s) {
            made[s] = structure({});
            for (qvGraphicalElement* element : network.elements(s, structures, next_id))
                made[s]->add_last(
                    element ? element : new qvStructureCall(made[network.callee(s, structures)]));
        }
        // The start state is read before the frame is rendered, so the model can't pick up
        // anything that the walk under test leaves behind.
        NaiveInterpreter naive(*renderer, initial_state(*renderer));
        const std::vector<Snapshot> expected = naive.run(*made[0]);
        record.clear();
        renderer->render_network(made[0]);
        ASSERT_EQ(record, expected) << "seed " << seed;
        // A second frame starts from the defaults again.
        record.clear();
        renderer->render_network(made[0]);
        ASSERT_EQ(record, expected) << "seed " << seed << ", second frame";
        primitives += expected.size();
        held.clear();
    }
    // If the networks held hardly any probes, the comparisons above would prove little, so a
    // minimum over all 40 seeds is required.
    EXPECT_GT(primitives, 200u);
}

TEST_F(Walk, CullsStructuresWhoseZoneLiesOutsideTheViewAndDrawsTheRestAsWithoutCulling) {
    const auto zoned = [this](qvGraphicalElement* element, const giBox3& zone) {
        qvClientStructure* made = structure({element});
        made->zone(zone);
        return made;
    };
    qvClientStructure* root =
        structure({new qvStructureCall(zoned(probe(1), {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5})),
                   new qvStructureCall(zoned(probe(2), {100, 100, 100, 101, 101, 101})),
                   new qvStructureCall(structure({probe(3)})),
                   new qvStructureCall(zoned(probe(4), {-101, 0, 0, -100, 1, 1}))});

    const std::vector<int> all = drawn(root);
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(renderer->num_culled_zones(), 0);

    renderer->set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    // The structure without a zone is drawn too, because there is nothing to cull it by. The count
    // of 2 below stands for structures 2 and 4.
    EXPECT_EQ(drawn(root), (std::vector<int>{1, 3}));
    EXPECT_EQ(renderer->num_culled_zones(), 2);

    // Debugging draws just what culling leaves out.
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_DEBUG);
    EXPECT_EQ(drawn(root), (std::vector<int>{2, 4}));
}

TEST_F(Walk, EntersAndLeavesStructuresWithoutAllocatingAfterTheFirstFrame) {
    // Makes sure that the counter notices a plain new. Otherwise a counter that isn't working
    // would also give the 0 expected below.
    ASSERT_GE(allocations_during([] { delete new int(1); }), 1) << "the count sees nothing";
    renderer->set_camera(new qvCamera(1, 0), 1);
    renderer->line_width_steps(doublecoSList{0.25, 0.5});
    qvDrawQuality software;
    software.triangle_block_rendering(qvUSE_SOFTWARE_TRIANGLE_BLOCK);
    // Lines and markers, whose groups the driver takes without allocating itself.
    const auto line = [] { return new qvLine({0, 0, 0}, {1, 1, 0}); };
    // Sets attributes from several groups, among them a camera change, which is undone as soon as
    // the level ends, so leaving this structure has real work to do.
    qvClientStructure* inner =
        structure({new qvLineColour(gsColour(3)), new qvLineWidth(0.3, qvLineWidthUnits_MM),
                   new qvMarkerColour(gsColour(0.5, 0.5, 0.5)), new qvTextColour(gsColour(4)),
                   new qvSurfColour(gsColour(0.0, 0.0, 1.0)), new qvCameraIndex(1),
                   static_cast<qvDrawQuality*>(software.copy()), line(), new qvPolymark3(0)});
    // The inner structure is called twice, with a colour change in between and the line style
    // locked, so the measured walk enters, restores and enters again.
    qvClientStructure* root =
        structure({new qvLockAttribute(qvLINE_STYLE), new qvLineStyle(qvDOTTED_LINE),
                   new qvStructureCall(inner), new qvLineColour(gsColour(0.0, 1.0, 0.0)), line(),
                   new qvStructureCall(inner), new qvUnlockAttribute(qvLINE_STYLE), line()});
    // The first frame may allocate whatever is kept for later use. The count then covers
    // execute_structure() alone, with begin() and end() left outside it.
    renderer->render_network(root);
    renderer->begin();
    EXPECT_EQ(allocations_during([&] { renderer->execute_structure(root); }), 0);
    renderer->end();
}

TEST_F(Walk, SkipsAnEmptyStructureUnderCullingWithoutEnteringALevel) {
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    qvClientStructure* empty = structure({});
    // A zone this far out would normally be culled and counted. The count stays 0, so the renderer
    // finds the structure empty before it looks at the zone.
    empty->zone({100, 100, 100, 101, 101, 101});
    EXPECT_EQ(drawn(structure({new qvStructureCall(empty), probe(1)})), std::vector<int>{1});
    EXPECT_EQ(renderer->num_culled_zones(), 0);
}

TEST_F(Walk, ABreakStopsTheCurrentStructureBeforeItsTenthElement) {
    qvClientStructure* long_one = structure({});
    for (int id = 1; id <= 25; ++id)
        long_one->add_last(probe(id));
    // This checker asks for a break each time, yet nine elements are drawn: the walk consults it
    // only on reaching the tenth.
    qvS::set_break_checker([] { return 1; });
    EXPECT_EQ(drawn(long_one), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The caller goes on with its next element.
    EXPECT_EQ(drawn(structure({new qvStructureCall(long_one), probe(100)})).back(), 100);
    qvS::set_break_checker(nullptr);
    // With the checker gone all 25 are drawn, so a break leaves no mark on the structure or the
    // renderer.
    EXPECT_EQ(drawn(long_one).size(), 25u);
}

TEST_F(Walk, SkipsStructuresNestedBeyondTheMaximumDepthWithOneReportPerFrame) {
    qvClientStructure* itself = structure({probe(1)});
    // Calling itself gives unlimited nesting, so only the depth limit can end the walk. With a
    // maximum of 20 the probe is drawn 19 times.
    itself->add_last(new qvStructureCall(itself));
    CapturedOutput captured(std::cerr);
    for (int frame = 0; frame < 2; ++frame) {
        // Depth 0 holds the defaults, so the structures fill depths 1 to the maximum - 1.
        EXPECT_EQ(drawn(itself).size(), std::size_t(qvRenderer::max_stack_depth() - 1));
        const std::string text = captured.take();
        // One line break means one report, however many calls were skipped. The second frame has
        // to report again, so the note that a report was made can't outlive its frame.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    itself->remove_range(0, 1); // the network holds itself
}

TEST_F(Walk, HighlightsAndHidesPrimitivesByTheCurrentNameSet) {
    // Set 0 names what is highlighted, set 1 what is exempt from that, and set 2 what is hidden.
    renderer->name_set(0).add(5);
    renderer->name_set(2).add(7);
    const gsColour green(0.0, 1.0, 0.0);
    // Probe 1 is drawn under {5} and highlighted, probe 2 under {5, 7} and hidden. Probe 3 has {5,
    // 9}, where 9 cancels the highlight, and probe 4 has {9}, which doesn't ask for one.
    qvClientStructure* root =
        structure({new qvLineColour(green), new qvAddToNameSet(5), probe(1), new qvAddToNameSet(7),
                   probe(2), new qvRemoveFromNameSet(qvNameSet(7)), new qvAddToNameSet(9), probe(3),
                   new qvRemoveFromNameSet(qvNameSet(5)), probe(4)});
    renderer->name_set(1).add(9); // excluded from highlighting
    ASSERT_EQ(drawn(root), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(record[0].line_colour.equal(renderer->highlight_colour(), 1e-12));
    EXPECT_EQ(record[0].line_style, qvSHORT_DASH_LINE);
    // These are positions in the record, not ids: probe 2 left no snapshot, so 1 and 2 stand for
    // probes 3 and 4.
    for (const int plain : {1, 2}) {
        EXPECT_TRUE(record[plain].line_colour.equal(green, 1e-12)) << plain;
        EXPECT_EQ(record[plain].line_style, qvSOLID_LINE) << plain;
    }
}

/// What the driver held for a primitive's own colour, and for lines their style, as it drew it.
class ColourAtDrawDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    // The value is taken at the moment of drawing, because the renderer may put another colour
    // into the driver straight afterwards. Nothing is passed on to the base class.
    void draw_line(const qvLine&) override { seen.push_back({the_line_colour, the_line_style}); }
    void text2d(const qvText2D&) override { seen.push_back({the_text_colour, qvSOLID_LINE}); }
    void markers3d(const qvMarkers&) override { seen.push_back({the_m_colour, qvSOLID_LINE}); }

    std::vector<std::pair<gsColour, qvLineStyleType>> seen;
};

TEST_F(Walk, HighlightsTheFirstPrimitiveOfAFrameOfEachKindAndThenRestoresItsColour) {
    // This takes the place of the StateDriver, so no probe may be drawn in this test: the callback
    // casts the current driver to that type.
    auto& seeing = static_cast<ColourAtDrawDriver&>(use(new ColourAtDrawDriver(window)));
    renderer->name_set(0).add(5);
    const gsColour highlight = renderer->highlight_colour();
    // The structures below set no colour, so the primitives use the default, which is entry 1 of
    // the table.
    const gsColour in_force = renderer->colour_table().query(1);
    const struct {
        // A function and not an element, since each frame needs two separate primitives of the
        // same kind.
        std::function<qvGraphicalElement*()> make;
        qvLineStyleType highlight_style;
    } kinds[] = {
        {[] {
             return new qvLine({0, 0, 0}, {1, 1, 0});
         },
         qvSHORT_DASH_LINE},
        {[] {
             return new qvText2D({0, 0}, "text");
         },
         qvSOLID_LINE},
        {[] { return new qvMarkers(giPoint3(0, 0, 0)); }, qvSOLID_LINE},
    };
    for (const auto& [make, highlight_style] : kinds) {
        seeing.seen.clear();
        // Nothing of the primitive's groups has reached the driver yet in this frame.
        renderer->render_network(structure(
            {new qvAddToNameSet(5), make(), new qvRemoveFromNameSet(qvNameSet(5)), make()}));
        ASSERT_EQ(seeing.seen.size(), 2u);
        // The first primitive carries name 5 and must already be highlighted when it is drawn. The
        // second comes after the name is removed, so the driver must have been given the ordinary
        // colour and style again.
        const auto& [first_colour, first_style] = seeing.seen[0];
        const auto& [second_colour, second_style] = seeing.seen[1];
        EXPECT_TRUE(first_colour.equal(highlight, 1e-12)) << first_colour;
        EXPECT_EQ(first_style, highlight_style);
        EXPECT_TRUE(second_colour.equal(in_force, 1e-12)) << second_colour;
        EXPECT_EQ(second_style, qvSOLID_LINE);
    }
}

TEST_F(Walk, NameSetsOfACalledStructureEndWithIt) {
    renderer->name_set(0).add(5);
    // The name is added here and not removed, so only leaving the structure can end it before
    // probe 2 is drawn.
    qvClientStructure* inner = structure({new qvAddToNameSet(5), probe(1)});
    qvClientStructure* root = structure({new qvStructureCall(inner), probe(2)});
    ASSERT_EQ(drawn(root), (std::vector<int>{1, 2}));
    EXPECT_TRUE(record[0].line_colour.equal(renderer->highlight_colour(), 1e-12));
    EXPECT_FALSE(record[1].line_colour.equal(renderer->highlight_colour(), 1e-12));
}

TEST_F(Walk, RendersElementRangesWithTheirClampingReports) {
    qvClientStructure* ten = structure({});
    for (int id = 0; id < 10; ++id)
        ten->add_last(probe(id));
    const std::vector<int> none;
    struct Case {
        int start, end, error;
        std::vector<int> expected;
    };
    // Start counts from the first element and end from the last, index 9. An end of -3 gives 9 - 3
    // = 6, so 2 to 6 are drawn. An end of 5 would lie beyond 9 and is clamped to it. A start of -1
    // becomes 0, with the end at 9 - 8 = 1. For start 3 that same end lies before the start, and
    // nothing is drawn.
    const Case cases[] = {
        {2, 5, qvERR_RENDER_OFFSET_AFTER_END, {2, 3, 4, 5, 6, 7, 8, 9}},
        {2, -3, 0, {2, 3, 4, 5, 6}},
        {-1, -8, qvERR_RENDER_OFFSET_BEFORE_BEGINNING, {0, 1}},
        {3, -8, qvERR_RENDER_START_AFTER_END, none},
    };
    for (const Case& c : cases) {
        int err = 0;
        record.clear();
        renderer->begin();
        renderer->render_elements(ten, c.start, c.end, &err);
        renderer->end();
        EXPECT_EQ(err, c.error) << c.start << " " << c.end;
        EXPECT_EQ(ids(record), c.expected) << c.start << " " << c.end;
    }
    // The frame is closed by now, so the call is refused with an error code whatever its range.
    int err = 0;
    renderer->render_elements(ten, qvBEGINNING, 0, qvEND, 0, &err);
    EXPECT_EQ(err, qvERR_RENDER_ELEMENTS_NOT_BEGUN);
}

TEST_F(Walk, AnEmptyRangeReportsItsClampingDrawsNothingAndLeavesTheLevel) {
    renderer->begin();
    // With no elements the last index is -1: start 0 lies beyond it and the end works out as
    // negative, and each clamping step gives its own report. The null error pointer is allowed;
    // the codes then go through the usual error handling.
    renderer->render_elements(structure({}), 0, 0, nullptr);
    EXPECT_EQ(errors.take(),
              (std::vector<int>{qvERR_RENDER_START_TOO_LARGE, qvERR_RENDER_END_NEGATIVE,
                                qvERR_RENDER_END_TOO_LARGE}));
    // Depth 1 is what an open frame has by itself, so a level entered for the range must have been
    // left again, even though nothing was drawn.
    EXPECT_EQ(qvRendererUtestAcc::get_stack(*renderer).depth(), 1);
    renderer->end();
    EXPECT_TRUE(record.empty());
}

// A structure may hold null entries. The walk must step over them without ending early, which is
// why a second probe follows the null.
TEST_F(Walk, PassesOverNullElements) {
    qvClientStructure* root = structure({probe(1)});
    root->add_last(static_cast<qvGraphicalElement*>(nullptr));
    root->add_last(probe(2));
    EXPECT_EQ(drawn(root), (std::vector<int>{1, 2}));
}

TEST_F(Walk, StructureCallsApplyTheVisibilityFilter) {
    qvClientStructure* called = structure({probe(1)});
    // Here ours is the renderer's mask and theirs that of the called structure. The calling
    // structure holds nothing but the call, so an empty record means that the call was skipped.
    const auto drawn_with = [&](qvVisFilterOp op, unsigned ours, unsigned theirs) {
        called->vis_mask(theirs);
        renderer->vis_filter(op, ours);
        return !drawn(structure({new qvStructureCall(called)})).empty();
    };
    struct Case {
        int op;
        unsigned ours, theirs;
        bool drawn;
    };
    // For op 2, masks 1 and 2 share no bit and the call is skipped, while 3 and 2 share one and it
    // is drawn; op 4 gives the opposite answers for the same masks. Likewise op 3 draws for equal
    // masks and op 5 for different ones.
    for (const Case& c : std::initializer_list<Case>{{0, 0, 0, true},
                                                     {1, 0, 0, false},
                                                     {1, 0, 2, true},
                                                     {2, 1, 2, false},
                                                     {2, 3, 2, true},
                                                     {3, 0, 0, true},
                                                     {3, 1, 0, false},
                                                     {4, 1, 2, true},
                                                     {4, 3, 2, false},
                                                     {5, 3, 3, false},
                                                     {5, 1, 3, true},
                                                     {6, 0, 0, true},
                                                     {7, 0, 0, false}})
        EXPECT_EQ(drawn_with(qvVisFilterOp(c.op), c.ours, c.theirs), c.drawn)
            << c.op << " " << c.ours << " " << c.theirs;
    // The filter is set with 4, and the last case left the structure with mask 0. Neither is 5, so
    // the callback answers 0 and the call is skipped.
    renderer->vis_filter(qvVIS_FILTER_CALLBACK, 4,
                         [](qvStructure*, unsigned mask) { return int(mask == 5); });
    EXPECT_TRUE(drawn(structure({new qvStructureCall(called)})).empty());
}

TEST_F(Walk, RestoresAnImmediateAttributeWhenItsLevelEndsAndADeferredOneWhenNeeded) {
    renderer->set_camera(new qvCamera(1, 0), 1);
    const gsColour blue(0.0, 0.0, 1.0);
    qvClientStructure* inner = structure({new qvCameraIndex(1), new qvLineColour(blue)});
    // Opening the frame by hand keeps it open after the structure ends, so the state between two
    // primitives can be examined.
    renderer->begin();
    renderer->execute_structure(inner);
    // The camera comes back as the level is left; the colour waits for a primitive.
    EXPECT_EQ(renderer->camera_index(), 0);
    // The inner structure has no primitive, yet its colour has reached the driver: only the way
    // back to the old value is put off.
    EXPECT_TRUE(driver.line_colour().equal(blue, 1e-12));
    const qvPipeContextStack& stack = qvRendererUtestAcc::get_stack(*renderer);
    // The stack remembers that the line colour has still to be restored. The probe drawn next asks
    // for the line group and so brings the old colour back.
    EXPECT_TRUE(stack.pending(qvLINE_ATTRIBUTE).contains(qvLINE_COLOUR));
    renderer->draw(probe(1));
    EXPECT_FALSE(driver.line_colour().equal(blue, 1e-12));
    renderer->end();
}

TEST_F(Walk, InstallsOnlyTheGroupsThatAPrimitiveNeeds) {
    renderer->begin();
    const qvPipeContextStack& stack = qvRendererUtestAcc::get_stack(*renderer);
    // Just after begin() each of these groups has attributes waiting, which gives the later checks
    // for an emptied group their meaning.
    for (const auto group : {qvLINE_ATTRIBUTE, qvTEXT_ATTRIBUTE, qvMARKER_ATTRIBUTE,
                             qvSHADING_ATTRIBUTE, qvSURF_ATTRIBUTE})
        EXPECT_GT(stack.pending(group).size(), 0) << group;
    // A marker primitive with no points still installs its group. An empty text, further down,
    // doesn't, so the two kinds can't be treated alike.
    const qvPolymark3 markers(0);
    renderer->draw(markers);
    EXPECT_EQ(stack.pending(qvMARKER_ATTRIBUTE).size(), 0);
    EXPECT_GT(stack.pending(qvLINE_ATTRIBUTE).size(), 0);
    const qvPolyline3 lines(0);
    renderer->draw(lines);
    EXPECT_EQ(stack.pending(qvLINE_ATTRIBUTE).size(), 0);
    // An empty text installs nothing.
    const qvText2D empty({0, 0}, "");
    renderer->draw(empty);
    EXPECT_GT(stack.pending(qvTEXT_ATTRIBUTE).size(), 0);
    renderer->end();
}

TEST_F(Walk, KeepsAnImmediatelyDrawnAttributeWhileItsLevelIsOpen) {
    renderer->begin();
    // The attribute is a temporary that ends with this statement, so the lookup that follows can't
    // depend on that object still being there.
    renderer->draw(qvLineWidth(3.0));
    const auto* width = static_cast<const qvLineWidth*>(
        qvRendererUtestAcc::get_from_stack(*renderer, qvLINE_WIDTH));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->line_width(), 3.0);
    renderer->end();
}

TEST_F(Walk, TextureAttributesOfEveryUnitKeepTheirOwnType) {
    renderer->begin();
    renderer->draw(qvTextureFlag(1, 3));
    // Each texture unit has an element type of its own, the base type plus the unit number. If the
    // units shared one type, setting unit 3 would replace the flag of another unit on the stack.
    const qvGraphicalAttribute* unit3 =
        qvRendererUtestAcc::get_from_stack(*renderer, qvGraphicalElementType(qvTEXTURE_FLAG + 3));
    ASSERT_NE(unit3, nullptr);
    EXPECT_EQ(static_cast<const qvTextureFlag*>(unit3)->texture_unit(), 3);
    EXPECT_EQ(static_cast<const qvTextureFlag*>(unit3)->value(), 1);
    renderer->end();
}

/// Draws only every other primitive of each structure, and counts the structures it walks.
class EveryOther : public gsRenderAction {
public:
    explicit EveryOther(int once) : is_single_shot(once) {}
    // Tells the renderer whether to drop the action after one rendering or to keep it until it is
    // replaced.
    int single_shot() const override { return is_single_shot; }
    void render_structure(qvRenderer& renderer, qvStructure& structure) override {
        ++walked;
        // Opens a level by hand, since the action takes over the walk. It needs the matching
        // pop_stack(), or attributes set in this structure would leak into its caller.
        renderer.push_stack();
        const auto& client = static_cast<const qvClientStructure&>(structure);
        int primitives = 0;
        for (int index = 0; index < client.nelements(); ++index) {
            const qvGraphicalElement& element = *client.element(index);
            // The counter moves only for primitives, because the first condition ends the test for
            // other elements. Attributes and calls are therefore all drawn, and of the primitives
            // those numbered 0, 2, 4 and so on. Drawing a call leads back here for the called
            // structure.
            if (!element.isa(qvPRIMITIVE) || primitives++ % 2 == 0)
                element.draw(&renderer);
        }
        renderer.pop_stack();
    }
    int walked = 0;

private:
    int is_single_shot;
};

TEST_F(Walk, AnInstalledActionWalksTheRootAndWhatItCalls) {
    qvClientStructure* inner = structure({probe(4), probe(5), probe(6)});
    // In the root the primitives 1, 2, 3 are numbered 0, 1, 2, so 2 is left out, and in the inner
    // structure 5 is. The inner walk has its own counter and doesn't disturb that of the root.
    qvClientStructure* root = structure({probe(1), probe(2), new qvStructureCall(inner), probe(3)});
    for (const int once : {1, 0}) {
        EveryOther action(once);
        renderer->render_action(&action);
        EXPECT_EQ(drawn(root), (std::vector<int>{1, 4, 6, 3})) << once;
        // Both the root and the structure it calls go through the action, even when it is meant
        // for a single rendering.
        EXPECT_EQ(action.walked, 2);
        EXPECT_EQ(renderer->render_action(), once ? nullptr : &action);
        // The single-shot action has removed itself, so this frame draws all primitives; the other
        // one is still installed and goes on leaving some out.
        EXPECT_EQ(drawn(root),
                  once ? (std::vector<int>{1, 2, 4, 5, 6, 3}) : (std::vector<int>{1, 4, 6, 3}));
        // The action is local to the loop body, so the renderer must let go of its address before
        // the action is destroyed.
        renderer->render_action(nullptr);
    }
}

} // namespace
