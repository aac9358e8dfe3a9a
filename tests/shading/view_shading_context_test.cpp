/*
 * Draws small frames through a qvView and checks what its shading context hands to the renderer
 * and driver, and what it leaves behind afterwards. The fixture's driver records settings as a
 * frame begins, since they are put back by the time the redraw returns. Several tests follow the
 * context through redraws, erases, bare begin and end pairs and callbacks that open frames inside
 * those, reading its state and remembered view along the way. Others cover copying, where lights
 * and environment are shared but axes are duplicated, and printing.
 */
#include "render/recording_driver.h"
#include "support/printed.h"

#include <qvs/element/line.h>
#include <qvs/render/view.h>
#include <qvs/render/view_render_network_action.h>
#include <qvs/shading/view_shading_context.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <gmock/gmock.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

/// Writes down the shading settings that reach it while a frame is under way.
class ShadingDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;

    // The settings are read before the base class runs, and a later frame overwrites them, so a
    // test sees the values of the latest begin. Reading the renderer after a redraw would not do,
    // because the overrides are gone by then.
    void begin() override {
        hlhsr_at_begin = hlhsr_mode();
        depth_cueing_at_begin = enabled_depth_cueing();
        antialias_at_begin = antialias_lines();
        RecordingDriver::begin();
    }
    void shading_method(qvShadingMethodType method) override {
        // Unlike the values taken at begin, this list and the light count below grow over the life
        // of the driver, so a test has to account for all its redraws so far.
        methods.push_back(method);
        RecordingDriver::shading_method(method);
    }
    void light_state(const qvLightState& state) override {
        ++light_states;
        RecordingDriver::light_state(state);
    }

    qvHLHSRMode hlhsr_at_begin = qvHL_HSR_OFF;
    int depth_cueing_at_begin = 0;
    int antialias_at_begin = 0;
    std::vector<qvShadingMethodType> methods;
    int light_states = 0;
};

class ViewShadingContext : public RendererTest {
protected:
    ViewShadingContext() { renderer->size(64, 48); }

    qvViewShadingContext& context() { return *view->shading_context(); }
    void redraw() { view->render_network(root.get()); }

    // Declaration order matters: the driver is put in use before the view is constructed on the
    // same renderer. The cast relies on use returning the driver it was passed.
    ShadingDriver& driver = static_cast<ShadingDriver&>(use(new ShadingDriver(window)));
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
    qvHandle<qvStructure> root{structure({new qvLine(giPoint3(0, 0, 0), giPoint3(1, 1, 0))})};
};

TEST_F(ViewShadingContext, LightsANewViewWithTheDefaultSetAndItsFirstFourLights) {
    ASSERT_NE(view->shading_context(), nullptr);
    EXPECT_EQ(view->light_set().nelements(), 8);
    EXPECT_EQ(view->light_set()[0]->type(), qvAMBIENT_LIGHT);
    EXPECT_EQ(view->light_set()[1]->type(), qvOBSERVER_LIGHT);
    // The state holds indices into the light set: 0 to 3 on and 4 to 7 off account for all eight
    // entries once each.
    EXPECT_THAT(std::vector<int>(view->light_state().lights_on().begin(),
                                 view->light_state().lights_on().end()),
                testing::ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(std::vector<int>(view->light_state().lights_off().begin(),
                                 view->light_state().lights_off().end()),
                testing::ElementsAre(4, 5, 6, 7));
    EXPECT_EQ(context().shading_method(), qvGOURAUD_SHADING);
    EXPECT_EQ(context().reflection_model(), qvREFLECTION_NONE);

    redraw();
    // The view's own set is the renderer's set 0, and the driver shades with it.
    EXPECT_EQ(renderer->lightset(0), &context().light_set());
    EXPECT_EQ(driver.shading_context().light_set()[1], view->light_set()[1]);
    EXPECT_EQ(driver.shading_context().light_state().number_on(), 4);
    EXPECT_EQ(driver.light_states, 1);
    EXPECT_TRUE(driver.methods.empty()) << "no override is set";
}

// Passing a set by reference copies its entries over the first ones of the set already held, while
// passing a pointer makes the view hold that very set. With three new lights, entry 2 is replaced,
// entry 3 stays and the size remains 8.
TEST_F(ViewShadingContext, ReplacesOnlyTheEntriesOfASetItCopiesButHoldsOneItIsGiven) {
    qvHandle<qvLightSet> three(new qvLightSet);
    for (int i = 0; i < 3; ++i)
        three->add(new qvAmbientLight(gsColour(0.1 * i, 0, 0)));
    view->light_set(*three);
    EXPECT_EQ(view->light_set().nelements(), 8);
    EXPECT_EQ(view->light_set()[2], (*three)[2]);
    EXPECT_EQ(view->light_set()[3]->type(), qvOBSERVER_LIGHT) << "the default entry stays";

    view->light_set(three.get());
    EXPECT_EQ(&view->light_set(), three.get());
    // A null pointer leaves the held set in place, so light_set() still has a set to refer to.
    view->light_set(nullptr);
    EXPECT_EQ(&view->light_set(), three.get());
}

TEST_F(ViewShadingContext, InstallsItsOverridesForARedrawAndPutsTheRendererBackAfter) {
    renderer->set_hlhsr_mode(qvHL_HSR_OFF);
    redraw();
    EXPECT_EQ(driver.hlhsr_at_begin, qvHL_HSR_OFF) << "nothing is overridden unless set";

    context().set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    // The control says how cueing is done; whether it is done is the separate flag set further
    // down, which is why the driver still sees 0 after this redraw.
    context().depth_cueing(qvDepthCueControl(qvDEPTH_CUE_EXP, gsColour(1, 1, 1), 2.0));
    redraw();
    EXPECT_EQ(driver.hlhsr_at_begin, qvHL_HSR_ZBUFFER);
    EXPECT_EQ(driver.depth_cueing_at_begin, 0) << "the control alone changes nothing";
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_OFF);

    context().enable_depth_cueing(1);
    context().antialias_lines(1);
    context().shading_method(qvPHONG_SHADING);
    redraw();
    EXPECT_EQ(driver.depth_cueing_at_begin, 1);
    EXPECT_EQ(driver.antialias_at_begin, 1);
    EXPECT_EQ(renderer->enabled_depth_cueing(), 0);
    // The context asked for qvDEPTH_CUE_EXP, so finding the linear type here shows that the
    // control does not stay on the renderer any more than the flag does.
    EXPECT_EQ(renderer->depth_cueing().type(), qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE);
    EXPECT_EQ(renderer->antialias_lines(), 0);
    // The list covers all three redraws. The first two had no shading method set and added
    // nothing, so the single entry comes from the third.
    EXPECT_EQ(driver.methods, std::vector<qvShadingMethodType>{qvPHONG_SHADING});

    // During an erase the mode is the override, and the renderer's own again afterwards.
    view->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_OFF);
}

TEST_F(ViewShadingContext, RemembersTheViewThroughARedrawThatErasesAndForgetsItAfter) {
    struct Step {
        const char* name;
        int state;
        bool remembered;
    };
    std::vector<Step> seen;
    qvViewShadingContext& c = context();
    const auto note = [&](const char* name) {
        seen.push_back({name, c.state(), c.view() != nullptr});
    };

    /// A redraw that erases the view before and after drawing it.
    class ErasingAction : public qvViewRenderNetworkAction {
    public:
        explicit ErasingAction(std::function<void(const char*)> note) : the_note(std::move(note)) {}
        // The action has to ask for the drawing itself through render_network_normal, which runs
        // the frame's begin and end. The erase before it therefore falls inside the pass but
        // outside that frame.
        void render_network(qvView& view, qvStructure& structure) override {
            the_note("in the pass");
            view.erase(qvERASE_ZBUFFER);
            the_note("after an erase");
            view.render_network_normal(structure);
            the_note("after begin and end");
        }
        std::function<void(const char*)> the_note;
    };
    qvHandle<ErasingAction> action(new ErasingAction(note));
    view->render_network_action(action.get());
    redraw();
    note("after the pass");
    // An erase ends in the default state, even within the pass, so that the begin after it saves
    // no pass for its end to restore; the view stays to the end of the pass all the same.
    const std::vector<std::pair<int, bool>> expected = {
        {5, true}, {0, true}, {0, true}, {0, false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].state, expected[i].first) << seen[i].name;
        EXPECT_EQ(seen[i].remembered, expected[i].second) << seen[i].name;
    }

    // With no pass around the frame, end itself forgets the view. Within the pass above, the note
    // after begin and end still found it.
    view->begin();
    EXPECT_EQ(c.state(), qvVIEW_SHADING_CONTEXT_BEGUN);
    EXPECT_EQ(c.view(), view.get());
    view->end();
    EXPECT_EQ(c.state(), qvVIEW_SHADING_CONTEXT_DEFAULT);
    EXPECT_EQ(c.view(), nullptr);
}

/// A background callback that redraws the view it is given in a frame of its own.
void begin_and_end(qvView* view, void* calls) {
    // The pointer is the one registered with the callback, here the address of a test's int, which
    // has to live as long as an erase can run the callback.
    ++*static_cast<int*>(calls);
    view->begin();
    view->end();
}

// The erase installs the override, then the callback opens a frame inside it. Were the nested
// begin to save the renderer's mode afresh, it would take qvHL_HSR_ZBUFFER for the renderer's own,
// and the restore could leave that behind instead of qvHL_HSR_OFF.
TEST_F(ViewShadingContext, LetsABackgroundCallbackBeginAndEndTheViewItErases) {
    renderer->set_hlhsr_mode(qvHL_HSR_OFF);
    context().set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    int calls = 0;
    context().complex_background().register_callback(begin_and_end, &calls);
    view->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(driver.hlhsr_at_begin, qvHL_HSR_ZBUFFER) << "the callback draws with the override";
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_OFF) << "the mode from before the erase";
    EXPECT_EQ(context().state(), qvVIEW_SHADING_CONTEXT_DEFAULT);
    EXPECT_EQ(context().view(), nullptr);

    // Within a redraw the view is kept to the end of it, callback or not.
    struct Erasing : qvViewRenderNetworkAction {
        void render_network(qvView& view, qvStructure&) override {
            // The callback registered above runs its begin and end inside this erase, and that end
            // must not forget the view while the pass lasts. The answer is stored on the next line
            // because the context has dropped the view by the time redraw returns.
            view.erase(qvERASE_ZBUFFER);
            kept = view.shading_context()->view() == &view;
        }
        bool kept = false;
    };
    qvHandle<Erasing> action(new Erasing);
    view->render_network_action(action.get());
    redraw();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(action->kept);
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_OFF);
}

TEST_F(ViewShadingContext, StartsItsBackgroundFromTheClassDefaults) {
    EXPECT_EQ(context().graduated_background(), 0);
    EXPECT_TRUE(context().top_colour().equal(gsColour(0, 0, 0), 1e-12));
    EXPECT_TRUE(context().bottom_colour().equal(gsColour(0.2, 0.4, 0.8), 1e-12));
    // These defaults are static and shared by the whole process, so they reach backgrounds
    // constructed from here on, and the last two lines have to put back 0 and black for later
    // tests. The checks in between are EXPECTs, which do not return early and so cannot skip that.
    qvComplexBackground::default_graduated_background(1);
    qvComplexBackground::default_top_colour(gsColour(1, 0, 0));
    const qvComplexBackground changed;
    EXPECT_EQ(changed.graduated_background(), 1);
    EXPECT_TRUE(changed.top_colour().equal(gsColour(1, 0, 0), 1e-12));
    qvComplexBackground copy(utCOPY, changed);
    copy.initialise();
    EXPECT_TRUE(copy.top_colour().equal(gsColour(1, 0, 0), 1e-12));
    qvComplexBackground::default_graduated_background(0);
    qvComplexBackground::default_top_colour(gsColour(0, 0, 0));
}

TEST_F(ViewShadingContext, AppliesItsEnvironmentFromEachBeginToTheEnd) {
    qvHandle<qvVellImage> image(new qvVellImage("sky", 4, 2));
    qvHandle<qvViewEnv> environment(new qvViewEnv(qvViewEnvType(0), image.get(), 3));
    context().view_env(environment.get());
    // Two rounds show that the next begin can apply the environment again after end has removed
    // it. The counter hides the fixture's redraw() inside the loop; the frame is opened by hand
    // because the flag has to be read between begin and end.
    for (int redraw = 0; redraw < 2; ++redraw) {
        view->begin();
        const qvTextureFlag* flag = renderer->environment_texture_flag();
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->texture_unit(), 3);
        EXPECT_EQ(flag->value(), 1);
        // The map's texture reached the driver, on its unit.
        EXPECT_EQ(driver.shading_context().texture(3).texture_unit(), 3);
        view->end();
        EXPECT_EQ(renderer->environment_texture_flag(), nullptr) << redraw;
    }
    qvHandle<qvViewShadingContext> copy(new qvViewShadingContext(utCOPY, context()));
    EXPECT_EQ(copy->view_env(), environment.get()) << "shared, not copied";
}

/// Axes that count their drawings and draw in a frame of the view's own.
class CountedAxes : public qvAxes {
public:
    // The counter belongs to the test and is shared by pointer, so drawings by a copy made through
    // copy() add to the same total.
    explicit CountedAxes(int* draws) : the_draws(draws) {}
    void draw_axes(qvDrawable* drawable, qvView* view, const giXform3&) override {
        ++*the_draws;
        EXPECT_EQ(drawable, static_cast<qvDrawable*>(view));
        view->begin();
        view->end();
    }
    qvAxes* copy() const override {
        auto* made = new CountedAxes(the_draws);
        // New axes start off, so without this line the context's copy would not draw and the count
        // would stay at 0.
        made->on(on());
        return made;
    }
    void set_colour(const gsColour& colour) override { the_colour = colour; }
    const gsColour& colour() const override { return the_colour; }

private:
    int* the_draws;
    gsColour the_colour;
};

TEST_F(ViewShadingContext, DrawsItsAxesAfterANetworkRenderWhileTheyAreOn) {
    int draws = 0;
    CountedAxes axes(&draws);
    context().axes(axes);
    redraw();
    EXPECT_EQ(draws, 0) << "off";
    // This changes the test's own axes only. The context took its copy while they were off, so
    // they have to be handed over again before anything is drawn.
    axes.on(1);
    redraw();
    EXPECT_EQ(draws, 0) << "the context holds a copy";
    context().axes(axes);
    // The redraw brings one light state for its own begin. The axes open a second frame, so a
    // total of calls_before + 2 would mean that the hooks ran there too.
    const int calls_before = driver.light_states;
    redraw();
    EXPECT_EQ(draws, 1);
    // The frame the axes draw in runs none of the hooks.
    EXPECT_EQ(driver.light_states, calls_before + 1);
    EXPECT_EQ(context().state(), qvVIEW_SHADING_CONTEXT_DEFAULT);
    EXPECT_EQ(context().view(), nullptr);
    qvHandle<qvViewShadingContext> copy(new qvViewShadingContext(utCOPY, context()));
    ASSERT_NE(copy->held_axes(), nullptr);
    EXPECT_NE(copy->held_axes(), context().held_axes());
    EXPECT_EQ(copy->held_axes()->on(), 1);
    EXPECT_THAT(printed(context()), HasSubstr("qvAxes {\n  state is on\n"));
}

TEST_F(ViewShadingContext, CopiesItsOverridesButNotItsState) {
    context().shading_method(qvFLAT_SHADING);
    context().back_face_flag(1);
    context().back_face_surf_colour(qvBackFaceSurfColour(gsColour(0, 1, 0)));
    context().antialias_lines(1);
    // The copy is made in the middle of a frame, while the source is in the begun state and
    // remembers the view, so a copy that took these over would show it below.
    view->begin();
    qvHandle<qvViewShadingContext> copy(new qvViewShadingContext(utCOPY, context()));
    view->end();
    EXPECT_EQ(copy->shading_method(), qvFLAT_SHADING);
    EXPECT_EQ(copy->back_face_flag(), 1);
    EXPECT_TRUE(copy->back_face_surf_colour().colour().equal(gsColour(0, 1, 0), 1e-12));
    EXPECT_EQ(copy->antialias_lines(), 1);
    EXPECT_EQ(copy->state(), qvVIEW_SHADING_CONTEXT_DEFAULT);
    EXPECT_EQ(copy->view(), nullptr);
    EXPECT_EQ(copy->light_set()[1], view->light_set()[1]) << "the lights are shared";
}

TEST_F(ViewShadingContext, PrintsTheHeldSetsWholeOnlyAboveDepthZero) {
    const auto print = [this](int depth) {
        std::ostringstream out;
        context().print(out, depth);
        return outer_lines(out.str());
    };
    // Builds the expected lines, with nested objects given by their opening line alone. What
    // varies with depth is the two light lines and whether the saved settings appear between the
    // background and the axes.
    const auto dump = [](const char* light_set, const char* light_state, bool saved) {
        std::vector<std::string> lines = {"qvViewShadingContext {",
                                          "qvVIEW_SHADING_CONTEXT_DEFAULT",
                                          light_set,
                                          light_state,
                                          "Hlhsr mode is qvHL_HSR_OFF",
                                          "Hlhsr mode set flag is 0",
                                          "Reflection model is qvReflectionModel {",
                                          "Reflection model set flag is 0",
                                          "Shading method is qvShadingMethod {",
                                          "Shading method set flag is 0",
                                          "Triangle block shading is qvTriangleBlockShading {",
                                          "Triangle block shading set flag is 0",
                                          "Back face flag is qvBackFaceFlag {",
                                          "Back face flag set flag is 0",
                                          "Back face surface colour is qvBackFaceSurfColour {",
                                          "Back face surface colour set flag is 0",
                                          "Back face reflection attributes is "
                                          "qvBackFaceReflectionAttributes {",
                                          "Back face reflection attributes set flag is 0",
                                          "Depth cue flag is 0",
                                          "Depth cue set flag is 0",
                                          "Antialias lines flag is 0",
                                          "Antialias lines set flag is 0",
                                          "Depth cue control state is qvDepthCueControl {",
                                          "qvComplexBackground {"};
        if (saved) {
            for (const char* line : {"Saved hlhsr mode is qvHL_HSR_OFF",
                                     "Saved depth cue flag is 0", "Saved antialias lines flag is 0",
                                     "Saved depth cue control state is qvDepthCueControl {"})
                lines.push_back(line);
        }
        lines.push_back("qvAxes {");
        lines.push_back("}");
        return lines;
    };
    // Depth 0 names the light set and state without opening them and leaves out the saved
    // settings; depth 1 gives both, and printed() matches depth 1.
    EXPECT_EQ(print(0), dump("Light set is @", "Light state is @", false));
    EXPECT_EQ(print(1),
              dump("Light set is @ = qvLightSet {", "Light state is @ = qvLightState {", true));
    EXPECT_EQ(outer_lines(printed(context())), print(1));
}

} // namespace
