// The render actions, the display-list compiler and the view's network actions on real GL: what
// they draw is held against a plain redraw of the same network, or against a blend worked out by
// hand from pictures of the parts.

#include "driver/opengl/gl_shading_scene.h"
#include "support/errors.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/driver/opengl/program_store.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/window/displist.h>
#include <qvs/render/render_actions.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/render/view_render_network_actions.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// The window is made in the size that the scene's read-back uses, so a pixel's place in a picture
// can be worked out from these two numbers.
constexpr int width = GLShadingScene::width;
constexpr int height = GLShadingScene::height;
using Picture = std::vector<unsigned char>;

// Attributes act on what follows them, so the order of the list matters. The result comes back as
// a bare pointer, which the callers put straight into a handle or a structure call.
qvClientStructure* structure(std::initializer_list<qvGraphicalElement*> elements) {
    auto* made = new qvClientStructure;
    for (qvGraphicalElement* element : elements)
        made->add(element);
    return made;
}

// Joins the points in the order given. The width, colour and style are whatever is in force when
// it is drawn.
qvPolyline* polyline(std::initializer_list<giPoint3> points) {
    auto* line = new csPolyline3;
    for (const giPoint3& point : points)
        line->append(point);
    return new qvPolyline(line, 1);
}

// A square parallel to the window, at the depth z. As the view looks along -z, a larger z is
// nearer to the eye.
qvTriangleBlock* square(double x0, double y0, double x1, double y1, double z = 0) {
    return new qvTriangleBlock(new giTriBlock(square_mesh(x0, y0, x1, y1, z)), 1);
}

/// A white, unlit square, by default from (10, 10) to (90, 70), modulated by the texels of the
/// image spread across it by a plane generator.
qvClientStructure* textured_square(const qvVellImage* image, double x0 = 10, double y0 = 10,
                                   double x1 = 90, double y1 = 70,
                                   qvTextureFilterType filter = qvTEXTURE_FILTER_NEAREST) {
    // The generator's plane is centred on the square and takes half its sides, so the image covers
    // it once. For the default corners the centre is (50, 40) and the halves are 40 and 30.
    const giWorkplane3 centred({(x0 + x1) / 2, (y0 + y1) / 2, 0}, {0, 0, 1}, {0, 1, 0});
    // With no reflection and a white surface, modulation leaves the texel's own colour, so
    // lighting plays no part in these pictures.
    return structure({new qvReflectionModel(qvREFLECTION_NONE), new qvSurfColour(gsColour(1, 1, 1)),
                      new qvTextureFlag(1, 0),
                      new qvTextureCoordGenPlane(centred, (x1 - x0) / 2, (y1 - y0) / 2, nullptr, 0),
                      new qvTexture(image, qvTEXTURE_IMAGE_RGB, filter, qvTEXTURE_CLAMP,
                                    qvTEXTURE_COMPOSITION_MODULATE, 0, 0.25),
                      square(x0, y0, x1, y1)});
}

qvReflectionAttributes* material(double transmission) {
    return new qvReflectionAttributes(0.2, 0.7, transmission, 0.0, 10.0, gsColour(1, 1, 1),
                                      gsColour(0, 0, 0));
}

/// A view on an OpenGL renderer whose world x and y are the window's pixels, seen along -z from
/// z = 50 to -50 with the depth test on, lit by one white light from the front-left and a little
/// ambient light.
class ActionsOnGL : public OpenLibrary {
protected:
    ActionsOnGL() {
        EXPECT_TRUE(window.ok());
        renderer->size(width, height);
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        // One world unit is one pixel, so the coordinates given to square and polyline can be used
        // unchanged to pick the pixels to check.
        view->view_window({0, 0, double(width), double(height)});
        view->front_back_plane(50, -50);
        view->centre_proj_ref_point();
        // The lights are put into the set first, then the set is given to the view, and last both
        // entries are switched on by the light state.
        lights.set(0, new qvAmbientLight(gsColour(0.3, 0.3, 0.3)));
        lights.set(1, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, 0.2, -1)));
        view->light_set(lights);
        const int on[2] = {1, 1};
        view->light_state(qvLightState(2, on));
    }

    qvGLDriver& driver() const { return *dynamic_cast<qvGLDriver*>(renderer->driver(0)); }

    /// The window cleared, then each frame drawn in turn, and what GL shows afterwards.
    Picture picture(const std::vector<std::function<void()>>& frames) {
        // Erased once, before the first frame, so later frames draw over earlier ones. With no
        // frames at all the result is the blank window that tests compare with.
        view->erase(qvERASE_ZBUFFER);
        for (const auto& frame : frames) {
            view->begin();
            frame();
            view->end();
        }
        // The image is read in a begin and end of its own, after the last frame has ended, so it
        // holds what all the frames left together.
        view->begin();
        Picture image = GLShadingScene::image();
        view->end();
        return image;
    }
    /// One frame that draws the structures in order, with the action for the first.
    std::function<void()> frame(std::initializer_list<qvStructure*> drawn,
                                gsRenderAction* action = nullptr) {
        // The list is copied because the array behind an initializer list is gone before the
        // returned function runs. The copy holds bare pointers, so the structures must still be
        // alive when the frame is drawn.
        std::vector<qvStructure*> all(drawn);
        return [this, all, action] {
            // The action is set inside the frame, after the view has begun, and is set anew each
            // time the function is called. It is not cleared here; the flattening test checks that
            // the renderer has none once the frame has ended.
            if (action)
                renderer->render_action(action);
            for (qvStructure* s : all)
                view->execute_structure(s);
        };
    }

    /// The structures called in order from one network, drawn by the transparency action, which
    /// must find something transparent among them.
    Picture transparent_picture(std::initializer_list<qvStructure*> parts) {
        // The parts go under one root because the action works on a whole network in one
        // render_network call, where it can treat transparent and opaque parts differently
        // whatever their order.
        const qvHandle<qvStructure> whole = structure({});
        for (qvStructure* part : parts)
            whole->add(new qvStructureCall(part));
        const qvHandle<qvViewRenderNetworkActionTPT> action(new qvViewRenderNetworkActionTPT);
        view->render_network_action(action.get());
        view->erase(qvERASE_ZBUFFER);
        view->render_network(whole.get());
        // The view lets go of the action before the picture is read, so this last begin and end
        // draw nothing more through it.
        view->render_network_action(nullptr);
        view->begin();
        Picture image = GLShadingScene::image();
        view->end();
        // Guards the blend checks: if the action had taken every part for opaque, the picture
        // would not have come from its transparent drawing.
        EXPECT_EQ(action->contains_transparency(), 1);
        return image;
    }

    /// How many display lists the window's share group holds among the first thousand names.
    int live_lists() {
        // Asks GL about each name rather than the library's own records, so a list that was
        // forgotten but not deleted still counts. Lists that have nothing to do with a test count
        // as well, so callers compare with an earlier count.
        view->begin();
        int live = 0;
        for (GLuint name = 1; name <= 1000; ++name)
            live += glIsList(name) == GL_TRUE;
        view->end();
        return live;
    }

    // The picture has three bytes for each pixel, row after row. In a window 96 pixels wide, pixel
    // (50, 40) starts at 3 * (40 * 96 + 50) = 11670. Nothing checks the range, so x and y must lie
    // inside the window.
    static std::array<int, 3> at(const Picture& image, int x, int y) {
        const std::size_t i = 3 * (std::size_t(y) * width + x);
        return {image[i], image[i + 1], image[i + 2]};
    }

    ErrorLog errors;
    // Its lists are deleted as soon as they are released.
    SharingOffScreenWindow window{width, height, 1};
    // Built on the window above it, as the view below is built on the renderer. Members are
    // destroyed in reverse order, so the view goes first and the window, with its GL context,
    // last.
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
    qvLightSet lights;
};

/// Polylines of their own colours and widths, some moved in view space, shaded blocks under a
/// local transform, and a call
/// used twice; `next` has no attributes, so it shows whatever the network left in force.
class NetworkOnGL : public ActionsOnGL {
protected:
    // Builds a network in which state carries over in several ways: attributes change between
    // primitives, a transform changes part way through, and one structure is called from within
    // another.
    NetworkOnGL() {
        // Called where the view-space move is in force, it undoes its own transform into it.
        qvClientStructure* inner = structure(
            {new qvLocalTransform(giXform3(giXformTranslate, 0, -9, 0), qvXFORM_PRE_CONCATENATE),
             polyline({{20, 30, 12}, {70, 30, 12}})});
        // The first line is drawn in place; the view-space transform moves the ones after it by
        // (4, 3, 0). The vertical line comes after the nested call, so it shows whether the inner
        // transform has leaked out of that call.
        qvClientStructure* lines =
            structure({new qvLineColour(gsColour(1, 0, 0)), new qvLineWidth(3),
                       polyline({{5, 5, 10}, {90, 70, 10}}),
                       new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, giVector3(4, 3, 0)),
                       new qvLineColour(gsColour(0, 1, 0)), polyline({{5, 70, 10}, {90, 5, 10}}),
                       new qvStructureCall(inner), polyline({{48, 2, 10}, {48, 78, 10}})});
        // The translation puts the first square at (10, 8) to (40, 33) and the second at (50, 38)
        // to (80, 68), five units further back.
        qvClientStructure* blocks = structure(
            {new qvSurfColour(gsColour(0.2, 0.4, 1)), material(0),
             new qvShadingMethod(qvGOURAUD_SHADING), new qvReflectionModel(qvREFLECTION_SPECULAR),
             new qvLocalTransform(giXform3(giXformTranslate, 10, 8, 0), qvXFORM_PRE_CONCATENATE),
             square(0, 0, 30, 25), new qvSurfColour(gsColour(1, 0.8, 0.1)),
             square(40, 30, 70, 60, -5)});
        // The blocks are called on both sides of the lines, so the second call has to set up its
        // state again after the lines have changed it.
        root = structure(
            {new qvStructureCall(blocks), new qvStructureCall(lines), new qvStructureCall(blocks)});
        next = structure({polyline({{2, 40, 20}, {94, 40, 20}}), square(60, 2, 90, 20, 20)});
    }

    // The reference for the tests of this fixture. Since next follows the root in the same frame,
    // a wrong state left behind changes the picture just as a wrong primitive does.
    Picture plain() { return picture({frame({root.get(), next.get()})}); }

    qvHandle<qvStructure> root;
    qvHandle<qvStructure> next;
};

// Flattening must yield one structure without any calls in it that draws the same pixels, and the
// walk that makes it must not disturb the picture either.
TEST_F(NetworkOnGL, AFlattenedNetworkDrawsAsTheNetworkDoesAndLeavesTheSameStateBehind) {
    const Picture expected = plain();
    const qvHandle<qvStructure> flat(new qvClientStructure);
    auto flattener = std::make_unique<gsStructureFlattener>(root.get(), flat.get(), 1e9);
    // The walk that flattens draws the network too.
    EXPECT_TRUE(picture({frame({root.get(), next.get()}, flattener.get())}) == expected);
    // The action applied to that one frame only, so the pictures taken below are ordinary redraws.
    EXPECT_EQ(renderer->render_action(), nullptr);
    // The flattener is destroyed before its output is examined; the later tests get the same order
    // by closing a block around theirs.
    flattener.reset();
    EXPECT_EQ(flat->nelements() > 0, true);
    // A call left in the flat structure would still draw correctly, so the picture alone could not
    // show that the flattening was incomplete.
    for (int i = 0; i < flat->nelements(); ++i)
        EXPECT_NE(static_cast<qvClientStructure&>(*flat).element(i)->type(), qvSTRUCTURE_CALL);
    EXPECT_TRUE(picture({frame({flat.get(), next.get()})}) == expected);
}

TEST_F(NetworkOnGL, ACompiledDisplayListDrawsAsTheNetworkDoesAndLeavesTheSameStateBehind) {
    const Picture expected = plain();
    // Display lists are switched on only after the reference was drawn, so the reference owes
    // nothing to them.
    renderer->enable_ogl_displist(1);
    gsStructureToDispList compiler(root.get());
    const qvHandle<qvStructure> listed(new qvClientStructure);
    compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
    // The whole network must end up in a single element. An assertion that stops the test is used
    // because the pictures below mean nothing without it.
    ASSERT_EQ(listed->nelements(), 1);
    // Compiling switches this setting off for a while, so it has to be found on again afterwards.
    EXPECT_EQ(renderer->ogl_displist_enabled(), 1);
    EXPECT_TRUE(picture({frame({listed.get(), next.get()})}) == expected);
    // Again, and with the list called twice in one frame.
    EXPECT_TRUE(picture({frame({listed.get(), next.get()})}) == expected);
    // The reference here is the root drawn twice, not the earlier picture, because the second pass
    // starts from the state that the first one left and draws over its depths.
    EXPECT_TRUE(picture({frame({listed.get(), listed.get(), next.get()})}) ==
                picture({frame({root.get(), root.get(), next.get()})}));
}

TEST_F(NetworkOnGL, AFlattenerMakesDisplayListsOfMarkedCallsThatDrawAsTheCallsDo) {
    const Picture expected = plain();
    renderer->enable_ogl_displist(1);
    // Rebuilds the root with new calls of the same three structures, each call marked, so the
    // original network stays unmarked as the reference.
    const qvHandle<qvStructure> marked = structure({});
    for (int i = 0; i < 3; ++i) {
        // The casts hold because the root contains nothing but structure calls, and its elements
        // can be reached only through the client structure type.
        auto* call = new qvStructureCall(
            static_cast<const qvStructureCall*>(static_cast<qvClientStructure&>(*root).element(i))
                ->structure());
        call->set_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST, 1);
        marked->add(call);
    }
    const qvHandle<qvStructure> flat(new qvClientStructure);
    {
        gsStructureFlattener flattener(marked.get(), flat.get(), 1e9);
        picture({frame({marked.get()}, &flattener)});
        // Zero here, where lists have taken the place of calls, and one below, where the same
        // network was flattened without lists.
        EXPECT_EQ(flattener.flat_root_matches(), 0);
    }
    int lists = 0;
    // A compiled list appears in the flat structure as an application primitive. The network has
    // none of its own, so counting that type counts the lists.
    for (int i = 0; i < flat->nelements(); ++i)
        lists +=
            static_cast<qvClientStructure&>(*flat).element(i)->type() == qvAPPLICATION_PRIMITIVE;
    // Both calls of the blocks; the lines move in view space, which a list cannot hold, so they
    // are flattened.
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(renderer->ogl_displist_enabled(), 1);
    EXPECT_TRUE(picture({frame({flat.get(), next.get()})}) == expected);

    // Refused by the application, or not allowed, the calls are flattened as any other.
    for (const bool refuse : {true, false}) {
        // The two rounds take different ways to the same end: first lists are allowed but the
        // callback refuses each one, then there is no callback and lists are not allowed at all.
        if (refuse)
            gsStructureFlattener::set_flatten_to_displist_callback(
                [](qvStructure&, int& refused) -> qvDispListAppElement* {
                    refused = 1;
                    return nullptr;
                });
        else
            gsStructureFlattener::allow_flattening_as_displists(0);
        const qvHandle<qvStructure> plain_flat(new qvClientStructure);
        {
            gsStructureFlattener flattener(marked.get(), plain_flat.get(), 1e9);
            picture({frame({marked.get()}, &flattener)});
            EXPECT_EQ(flattener.flat_root_matches(), 1) << refuse;
        }
        // Both settings are static and outlast the flattener, so they are put back before anything
        // else is drawn; otherwise the second round and later tests would inherit them.
        gsStructureFlattener::set_flatten_to_displist_callback(nullptr);
        gsStructureFlattener::allow_flattening_as_displists(1);
        EXPECT_TRUE(picture({frame({plain_flat.get(), next.get()})}) == expected) << refuse;
    }
}

TEST_F(ActionsOnGL, ADisplayListIsCompiledWithTheBlocksOwnListsOffAndReplaysUntilDeleted) {
    renderer->enable_ogl_displist(1);
    // Static because a lambda passed as a plain function pointer cannot capture a local. It starts
    // at -1 so that a probe that never ran is not mistaken for a setting of 0.
    static int flag_while_compiling = -1;
    auto* probe = new qvAppCallbackPrimitive(
        [](qvRenderer* r, const qvAppCallbackPrimitive*) {
            flag_while_compiling = r->ogl_displist_enabled();
        },
        nullptr, nullptr);
    const qvHandle<qvStructure> compiled = structure(
        {new qvSurfColour(gsColour(1, 0.5, 0)), material(0), square(20, 20, 60, 50), probe});
    gsStructureToDispList compiler(compiled.get());
    qvDispListAppElement* element = compiler.create(*renderer);
    ASSERT_NE(element, nullptr);
    // Checked before the structure is drawn directly, since that drawing runs the probe again and
    // overwrites the value.
    EXPECT_EQ(flag_while_compiling, 0);
    EXPECT_EQ(renderer->ogl_displist_enabled(), 1);
    EXPECT_EQ(element->structure_mask(), 0u);
    const qvHandle<qvStructure> listed = structure({element});
    const Picture blank = picture({});
    const Picture replayed = picture({frame({listed.get()})});
    // The direct drawing is the reference for the replay, and the comparison with the blank window
    // below rules out that both drew nothing.
    EXPECT_TRUE(replayed == picture({frame({compiled.get()})}));
    EXPECT_FALSE(replayed == blank);
    // The element stays in its structure without a list, and drawing it must then leave the window
    // blank instead of failing or compiling again.
    element->delete_displist();
    EXPECT_EQ(element->displist(), nullptr);
    EXPECT_TRUE(picture({frame({listed.get()})}) == blank);
}

/// An application's label whose draw draws a block that it holds.
class LabelDrawingABlock : public qvLabel {
public:
    // The handle keeps the block alive for as long as the label. A copy of the label shares the
    // same block instead of duplicating it.
    explicit LabelDrawingABlock(qvTriangleBlock* block) : qvLabel(1), the_block(block) {}
    void draw(qvRenderer* renderer) const override { the_block->draw(renderer); }
    qvGraphicalElement* copy() const override { return new LabelDrawingABlock(*this); }

private:
    qvHandle<qvTriangleBlock> the_block;
};

// The compiler cannot see the block, because it is reached only through application code, so its
// own list may be wanted while another is being compiled. The test goes through both kinds of
// application code, a label and a callback.
TEST_F(ActionsOnGL, ABlockThatAnApplicationDrawsInACompiledListKeepsAListOfItsOwnThatDraws) {
    renderer->enable_ogl_displist(1);
    const Picture blank = picture({});
    for (const bool callback : {false, true}) {
        const qvHandle<qvTriangleBlock> block(square(20, 20, 60, 50));
        // Asks for a list of the block's own, on top of the renderer's setting; without it there
        // would be no second list to get in the way of the first.
        block->enable_ogl_displist(1);
        qvGraphicalElement* drawer =
            callback ? static_cast<qvGraphicalElement*>(new qvAppCallbackPrimitive(
                           [](qvRenderer* r, const qvAppCallbackPrimitive* primitive) {
                               static_cast<qvTriangleBlock*>(primitive->get_user_data())->draw(r);
                           },
                           nullptr, block.get()))
                     : new LabelDrawingABlock(block.get());
        const qvHandle<qvStructure> compiled = structure({drawer});
        gsStructureToDispList compiler(compiled.get());
        qvDispListAppElement* element = compiler.create(*renderer);
        ASSERT_NE(element, nullptr);
        // GL does not allow a list to be started while another is being compiled and reports
        // GL_INVALID_OPERATION, so a nested attempt would show up here even if the picture came
        // out right.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << callback;
        const qvHandle<qvStructure> listed = structure({element});
        const qvHandle<qvStructure> alone = structure({block.get()});
        // Drawn after compiling, so a list that the block kept from that time, empty or
        // incomplete, would spoil this picture.
        const Picture drawn_alone = picture({frame({alone.get()})});
        EXPECT_FALSE(drawn_alone == blank) << callback;
        EXPECT_TRUE(picture({frame({listed.get()})}) == drawn_alone) << callback;
    }
}

TEST_F(ActionsOnGL, ACompiledListLivesAsLongAsTheElementThatHoldsIt) {
    renderer->enable_ogl_displist(1);
    const qvHandle<qvStructure> lines =
        structure({new qvLineColour(gsColour(1, 0, 0)), polyline({{5, 10, 0}, {90, 60, 0}})});
    const Picture expected = picture({frame({lines.get()})});
    // Counted after the lines have been drawn once directly, so lists which that drawing may have
    // made belong to the starting count.
    const int before = live_lists();
    // The same output structure is used in all three rounds. Each compile replaces what the last
    // one put there, so the element count stays at one.
    const qvHandle<qvStructure> listed(new qvClientStructure);
    for (int i = 0; i < 3; ++i) {
        gsStructureToDispList compiler(lines.get());
        compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
        ASSERT_EQ(listed->nelements(), 1);
        const auto* element = static_cast<const qvDispListAppElement*>(
            static_cast<qvClientStructure&>(*listed).element(0));
        // Only the names of the newest element may be added to the starting count. If replaced
        // elements kept their lists, the difference would grow with each round.
        EXPECT_EQ(live_lists() - before, std::ssize(element->displist()->names())) << i;
    }
    EXPECT_TRUE(picture({frame({listed.get()})}) == expected);
    // Removes the only element, from index 0 to index 0, and with it the last holder of the list.
    listed->remove_range(0, 0);
    EXPECT_EQ(live_lists(), before);
}

// A texture's first upload may happen while a list is being compiled. The texture must then exist
// for direct drawing as well, and a replay must not upload it again.
TEST_F(ActionsOnGL, ATextureFirstUsedInACompiledListIsThereForWhatFollowsAndLoadedOnce) {
    renderer->enable_ogl_displist(1);
    const qvHandle<qvVellImage> texels(new qvVellImage("texels", 4, 4));
    fill_distinct_texels(*texels, 4);
    const qvHandle<qvStructure> compiled = textured_square(texels.get());
    const qvHandle<qvStructure> listed(new qvClientStructure);
    gsStructureToDispList compiler(compiled.get());
    // Nothing has drawn this image yet, so the compiler is the first to need its texture. Drawing
    // the structure earlier would take away the case under test.
    compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
    ASSERT_EQ(listed->nelements(), 1);

    // The plain redraw, from an image of the same texels that no list has met.
    const qvHandle<qvVellImage> twin(new qvVellImage("texels", 4, 4));
    fill_distinct_texels(*twin, 4);
    const qvHandle<qvStructure> plain = textured_square(twin.get());
    const Picture expected = picture({frame({plain.get()})});
    const qvHandle<qvStructure> untextured =
        structure({new qvReflectionModel(qvREFLECTION_NONE), new qvSurfColour(gsColour(1, 1, 1)),
                   square(10, 10, 90, 70)});
    // Makes sure that the texels can be seen at all; otherwise the comparisons below would also
    // pass with texturing missing.
    EXPECT_FALSE(expected == picture({frame({untextured.get()})}));
    for (int round = 0; round < 3; ++round) {
        // The direct drawing and the replay alternate, so each is also checked right after the
        // other has used the texture.
        EXPECT_TRUE(picture({frame({compiled.get()})}) == expected) << round;
        EXPECT_TRUE(picture({frame({listed.get()})}) == expected) << round;
    }

    // Calling the list uploads nothing: overwritten in GL, the texture shows as overwritten.
    picture({[&] {
        // Drawing the structure leaves its texture bound, which is how the code learns its GL name
        // without asking the library.
        view->execute_structure(compiled.get());
        GLint name = 0, side = 0;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        glBindTexture(GL_TEXTURE_2D, GLuint(name));
        // The width serves for the height too, as the image is square.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
        ASSERT_GT(side, 0);
        std::vector<unsigned char> pixels(3 * std::size_t(side) * std::size_t(side), 0);
        // Starts at the second byte and steps by three, so each texel becomes (0, 200, 0).
        for (std::size_t i = 1; i < pixels.size(); i += 3)
            pixels[i] = 200;
        // By default GL expects each row to start on a multiple of four bytes. With tightly packed
        // RGB a side of 2 gives rows of 6 bytes, which would be read wrongly; an alignment of 1
        // suits every side.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE,
                        pixels.data());
    }});
    // The direct drawing must show the overwritten texels as well, which proves that the texture
    // changed above is the one in use and that the image is not loaded again.
    const Picture overwritten = picture({frame({compiled.get()})});
    EXPECT_FALSE(overwritten == expected);
    EXPECT_TRUE(picture({frame({listed.get()})}) == overwritten);
}

TEST_F(ActionsOnGL, AListThatMeetsAHundredNewTexturesReplaysEveryOne) {
    renderer->enable_ogl_displist(1);
    // A grid of squares, each with its own image of one colour; the twins are the same colours in
    // images that no list has met.
    std::vector<qvHandle<qvVellImage>> images;
    // Each run of the lambda makes a hundred new images, so the second grid shares no texture with
    // the first although the colours agree.
    const auto grid = [&] {
        const qvHandle<qvStructure> made = structure({});
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                qvHandle<qvVellImage> image(new qvVellImage("one colour", 2, 2));
                image->set_all(gsColour(0.1 + 0.09 * i, 0.1 + 0.09 * j, 0.8));
                // The squares are 7 by 6 pixels, at steps of 8 and 7, which leaves a gap of one
                // pixel between them. The last one reaches from (80, 68) to (87, 74), still inside
                // the window.
                made->add(new qvStructureCall(
                    textured_square(image.get(), 8 + 8 * i, 5 + 7 * j, 15 + 8 * i, 11 + 7 * j)));
                // Holds the images of both grids until the test ends, so no image is freed, and
                // its address used again, between the compile and the replays.
                images.push_back(image);
            }
        return made;
    };
    const qvHandle<qvStructure> compiled = grid();
    const qvHandle<qvStructure> listed(new qvClientStructure);
    gsStructureToDispList compiler(compiled.get());
    compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
    ASSERT_EQ(listed->nelements(), 1);
    const qvHandle<qvStructure> plain = grid();
    // Two grids that are wrong in the same way would agree, so one colour is also checked on its
    // own: pixel (11, 8) lies in the first square, whose red is 0.1 * 255 = 25.5.
    const Picture expected = picture({frame({plain.get()})});
    // The first square shows its colour.
    EXPECT_NEAR(at(expected, 11, 8)[0], 0.1 * 255, 2);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(picture({frame({listed.get()})}) == expected) << round;
        EXPECT_TRUE(picture({frame({compiled.get()})}) == expected) << round;
    }
}

// GL keeps the filter with the texture, not with the drawing. Two structures that share an image
// but not a filter therefore depend on the filter being set whenever the use changes, in a replay
// too.
TEST_F(ActionsOnGL, AReplayedListKeepsTheFilterItWasCompiledWith) {
    renderer->enable_ogl_displist(1);
    const qvHandle<qvVellImage> texels(new qvVellImage("texels", 4, 4));
    fill_distinct_texels(*texels, 4);
    const qvHandle<qvStructure> nearest =
        textured_square(texels.get(), 10, 10, 90, 70, qvTEXTURE_FILTER_NEAREST);
    const qvHandle<qvStructure> linear =
        textured_square(texels.get(), 10, 10, 90, 70, qvTEXTURE_FILTER_LINEAR);
    const Picture sharp = picture({frame({nearest.get()})});
    const Picture smooth = picture({frame({linear.get()})});
    // Unless the two filters can be told apart in the picture, the comparisons below prove
    // nothing.
    ASSERT_FALSE(sharp == smooth);
    const qvHandle<qvStructure> listed(new qvClientStructure);
    gsStructureToDispList compiler(nearest.get());
    compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
    ASSERT_EQ(listed->nelements(), 1);
    for (int round = 0; round < 2; ++round) {
        // The linear drawing comes first, so the replay starts with the texture last used with the
        // other filter.
        EXPECT_TRUE(picture({frame({linear.get()})}) == smooth) << round;
        EXPECT_TRUE(picture({frame({listed.get()})}) == sharp) << round;
        // What is drawn directly after a replay has its own filter.
        EXPECT_TRUE(picture({frame({listed.get(), linear.get()})}) == smooth) << round;
    }
}

/// Shader programs switched on before the renderer makes its driver.
struct ProgramsSwitchedOn {
    ProgramsSwitchedOn() { qvSLPCtxMan::singleton().enable_slp(); }
};
// Bases are constructed in the order they are listed, so programs are on before the other base
// creates the renderer. A member of this class would be constructed too late.
class ProgramsOnGL : ProgramsSwitchedOn, public ActionsOnGL {};

TEST_F(ProgramsOnGL, AListSelectsItsOwnProgramAndLeavesTheFixedPipelineBehind) {
    renderer->enable_ogl_displist(1);
    // The vertex shader places points where the fixed pipeline would, so the squares keep their
    // pixels. The fragment shader ignores the surface colour and lights, so program and fixed
    // drawing are easy to tell apart.
    const qvSLPId green = qvSLPSrcStore::singleton().add_program_source(*qvOGLUtils::read_program(
        "shader_start\nvoid main() {\ngl_Position = ftransform();\n}\nshader_end\n"
        "shader_start\nvoid main() {\ngl_FragColor = vec4(0.0, 0.8, 0.2, 1.0);\n}\n"
        "shader_end\n"));
    // A block drawn by the program in a called structure, then one by the fixed pipeline, and
    // one of each after the list.
    const qvHandle<qvStructure> compiled = structure(
        {new qvReflectionModel(qvREFLECTION_NONE), new qvSurfColour(gsColour(1, 0, 0)),
         new qvStructureCall(structure({new qvSLP(green, nullptr), square(5, 5, 30, 30)})),
         square(35, 5, 60, 30)});
    // Laid out like the compiled structure, but higher up and with blue in place of red, so a
    // program or colour left over from the list would show in one of its squares.
    const qvHandle<qvStructure> next = structure(
        {new qvReflectionModel(qvREFLECTION_NONE), new qvSurfColour(gsColour(0, 0, 1)),
         new qvStructureCall(structure({new qvSLP(green, nullptr), square(5, 40, 30, 70)})),
         square(35, 40, 60, 70)});
    const qvHandle<qvStructure> listed(new qvClientStructure);
    gsStructureToDispList compiler(compiled.get());
    compiler.create(*view, listed.get(), qvEXPAND_APP_ELEMENTS);
    ASSERT_EQ(listed->nelements(), 1);
    const Picture expected = picture({frame({compiled.get(), next.get()})});
    // The program's colour (0, 0.8, 0.2) reads back as 0.8 * 255 = 204 and 0.2 * 255 = 51. These
    // four checks confirm the reference itself before replays are compared with it.
    EXPECT_EQ(at(expected, 15, 15), (std::array<int, 3>{0, 204, 51}));
    EXPECT_EQ(at(expected, 45, 15), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(expected, 15, 55), (std::array<int, 3>{0, 204, 51}));
    EXPECT_EQ(at(expected, 45, 55), (std::array<int, 3>{0, 0, 255}));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(picture({frame({listed.get(), next.get()})}) == expected) << round;
        EXPECT_TRUE(picture({frame({compiled.get(), next.get()})}) == expected) << round;
    }
}

// A replay changes GL's state without going through the driver's setters one by one, so the
// driver's idea of the line and surface attributes has to agree with GL again when the next
// element is drawn.
TEST_F(ActionsOnGL, AReplayLeavesTheLineStyleWidthAndMaterialAsTheyWere) {
    renderer->enable_ogl_displist(1);
    // Lines alone, and lines with a block, take the two ways of replaying.
    for (const bool with_block : {false, true}) {
        // Every attribute here differs from what the structures around it use. The colour and
        // material come after the line, so without the block they affect nothing in the list
        // itself and matter only as state left behind.
        const qvHandle<qvStructure> compiled =
            structure({new qvLineWidth(5), new qvLineStyle(qvDOTTED_LINE),
                       polyline({{5, 10, 0}, {90, 10, 0}}), new qvSurfColour(gsColour(1, 0, 0)),
                       material(0)});
        if (with_block)
            compiled->add(square(5, 60, 20, 75));
        gsStructureToDispList compiler(compiled.get());
        const qvHandle<qvStructure> listed = structure({compiler.create(*view)});
        // The lines and blocks before and after it take the defaults, which the driver already
        // holds when the list is called.
        const qvHandle<qvStructure> before =
            structure({polyline({{5, 30, 0}, {90, 30, 0}}), square(30, 55, 35, 75)});
        const qvHandle<qvStructure> after =
            structure({polyline({{5, 40, 0}, {90, 40, 0}}), square(40, 50, 80, 75)});
        // Both networks put the same neighbours around the middle part, so any difference between
        // the pictures comes from replaying the list instead of walking the structure.
        const qvHandle<qvStructure> through_list =
            structure({new qvStructureCall(before.get()), new qvStructureCall(listed.get()),
                       new qvStructureCall(after.get())});
        const qvHandle<qvStructure> through_network =
            structure({new qvStructureCall(before.get()), new qvStructureCall(compiled.get()),
                       new qvStructureCall(after.get())});
        EXPECT_TRUE(picture({frame({through_list.get()})}) ==
                    picture({frame({through_network.get()})}))
            << with_block;
    }
}

TEST_F(NetworkOnGL, SlicesTogetherDrawTheWholeNetwork) {
    const Picture expected = plain();
    // The number of walks is the eight primitives divided by the size, rounded up: 8 walks for
    // size 1, 4 for size 2, (8 + 2) / 3 = 3 for size 3, and 1 for size 100.
    for (const int size : {1, 2, 3, 100}) {
        gsStructureSlicer slicer(size);
        std::vector<std::function<void()>> frames;
        // Erased once for all the slices, not once for each, because every walk adds its
        // primitives to the colours and depths of the walks before it.
        view->erase(qvERASE_ZBUFFER);
        int walks = 0;
        do {
            // Moves the slicer on before each walk, the first included. Every walk then goes
            // through the whole root, and the slicer picks the primitives that are drawn. The
            // limit of 20 walks keeps a slicer that never finishes from hanging the test.
            slicer.next_slice();
            view->begin();
            frame({root.get()}, &slicer)();
            view->end();
            ++walks;
        } while (slicer.another_slice_needed() && walks < 20);
        // Eight primitives: two blocks twice and four polylines, then `next` on its own.
        EXPECT_EQ(walks, (8 + size - 1) / size) << size;
        // Drawn without the slicer, and read in the same frame, so it shows the state left by the
        // last slice just as it shows the state left by the plain redraw.
        view->begin();
        view->execute_structure(next.get());
        const Picture sliced = GLShadingScene::image();
        view->end();
        EXPECT_TRUE(sliced == expected) << size;
    }
}

// The sheet lies at z = 10, in front of the opaque square at z = -10. Called first, it can blend
// with the square only if the action holds it back until the opaque parts are drawn.
TEST_F(ActionsOnGL, ALitTransparentSheetBlendsOverOpaqueGeometryInEitherOrder) {
    const auto sheet = [](double transmission) {
        return structure({new qvSurfColour(gsColour(1, 0.9, 0.2)), material(transmission),
                          new qvShadingMethod(qvFLAT_SHADING),
                          new qvReflectionModel(qvREFLECTION_SPECULAR),
                          square(10, 10, 70, 60, 10)});
    };
    const qvHandle<qvStructure> opaque = structure(
        {new qvSurfColour(gsColour(0.1, 0.5, 1)), material(0), new qvShadingMethod(qvFLAT_SHADING),
         new qvReflectionModel(qvREFLECTION_SPECULAR), square(30, 20, 90, 75, -10)});
    // The same sheet with no transmission gives its lit colour, so the expected blend is worked
    // out from real pictures and needs no lighting calculation.
    const qvHandle<qvStructure> solid_sheet = sheet(0);
    const qvHandle<qvStructure> clear_sheet = sheet(0.4);
    const Picture sheet_alone = picture({frame({solid_sheet.get()})});
    const Picture opaque_alone = picture({frame({opaque.get()})});
    const double alpha = 1 - 0.4;
    for (const bool sheet_first : {true, false}) {
        const Picture both = sheet_first ? transparent_picture({clear_sheet.get(), opaque.get()})
                                         : transparent_picture({opaque.get(), clear_sheet.get()});
        // Over the opaque square, beside it, and the opaque square alone.
        for (const auto& [x, y] : {std::pair{50, 40}, std::pair{20, 15}, std::pair{80, 70}}) {
            const auto s = at(sheet_alone, x, y), o = at(opaque_alone, x, y), b = at(both, x, y);
            // Pixel (50, 40) lies in both squares, (20, 15) only in the sheet and (80, 70) only in
            // the opaque one. Beside the opaque square the other picture is black there, so the
            // formula leaves 0.6 of the sheet.
            const bool in_sheet = x >= 10 && x < 70 && y >= 10 && y < 60;
            for (int k = 0; k < 3; ++k) {
                const double expected = in_sheet ? alpha * s[k] + (1 - alpha) * o[k] : o[k];
                EXPECT_NEAR(b[k], expected, 2.5) << sheet_first << " " << x << "," << y;
            }
        }
    }
}

// The transparent parts are not sorted by depth: the one called later is blended on top, even when
// it lies behind the other. So the first sheet must not hide the second through the depth buffer.
TEST_F(ActionsOnGL, TransparentSheetsBlendInTheOrderOfTheNetworkWhateverTheirDepth) {
    const auto sheet = [](const gsColour& colour, double z, double transmission) {
        return structure({new qvSurfColour(colour), material(transmission),
                          new qvShadingMethod(qvFLAT_SHADING),
                          new qvReflectionModel(qvREFLECTION_SPECULAR), square(10, 10, 80, 70, z)});
    };
    const qvHandle<qvStructure> far = sheet(gsColour(1, 0.2, 0), -20, 0.5);
    const qvHandle<qvStructure> near = sheet(gsColour(0, 0.3, 1), 20, 0.5);
    const qvHandle<qvStructure> solid_far = sheet(gsColour(1, 0.2, 0), -20, 0);
    const qvHandle<qvStructure> solid_near = sheet(gsColour(0, 0.3, 1), 20, 0);
    // Opaque twins supply each sheet's lit colour at one pixel, which is enough because flat
    // shading gives each sheet a single colour.
    const auto f = at(picture({frame({solid_far.get()})}), 40, 40);
    const auto n = at(picture({frame({solid_near.get()})}), 40, 40);
    for (const bool far_first : {true, false}) {
        const auto p = at(far_first ? transparent_picture({far.get(), near.get()})
                                    : transparent_picture({near.get(), far.get()}),
                          40, 40);
        // Each blends half of itself over what was drawn before it, on black.
        const auto& first = far_first ? f : n;
        // The first sheet leaves half of itself on black, and the second halves that again and
        // adds half of its own, hence the weights 0.25 and 0.5.
        const auto& second = far_first ? n : f;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], 0.5 * second[k] + 0.25 * first[k], 2.5) << far_first << " " << k;
    }
}

TEST_F(ActionsOnGL, ComparingTwoOffsetBoxesShowsWhatEachHasAloneAndWhatTheyShare) {
    ASSERT_EQ(qvViewRenderNetworkActionModelCompare::supported(renderer.get()), 1);
    const qvHandle<qvStructure> old_model = structure({square(10, 10, 50, 50)});
    const qvHandle<qvStructure> new_model = structure({square(30, 30, 80, 70)});
    // Starts from a known 0, so that both the change made by the comparison and its undoing can be
    // seen.
    renderer->set_erase_stencil_buffer(0);
    // The action draws the two models it was given, so the network passed to the view can be
    // empty.
    const qvHandle<qvStructure> ignored = structure({});
    {
        // The comparison asks for the stencil buffer to be erased from its construction to its
        // destruction. The block around it ends that life before the setting is checked again.
        const qvHandle<qvViewRenderNetworkActionModelCompare> compare(
            new qvViewRenderNetworkActionModelCompare(old_model.get(), new_model.get(), nullptr,
                                                      nullptr, 0.01, 0.1, renderer.get()));
        EXPECT_EQ(renderer->get_erase_stencil_buffer(), 1);
        view->render_network_action(compare.get());
        view->erase(qvERASE_ZBUFFER);
        view->render_network(ignored.get());
        // The view lets go of the action here, so that the handle at the end of the block is the
        // last to hold it and its destructor runs there.
        view->render_network_action(nullptr);
    }
    EXPECT_EQ(renderer->get_erase_stencil_buffer(), 0);
    view->begin();
    // Pixel (20, 20) is in the old square alone, (70, 60) in the new one alone, (40, 40) in both
    // and (5, 75) in neither.
    const auto only_old = GLShadingScene::pixel(20, 20);
    const auto only_new = GLShadingScene::pixel(70, 60);
    const auto shared = GLShadingScene::pixel(40, 40);
    const auto neither = GLShadingScene::pixel(5, 75);
    view->end();
    // Where only the old model is: the female red, half over the teal background, (0, 128, 128).
    EXPECT_GT(only_old[0], 100);
    // The red adds nothing to green or blue, so half of the background's 128 remains in each.
    EXPECT_NEAR(only_old[1], 64, 2);
    EXPECT_NEAR(only_old[2], 64, 2);
    // Where only the new one is: the male blue, half over the window's black.
    EXPECT_GT(only_new[2], 60);
    EXPECT_LT(only_new[0], 3);
    EXPECT_LT(only_new[1], 3);
    // Where both are: the model's grey.
    EXPECT_NEAR(shared[0], shared[1], 2);
    // Equal channels make a grey of any brightness, black included, so the next check also asks
    // for some light.
    EXPECT_NEAR(shared[1], shared[2], 2);
    EXPECT_GT(shared[0], 40);
    // The background stands only behind a model, so the window shows where neither is.
    EXPECT_EQ(neither, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ActionsOnGL, CullDebuggingShowsWhatCullingRemovedInItsColourOverTheCullingField) {
    // The middle half of the window, pixels 24 to 72 across and 20 to 60 up, is kept.
    qvDriver::set_npc_cull_extents(giBox2(-0.5, -0.5, 0.5, 0.5));
    // Culling goes by the zone, so each structure is given one that matches its square. The
    // pointer is returned to let the call wrap the making of the structure.
    const auto zoned = [](qvClientStructure* s, const giBox3& zone) {
        s->zone(zone);
        return s;
    };
    const qvHandle<qvStructure> kept =
        zoned(structure({new qvSurfColour(gsColour(0, 1, 0)), material(0), square(40, 30, 56, 50)}),
              giBox3(giPoint3(40, 30, 0), giPoint3(56, 50, 0)));
    // The square ends at pixel 14, short of the kept region's left edge at 24, so its zone lies
    // wholly outside.
    const qvHandle<qvStructure> culled =
        zoned(structure({new qvSurfColour(gsColour(0, 1, 0)), material(0), square(2, 2, 14, 14)}),
              giBox3(giPoint3(2, 2, 0), giPoint3(14, 14, 0)));
    const qvHandle<qvViewRNACullDebug> action(new qvViewRNACullDebug(gsColour(1, 0, 1)));
    view->render_network_action(action.get());
    for (const bool with_culled : {false, true}) {
        const qvHandle<qvStructure> root =
            with_culled
                ? structure({new qvStructureCall(kept.get()), new qvStructureCall(culled.get())})
                : structure({new qvStructureCall(kept.get())});
        // Set to a known mode before each drawing, because the action has to cull for its own
        // purposes and must put the renderer's mode back, as is checked below.
        renderer->set_culling_mode(qvCULLING_DRAW_MODE_DISABLED);
        view->erase(qvERASE_ZBUFFER);
        view->render_network(root.get());
        EXPECT_EQ(renderer->culling_mode(), qvCULLING_DRAW_MODE_DISABLED);
        view->begin();
        // Pixel (30, 25) is inside the kept region but outside the kept square, so it shows the
        // field itself; (90, 75) is outside both.
        const auto field = GLShadingScene::pixel(30, 25);
        const auto outside = GLShadingScene::pixel(90, 75);
        const auto kept_pixel = GLShadingScene::pixel(48, 40);
        const auto culled_pixel = GLShadingScene::pixel(8, 8);
        view->end();
        EXPECT_EQ(field[0] + field[1], 0) << with_culled;
        // The field is a pure blue of 0.3, which is 76.5 of 255, so either rounding passes.
        EXPECT_NEAR(field[2], 0.3 * 255, 1) << with_culled;
        EXPECT_EQ(outside, (std::array<int, 3>{0, 0, 0})) << with_culled;
        EXPECT_EQ(kept_pixel[0], 0);
        EXPECT_GT(kept_pixel[1], 100);
        if (with_culled) {
            // Drawn in the debugging colour, whatever its own.
            EXPECT_GT(culled_pixel[0], 100);
            EXPECT_LT(culled_pixel[1], 3);
            EXPECT_GT(culled_pixel[2], 100);
        } else {
            // With no culled structure in the network the same pixel stays black, which shows that
            // the debugging colour marks geometry and not the region outside the field.
            EXPECT_EQ(culled_pixel, (std::array<int, 3>{0, 0, 0}));
        }
    }
    view->render_network_action(nullptr);
    // The extents are static and apply to every driver, so the full range is put back for the
    // tests that follow.
    qvDriver::set_npc_cull_extents(giBox2(-1, -1, 1, 1));
}

TEST_F(ActionsOnGL, AModelComparisonCallsAWireOnlyWhenItIsShownAndGiven) {
    static int wire_drawn = 0;
    // The wire draws nothing and only counts its calls, so the test sees how often the comparison
    // walks it, whatever the picture looks like. The counter is static because the callback cannot
    // capture.
    const auto wire = [] {
        return structure({new qvAppCallbackPrimitive(
            [](qvRenderer*, const qvAppCallbackPrimitive*) { ++wire_drawn; }, nullptr, nullptr)});
    };
    const qvHandle<qvStructure> old_model = structure({square(10, 10, 50, 50)});
    const qvHandle<qvStructure> new_model = structure({square(30, 30, 80, 70)});
    const qvHandle<qvStructure> old_wire = wire();
    const qvHandle<qvStructure> new_wire = wire();
    const qvHandle<qvStructure> ignored = structure({});
    // The last number is the count expected: two passes for each wire that is both given and
    // shown. The case with no old wire still asks to show it, and must count 0.
    struct Case {
        bool give_old, give_new;
        int show_old, show_new, calls;
    };
    // The old wire is drawn in passes 1 and 5, the new one in passes 2 and 4.
    for (const Case c : {Case{true, true, 0, 0, 0}, Case{true, true, 1, 0, 2},
                         Case{true, true, 1, 1, 4}, Case{false, true, 1, 0, 0}}) {
        const qvHandle<qvViewRenderNetworkActionModelCompare> compare(
            new qvViewRenderNetworkActionModelCompare(
                old_model.get(), new_model.get(), c.give_old ? old_wire.get() : nullptr,
                c.give_new ? new_wire.get() : nullptr, 0.01, 0.1, renderer.get()));
        compare->show_old_wire(c.show_old);
        compare->show_new_wire(c.show_new);
        view->render_network_action(compare.get());
        // Cleared after the comparison has been set up and just before the drawing, so each case
        // counts only its own passes.
        wire_drawn = 0;
        view->render_network(ignored.get());
        view->render_network_action(nullptr);
        EXPECT_EQ(wire_drawn, c.calls) << c.give_old << c.show_old << c.show_new;
    }
}

} // namespace
