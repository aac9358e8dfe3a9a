/*
 * Drives a view against a renderer whose driver writes down the calls that reach it, so that a
 * test can compare the order of frame, erase and border calls with a literal list. Errors are
 * checked in the same way, by draining them with `errors.take()` right after the call that should
 * report them. The recorded list keeps growing until a test clears it, so a check covers what has
 * happened since the last clear. The system's list of views, the instance counts and the global
 * redraw action are shared beyond a single view, and a test that sets the global action has to let
 * it go again.
 */
#include "element/structure_fixtures.h"
#include "render/recording_driver.h"
#include "support/printed.h"

#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/structure_store.h>
#include <qvs/render/view.h>
#include <qvs/render/view_controller.h>
#include <qvs/render/view_render_network_action.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A recording driver that also writes down the frame, the view border and what the renderer
/// holds for the view when the frame begins.
class ViewDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;

    // Samples the renderer at the moment the frame opens, because by the end of the view's frame
    // camera 0 and both hints are gone again and could no longer be checked.
    void begin() override {
        calls.push_back("begin");
        border_at_begin = renderer()->border_hint_set();
        clip_planes_at_begin = renderer()->clip_planes_hint_set();
        camera_at_begin = renderer()->camera(0);
        RecordingDriver::begin();
    }
    void end() override {
        calls.push_back("end");
        RecordingDriver::end();
    }
    void pre_view_begin(qvView* view) override {
        calls.push_back("pre view begin");
        RecordingDriver::pre_view_begin(view);
    }
    // Keeps the arguments of the latest call, and unlike the other overrides does not pass the
    // call on to the base driver.
    void draw_view_border(const giBox2& box, const gsColour& colour,
                          qvLineStyleType style) override {
        calls.push_back("border");
        border_box = box;
        border_colour = colour;
        border_style = style;
    }

    // The starting values mean "nothing set", so a test that finds something else here knows that
    // a frame was begun while the renderer held it. Each begin overwrites all three.
    int border_at_begin = 0;
    const qvClipPlanes* clip_planes_at_begin = nullptr;
    const qvCamera* camera_at_begin = nullptr;
    giBox2 border_box;
    gsColour border_colour;
    qvLineStyleType border_style = qvSOLID_LINE;
};

class View : public RendererTest {
protected:
    // Members are initialised before this body runs, so the view already exists when the renderer
    // gets its size and has to follow the change. The clear comes last, so that no call recorded
    // during set-up shows up in the lists that the tests compare.
    View() {
        renderer->size(640, 480);
        driver.calls.clear();
    }

    // The downcast holds because the object handed to `use` is the one made here. This member
    // stands before the view, so the view is made on a renderer that already has the recording
    // driver.
    ViewDriver& driver = static_cast<ViewDriver&>(use(new ViewDriver(window)));
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
};

/// Writes down what it hears, and the data that came with it.
struct Listener : coReceiver {
    static void changed(void* receiver, void* data) { heard(receiver, "changed", data); }
    static void deleted(void* receiver, void* data) {
        heard(receiver, "deleted", data);
        // The view is still whole, and still listed, while it announces its end.
        auto* listener = static_cast<Listener*>(static_cast<coReceiver*>(receiver));
        // Each announcement overwrites this answer, so after several the test sees that of the
        // last one.
        listener->listed_at_deletion = qvS::find_view(listener->view) >= 0;
    }
    // The callback's pointer is cast back to `coReceiver` before the step down to `Listener`. A
    // void pointer must return to the type it was made from, as a direct cast would go wrong if
    // the base did not sit at the start of the object.
    static void heard(void* receiver, const char* what, void* data) {
        static_cast<Listener*>(static_cast<coReceiver*>(receiver))
            ->heard_calls.push_back({what, data});
    }

    std::vector<std::pair<std::string, void*>> heard_calls;
    // A plain pointer, set by the test before the deletion. A handle here would hold the view and
    // keep it from being deleted at all.
    qvView* view = nullptr;
    bool listed_at_deletion = false;
};

TEST_F(View, ListsItselfFirstWithTheSystemWhileItLives) {
    EXPECT_EQ(qvS::number_views(), 1);
    EXPECT_EQ(qvS::find_view(view.get()), 0);
    // A new view goes to the front of the list: the second takes index 0 and moves the first to
    // index 1.
    qvHandle<qvView> second(new qvView(renderer.get(), nullptr));
    EXPECT_EQ(qvS::find_view(second.get()), 0);
    EXPECT_EQ(qvS::find_view(view.get()), 1);
    second = nullptr;
    view = nullptr;
    EXPECT_EQ(qvS::number_views(), 0);
}

TEST_F(View, FollowsTheWindowOfItsRenderer) {
    EXPECT_EQ(view->window_size(), renderer->size());
    EXPECT_EQ(view->renderer_width(), 640);
    EXPECT_EQ(view->renderer_height(), 480);
    // The scale of the unit viewport it was made on is kept.
    EXPECT_EQ(view->view_window(), giBox2(-639, -479, 639, 479));

    HeldWindow other_window;
    qvHandle<qvRenderer> other(new qvRenderer(other_window, qvTEST_DRIVER));
    other->size(200, 100);
    // Slot 2 is filled just so that the move to the other renderer has something to clear.
    renderer->set_camera(view.get(), 2);
    view->renderer(other.get());
    EXPECT_EQ(renderer->camera(2), nullptr) << "the old renderer lets the view go";
    EXPECT_EQ(view->renderer(), other.get());
    // The box holds the first and last pixel, so a size of 200 by 100 ends at 199 and 99.
    EXPECT_EQ(view->window_size(), giBox2(0, 0, 199, 99));
}

TEST_F(View, AnnouncesItsChangesAndItsDeletion) {
    Listener listener;
    listener.view = view.get();
    // Nobody has booked yet, so this edit must not be heard. The single entry counted below comes
    // from the edit after the booking.
    view->edited();
    listener.book_call(view.get(), QV_VIEW_CHANGED, Listener::changed);
    listener.book_call(view.get(), QV_VIEW_TO_BE_DELETED, Listener::deleted);
    view->edited();
    ASSERT_EQ(listener.heard_calls.size(), 1u);
    EXPECT_EQ(listener.heard_calls[0], std::make_pair(std::string("changed"), (void*)nullptr));

    // Keeps the address for comparison after the view has gone; it is not dereferenced. The
    // deletion is booked once but heard twice, first with null data and then with this address.
    qvView* gone = view.get();
    view = nullptr;
    EXPECT_EQ(listener.heard_calls,
              (std::vector<std::pair<std::string, void*>>{
                  {"changed", nullptr}, {"deleted", nullptr}, {"deleted", gone}}));
    EXPECT_TRUE(listener.listed_at_deletion);
}

TEST_F(View, IsCameraZeroWithItsHintsFromBeginToEnd) {
    // The first argument leaves drawing on erase off, and no border call appears in the frame's
    // list.
    const gsViewBorderHint border(0, gsColour(0.0, 1.0, 0.0), qvSHORT_DASH_LINE);
    view->border_hint(&border);
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    view->clip_planes_hint(planes.get());

    view->begin();
    EXPECT_EQ(view->begun(), 1);
    EXPECT_EQ(renderer->begun(), 1);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"pre view begin", "begin"}));
    EXPECT_EQ(driver.camera_at_begin, view.get());
    EXPECT_EQ(driver.border_at_begin, 1);
    EXPECT_EQ(driver.clip_planes_at_begin, planes.get());

    view->end();
    EXPECT_EQ(view->begun(), 0);
    EXPECT_EQ(renderer->begun(), 0);
    EXPECT_EQ(renderer->camera(0), nullptr);
    EXPECT_EQ(renderer->border_hint_set(), 0);
    EXPECT_EQ(renderer->clip_planes_hint_set(), nullptr);
    // The frame leaves no hold behind. The view is back to the fixture's handle alone, and the
    // planes are held by the local handle and by the view's hint, but no longer by the renderer.
    EXPECT_EQ(view->reference_count(), 1);
    EXPECT_EQ(planes->reference_count(), 2);
}

TEST_F(View, KeepsItsBegunFlagWhenTheRendererIsBegunAlready) {
    renderer->begin();
    // The begin reports an error and does not make the view camera 0, yet it still sets the view's
    // own flag. The flag therefore says that begin was called on the view, not that the view owns
    // the renderer's frame.
    view->begin();
    EXPECT_EQ(errors.take(), std::vector<int>{2570});
    EXPECT_EQ(view->begun(), 1);
    EXPECT_NE(renderer->camera(0), view.get());
    // An erase inside a frame is refused: it reports, and the driver's list at the end of the test
    // has no erase in it.
    view->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(errors.take(), std::vector<int>{2590});
    // The renderer's frame is closed first, so the view's end finds none open and reports that,
    // but it clears the view's flag all the same.
    renderer->end();
    view->end();
    EXPECT_EQ(errors.take(), std::vector<int>{2580});
    EXPECT_EQ(view->begun(), 0);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(View, ErasesItsViewportAndDrawsTheBorderOnlyWhenTheHintAsks) {
    view->view_dc({10, 20, 109, 69}, qvVIEW_AS_DC);
    view->background_colour(gsColour(0.0, 0.0, 1.0));
    gsViewBorderHint border(0, gsColour(1.0, 0.0, 0.0), qvDOTTED_LINE);
    view->border_hint(&border);

    // The hint is set but does not ask for a border on erase, so the driver hears the erase alone.
    // An explicit `draw_border` below draws it regardless. Both use the viewport's box, not the
    // whole window of 640 by 480.
    view->erase(qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(driver.calls, std::vector<std::string>{"erase"});
    EXPECT_EQ(driver.erased_box, giBox2(10, 20, 109, 69));
    EXPECT_EQ(driver.erased_colour.blue(), 1.0);

    view->draw_border();
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"erase", "border"}));
    EXPECT_EQ(driver.border_box, giBox2(10, 20, 109, 69));
    EXPECT_EQ(driver.border_colour.red(), 1.0);
    EXPECT_EQ(driver.border_style, qvDOTTED_LINE);

    border.draw_border_on_erase(1);
    view->border_hint(&border);
    driver.calls.clear();
    // The border must come after the erase, which covers the same box and would wipe it out. The
    // renderer is left without the hint afterwards.
    view->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"erase with z", "border"}));
    EXPECT_EQ(renderer->border_hint_set(), 0);
}

/// Counts its redraws and what it was given.
class CountingAction : public qvViewRenderNetworkAction {
public:
    // Draws nothing and opens no frame, which is why the driver's list stays empty when a redraw
    // goes to this action.
    void render_network(qvView& view, qvStructure& structure) override {
        ++redraws;
        last_view = &view;
        last_structure = &structure;
    }

    int redraws = 0;
    qvView* last_view = nullptr;
    qvStructure* last_structure = nullptr;
};

TEST_F(View, HandsTheRedrawToItsOwnActionOrElseTheGlobalOne) {
    const auto root = new_structure();
    view->root(root.get());
    // The global action is set first and gets the redraw while the view has none of its own. Once
    // the view has its own, that one wins and the global count stays at 1.
    qvHandle<CountingAction> own(new CountingAction), global(new CountingAction);
    EXPECT_EQ(view->current_render_network_action(), nullptr);
    qvView::global_render_network_action(global.get());
    EXPECT_EQ(view->current_render_network_action(), global.get());
    view->render_network();
    EXPECT_EQ(global->redraws, 1);
    EXPECT_EQ(global->last_structure, root.get());

    view->render_network_action(own.get());
    const auto other = new_structure();
    // A structure passed in is drawn in place of the root, so the action must see `other` here and
    // not `root`.
    view->render_network(other.get());
    EXPECT_EQ(own->redraws, 1);
    EXPECT_EQ(own->last_view, view.get());
    EXPECT_EQ(own->last_structure, other.get());
    EXPECT_EQ(global->redraws, 1);
    EXPECT_TRUE(driver.calls.empty()) << "an action draws for itself";
    // The global action belongs to the class and would outlive this test, and a later view would
    // then find it where the tests expect null.
    qvView::global_render_network_action(nullptr);
}

/// The device lines that reach a test driver.
void record_line(giPoint3& start, giPoint3& end, void* lines) {
    // The void pointer must be the address of exactly this vector type, as given to
    // `line_dc_function`. The points are copied, so the entries stay valid after the call.
    static_cast<std::vector<std::pair<giPoint3, giPoint3>>*>(lines)->push_back({start, end});
}

TEST_F(View, AControllerRedrawsItsViewOnEveryChange) {
    const auto root = new_structure();
    root->add(new qvLine({-100, -50, 0}, {200, 150, 0}));
    std::vector<std::pair<giPoint3, giPoint3>> lines;
    driver.line_dc_function(record_line, &lines);
    qvHandle<CountingAction> action(new CountingAction);
    view->render_network_action(action.get());
    qvHandle<qvViewController> controller(new qvViewController(view.get()));
    EXPECT_EQ(view->reference_count(), 2);
    EXPECT_TRUE(controller->bounding_box().empty());

    // Without a root the controller still erases, but begins no frame.
    view->edited();
    EXPECT_EQ(driver.calls, std::vector<std::string>{"erase with z"}) << "no root to draw";
    view->root(root.get());
    EXPECT_TRUE(controller->bounding_box().coincident(root->bounding_box(), 0));
    driver.calls.clear();
    view->edited();
    EXPECT_EQ(driver.calls,
              (std::vector<std::string>{"erase with z", "pre view begin", "begin", "end"}));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(action->redraws, 0) << "the redraw is the controller's own";

    // Another sender and reason too; without erasing.
    controller->erase(0);
    const qvHandle<qvView> other(new qvView(renderer.get(), nullptr));
    // The controller can listen to a view other than the one it was made for. `other` has no root,
    // and a view without one gets no frame, so the frame recorded below is that of the
    // controller's own view.
    controller->view_changedut_book_name(other.get(), QV_VIEW_CHANGED);
    driver.calls.clear();
    other->edited();
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"pre view begin", "begin", "end"}));

    // Letting the controller go must cancel both bookings, the one on its own view and the one
    // added for `other`; otherwise an edit would still call into a deleted object.
    controller = nullptr;
    driver.calls.clear();
    view->edited();
    other->edited();
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(View, DrawsItsRootInAFrameOfItsOwn) {
    const auto root = new_structure();
    const giPoint3 p(-100, -50, 0), q(200, 150, 0);
    root->add(new qvLine(p, q));
    view->root(root.get());
    std::vector<std::pair<giPoint3, giPoint3>> lines;
    driver.line_dc_function(record_line, &lines);
    view->render_network();
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"pre view begin", "begin", "end"}));
    EXPECT_EQ(view->begun(), 0);
    // Seen through the view's own camera.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].first.coincident(view->world2dc() * p, 1e-6)) << lines[0].first;
    EXPECT_TRUE(lines[0].second.coincident(view->world2dc() * q, 1e-6)) << lines[0].second;

    lines.clear();
    // `execute_structure` draws into a frame that the caller has opened, whereas `render_network`
    // above opens and closes its own.
    view->begin();
    view->execute_structure();
    view->end();
    EXPECT_EQ(lines.size(), 1u);
    driver.calls.clear();

    driver.calls.clear();
    EXPECT_EQ(view->render_network_tpt(*root), 0);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"pre view begin", "begin", "end"}))
        << "no transparent block was left out, so one pass";
    EXPECT_EQ(renderer->two_pass_transparency_mode(), qvTPT_MODE_OFF);
}

/// An action that, as it goes, puts back a setting of the renderer it was made for.
class RestoringAction : public CountingAction {
public:
    // Keeps plain pointers, so the action does not prolong the renderer's life. The flag has to
    // outlive the action, because the destructor writes to it.
    RestoringAction(qvRenderer* renderer, bool* renderer_alive)
        : the_renderer(renderer), the_renderer_alive(renderer_alive) {}
    // The renderer count stands in for a check on the pointer itself, which cannot tell whether
    // its target still exists. That is enough while the test has a single renderer: a count of 0
    // means the pointer dangles and must not be used.
    ~RestoringAction() override {
        *the_renderer_alive = qvRenderer::number_of_renderers() > 0;
        if (*the_renderer_alive)
            the_renderer->set_erase_stencil_buffer(0);
    }

private:
    qvRenderer* the_renderer;
    bool* the_renderer_alive;
};

TEST_F(View, LetsItsActionGoBeforeItsRenderer) {
    bool renderer_alive = false;
    // The view is the one holder of this action, so the action's destructor runs as part of the
    // view's deletion.
    view->render_network_action(new RestoringAction(renderer.get(), &renderer_alive));
    // The fixture's hold goes first, which leaves the view to keep the renderer alive. Deleting
    // the view then releases both, and the action must go first. The flag starts out false, so
    // true shows that the action's destructor ran while a renderer existed.
    renderer = nullptr;
    view = nullptr;
    EXPECT_TRUE(renderer_alive);
    EXPECT_EQ(qvRenderer::number_of_renderers(), 0);
}

TEST_F(View, TakesTheHintsItHoldsAlready) {
    const gsViewBorderHint border(1, gsColour(0.0, 1.0, 0.0), qvSHORT_DASH_LINE);
    view->border_hint(&border);
    // Hands the view the hint it already has. A setter that dropped the old hint before reading
    // the new one would read from a deleted object.
    view->border_hint(view->border_hint());
    ASSERT_NE(view->border_hint(), nullptr);
    EXPECT_EQ(view->border_hint()->border_line_style(), qvSHORT_DASH_LINE);
    EXPECT_EQ(view->border_hint()->border_drawn_on_erase(), 1);

    // The view holds the planes alone, with a count of 1. Releasing before taking the new hold
    // would bring the count to 0 and delete them in the middle of the call.
    view->clip_planes_hint(new qvClipPlanes);
    view->clip_planes_hint(view->clip_planes_hint());
    ASSERT_NE(view->clip_planes_hint(), nullptr);
    EXPECT_EQ(view->clip_planes_hint()->reference_count(), 1);
    renderer->set_clip_planes_hint(view->clip_planes_hint());
    renderer->set_clip_planes_hint(renderer->clip_planes_hint_set());
    // One hold is the view's and one the renderer's; setting the same planes again must not add a
    // third.
    EXPECT_EQ(view->clip_planes_hint()->reference_count(), 2);
}

// Camera slots do not keep a view alive. The fixture's handle is the last hold although two slots
// still point at the view, so its deletion has to clear both. The instance count shows that the
// view was really destroyed and not just taken out of the slots.
TEST_F(View, IsDeletedWhenTheLastHoldGoesThoughItIsStillCameraZero) {
    renderer->set_camera(view.get(), 0);
    renderer->set_camera(view.get(), 3);
    view = nullptr;
    EXPECT_EQ(renderer->camera(0), nullptr);
    EXPECT_EQ(renderer->camera(3), nullptr);
    EXPECT_EQ(qv_instance_counts[qv_counter_index("qvView")], 0);
}

/// What a view without a renderer answers to a call that needs one.
struct WithoutRenderer {
    const char* call;
    // Calls that return nothing are given a 0 through the comma operator, while the others pass on
    // their own answer, so one check for 0 fits the whole table.
    std::function<int(qvView&, qvStructure&)> run;
};

TEST_F(View, WithoutARendererReportsAndDoesNothing) {
    const auto root = new_structure();
    // The root is set so that a row's error comes from the lack of a renderer and not from the
    // lack of something to draw.
    view->root(root.get());
    view->renderer(nullptr);
    EXPECT_EQ(view->renderer(), nullptr);
    const WithoutRenderer cases[] = {
        {"begin", [](qvView& v, qvStructure&) { return v.begin(), 0; }},
        {"end", [](qvView& v, qvStructure&) { return v.end(), 0; }},
        {"erase", [](qvView& v, qvStructure&) { return v.erase(qvERASE_ZBUFFER), 0; }},
        {"draw_border", [](qvView& v, qvStructure&) { return v.draw_border(), 0; }},
        {"clear_zbuffer", [](qvView& v, qvStructure&) { return v.clear_zbuffer(), 0; }},
        {"render_network", [](qvView& v, qvStructure&) { return v.render_network(), 0; }},
        {"render_network without a root",
         [](qvView& v, qvStructure& s) {
             // The handle holds the root while the view lets it go. `s` is that same structure,
             // put back so that the rows after this one run with a root again.
             const qvHandle<qvStructure> root = v.root();
             v.root(nullptr);
             v.render_network();
             v.root(&s);
             return 0;
         }},
        {"render_network_normal",
         [](qvView& v, qvStructure& s) { return v.render_network_normal(s), 0; }},
        {"render_network_tpt", [](qvView& v, qvStructure& s) { return v.render_network_tpt(s); }},
        {"render_network_model_compare",
         [](qvView& v, qvStructure& s) { return v.render_network_model_compare(s, 2), 0; }},
        {"execute_structure", [](qvView& v, qvStructure&) { return v.execute_structure(), 0; }},
        {"draw", [](qvView& v, qvStructure&) { return v.draw(qvLine()), 0; }},
        {"draw a held element", [](qvView& v, qvStructure&) { return v.draw(new qvLine()), 0; }},
        {"renderer_width", [](qvView& v, qvStructure&) { return v.renderer_width(); }},
        {"renderer_height", [](qvView& v, qvStructure&) { return v.renderer_height(); }},
    };
    for (const WithoutRenderer& row : cases) {
        EXPECT_EQ(row.run(*view, *root), 0) << row.call;
        // Taking the errors empties them, so each row is held to exactly one report of its own.
        EXPECT_EQ(errors.take(), std::vector<int>{1330}) << row.call;
    }
    EXPECT_EQ(view->begun(), 0);
    EXPECT_TRUE(driver.calls.empty());

    // A copy of a view without a renderer has none either.
    qvHandle<qvView> copy(new qvView(utCOPY, *view));
    EXPECT_EQ(copy->renderer(), nullptr);
    // The copy points at the same root structure and does not clone it.
    EXPECT_EQ(copy->root(), root.get());
}

TEST_F(View, ComparesModelsOnlyOnTheOpenGLDriver) {
    const auto root = new_structure();
    // The test driver is not the OpenGL one, so the call is refused before a frame is begun or
    // anything reaches the driver.
    view->render_network_model_compare(*root, 3);
    EXPECT_EQ(errors.take(), std::vector<int>{1900});
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(view->begun(), 0);
}

/// The calls of a structure in a view's root, in order.
std::vector<const qvStructure*> called_from(const qvView& view) {
    // The view must have a root, since it is dereferenced unchecked. The casts also rely on a
    // client structure that holds nothing but structure calls, as `add_to_root` builds it.
    std::vector<const qvStructure*> called;
    for (const qvGraphicalElement* element :
         elements_of(static_cast<const qvClientStructure&>(*view.root())))
        called.push_back(static_cast<const qvStructureCall*>(element)->structure());
    return called;
}

TEST_F(View, BuildsItsRootOfStructureCalls) {
    qvHandle<qvStructureStore> store(new qvStructureStore(qvCLIENT, nullptr));
    qvHandle<qvView> stored(new qvView(renderer.get(), store.get()));
    const auto a = new_structure(), b = new_structure();
    // Starts at a value that stands for no result, so that a 0 afterwards proves the call wrote
    // it.
    int err = -1;
    stored->add_to_root(a.get(), &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(stored->root(), nullptr);
    stored->add_to_root(b.get(), &err);
    // Duplicates are allowed, and the calls keep the order in which they were added: a, b, a.
    stored->add_to_root(a.get(), &err);
    EXPECT_EQ(called_from(*stored), (std::vector<const qvStructure*>{a.get(), b.get(), a.get()}));

    // Takes out the first matching call and leaves later ones alone, so a, b, a becomes b, a. A
    // structure that is not called from the root gives an error and changes nothing.
    stored->remove_from_root(a.get(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(called_from(*stored), (std::vector<const qvStructure*>{b.get(), a.get()}));
    const auto stranger = new_structure();
    stored->remove_from_root(stranger.get(), &err);
    EXPECT_EQ(err, 390);
    EXPECT_EQ(called_from(*stored), (std::vector<const qvStructure*>{b.get(), a.get()}));

    // Reading a network is not provided, and keeps the root.
    std::istringstream in("qvStructure { }");
    EXPECT_EQ(stored->input_root(in), 0);
    EXPECT_NE(stored->root(), nullptr);
}

TEST_F(View, CannotBuildARootWithoutAStoreThatMakesOne) {
    const auto a = new_structure();
    int err = -1;
    // The fixture's view was made with a null store, so there is nothing to make the root with.
    view->add_to_root(a.get(), &err);
    EXPECT_EQ(err, 370);
    view->remove_from_root(a.get(), &err);
    EXPECT_EQ(err, 380);
    // With no place given for the error, it goes to the error report instead. The two calls above
    // passed `&err`, and their errors do not appear in the list taken here.
    view->remove_from_root(a.get());
    EXPECT_EQ(errors.take(), std::vector<int>{380});

    qvHandle<qvStructureStore> server(new qvStructureStore(qvSERVER, nullptr));
    EXPECT_EQ(errors.take(), std::vector<int>{140});
    qvHandle<qvView> served(new qvView(renderer.get(), server.get()));
    // The failed add reports twice, first 150 and then the same 370 as a view with no store, and
    // the view stays without a root.
    served->add_to_root(a.get());
    EXPECT_EQ(errors.take(), (std::vector<int>{150, 370}));
    EXPECT_EQ(served->root(), nullptr);

    std::ostringstream out;
    // A missing root is written as an empty structure, not as nothing.
    view->output_root(out);
    EXPECT_EQ(out.str(), "qvStructure { }\n");
}

TEST_F(View, FitsItsRootSoThatEveryCornerLandsInTheViewport) {
    // A line seen through a turn and a shift, so that the root's box is not the line's own.
    const auto part = new_structure();
    part->add(new qvLocalTransform(giXform3(giXformRotate, {giAngleRadians, 0.7}, giAxisZ) *
                                       giXform3(giXformTranslate, 5, -2, 1),
                                   qvXFORM_REPLACE));
    part->add(new qvLine({0, 0, 0}, {3, 1, 2}));
    const auto root = new_structure();
    root->add(new qvStructureCall(part.get()));
    view->root(root.get());
    const giBox3 box = root->bounding_box();
    ASSERT_FALSE(box.empty());

    // The viewport is wider than it is high and away from the window's origin, so a fit that
    // ignored its shape or its offset would put corners outside.
    view->view_dc({100, 50, 499, 349}, qvVIEW_AS_DC);
    for (const int perspective : {0, 1}) {
        for (const giVector3 normal : {giVector3(0, 0, 1), giVector3(1, -2, 0.5)}) {
            view->perspective(perspective);
            view->normal(normal);
            // The fit comes after the perspective and the normal are set, because where the
            // corners land depends on both; it is done anew for each of the four combinations.
            view->view_bounding_box(qvBOUNDING_VIEW_BOX);
            const giBox2 port = view->view_port_dc();
            // Scales with the viewport, here to about 0.0004 of a pixel, to allow for
            // floating-point error in the transforms.
            const double rounding = 1e-6 * port.width();
            giBox2 seen;
            // The corners are enough: the box is their convex hull, so in a parallel view whatever
            // lies inside it lands between them.
            for (int i = 0; i < 8; ++i) {
                const giPoint3 corner = box.corner(i);
                const giPoint3 dc = view->transform(corner, qvWORLD, qvDC);
                seen.merge(giPoint2(dc.x, dc.y));
                SCOPED_TRACE(testing::Message() << perspective << " " << normal << " " << corner);
                EXPECT_GE(dc.x, port.min.x - rounding);
                EXPECT_LE(dc.x, port.max.x + rounding);
                EXPECT_GE(dc.y, port.min.y - rounding);
                EXPECT_LE(dc.y, port.max.y + rounding);
            }
            // A parallel view fills the viewport across or down; a perspective one keeps room for
            // the near corners.
            if (perspective)
                continue;
            // One direction is enough, since the box as seen and the viewport seldom have the same
            // proportions: the tighter one fills and the other has room to spare.
            const bool across = seen.width() > 0.99 * port.width();
            const bool down = seen.height() > 0.99 * port.height();
            EXPECT_TRUE(across || down) << perspective << " " << normal << " " << seen;
        }
    }
}

TEST_F(View, PrintsItsCameraItsFieldsAndItsShadingContextBeforeWhatItHolds) {
    const auto root = new_structure();
    view->root(root.get());
    const auto print = [this](int depth) {
        std::ostringstream out;
        view->print(out, depth, 0);
        return outer_lines(out.str());
    };
    // The part common to both depths. At depth 0 the closing brace follows at once, while at depth
    // 1 the renderer, the root and the camera index are printed before it.
    const std::vector<std::string> own = {"qvView {",
                                          "qvCamera {",
                                          "Renderer is @",
                                          "Structure Store is 0",
                                          "Root structure is @",
                                          "Camera index is @",
                                          "Background colour is gsColour {",
                                          "User data is 0",
                                          "Refresh time is 0",
                                          "Begun flag is 0",
                                          "qvViewShadingContext {"};
    std::vector<std::string> shallow = own;
    shallow.push_back("}");
    EXPECT_EQ(print(0), shallow);

    std::vector<std::string> deep = own;
    for (const char* line :
         {"qvRenderer {", "Root structure has a bounding box of(empty)",
          "Root structure is @ = ", "qvClientStructure {", "qvCameraIndex {", "}"})
        deep.push_back(line);
    EXPECT_EQ(print(1), deep);
}

TEST(ViewLibrary, ClosingLetsTheGlobalActionGo) {
    const qvHandle<CountingAction> action(new CountingAction);
    // The second round is the real check: its new view would find the first round's action if
    // closing the library had left it in place.
    for (int round = 0; round < 2; ++round) {
        qvSopen();
        {
            // This scope ends the view and then the renderer and its window before the library is
            // closed.
            HeldWindow window;
            qvHandle<qvRenderer> renderer(new qvRenderer(window, qvTEST_DRIVER));
            qvHandle<qvView> view(new qvView(renderer.get(), nullptr));
            EXPECT_EQ(view->current_render_network_action(), nullptr) << round;
        }
        qvView::global_render_network_action(action.get());
        // One hold is the local handle and the other is the global setting, which closing must
        // release.
        EXPECT_EQ(action->reference_count(), 2);
        qvSclose();
        EXPECT_EQ(action->reference_count(), 1) << round;
    }
}

TEST(ClipPlanes, KeepTrackOfTheActivePlanes) {
    qvClipPlanes planes;
    EXPECT_EQ(planes.any_active(), 0);
    planes.state(2, 1);
    planes.state(5, 1);
    EXPECT_EQ(planes.number_active(), 2);
    // Plane 5 is still on, so switching one plane off must not clear the answer for the whole set.
    planes.state(2, 0);
    EXPECT_EQ(planes.any_active(), 1);
    planes.state(5, 0);
    EXPECT_EQ(planes.any_active(), 0);

    planes.state(1, 1);
    planes.plane(1, giPlane({0, 0, 1}, giVector3(0, 0, 1)));
    planes.set_transparency(0.2);
    // The copy takes over the states, the coefficients and the transparency, but its reference
    // count starts at 0, as no handle holds it yet.
    const qvClipPlanes copy(utCOPY, planes);
    EXPECT_EQ(copy.state(1), 1);
    EXPECT_EQ(copy.any_active(), 1);
    EXPECT_EQ(copy.plane(1).coefficients(), planes.plane(1).coefficients());
    EXPECT_EQ(copy.transparency(), 0.2);
    EXPECT_EQ(copy.zbuffer_edge(), 1);
    EXPECT_EQ(copy.reference_count(), 0);
}

} // namespace
