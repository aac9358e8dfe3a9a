/*
 * Holds lighting, shading and background settings for a view and imposes them on its renderer
 * around begin, erase and network render. Setters store a value and, for the optional settings,
 * raise a flag; an optional setting without its flag leaves the renderer's own in force. The pre
 * and post hooks must come in pairs: pre_view_begin saves the renderer's values, post_view_begin
 * draws the attributes, post_view_end puts the saved values back. the_view is kept only while such
 * a pair is open, and is_drawing_itself makes the hooks return at once while the context draws its
 * own background or axes.
 */
#include <qvs/shading/view_shading_context.h>

#include "base/enum_table.h"

#include <qvs/render/renderer.h>
#include <qvs/render/simple_axes.h>
#include <qvs/render/view.h>

#include <algorithm>
#include <ostream>

QV_ENUM_TABLE(qvViewShadingContextState, qvVIEW_SHADING_CONTEXT_DEFAULT,
              qvVIEW_SHADING_CONTEXT_IN_BEGIN, qvVIEW_SHADING_CONTEXT_BEGUN,
              qvVIEW_SHADING_CONTEXT_IN_END);

// erasing and rendering_network have no entry in the table, so they come out as the fallback text.
std::ostream& operator<<(std::ostream& out, qvViewShadingContextState state) {
    return out << qvViewShadingContextState_table.name(state,
                                                       "qvViewShadingContextState value unknown");
}

namespace {

/// The states with no name: an erase, and a network render, under way.
constexpr int erasing = 4;
// the_state holds these beside the qvViewShadingContextState values, so they must differ from all
// of those.
constexpr int rendering_network = 5;

} // namespace

// The lights and the attribute elements are all made here, so that the setters, become and print
// can dereference their handles without a test.
qvViewShadingContext::qvViewShadingContext()
    : the_light_set(new qvLightSet(qvLIGHT_SET_DEFAULT)),
      the_reflection_model(new qvReflectionModel(qvREFLECTION_NONE)),
      the_shading_method(new qvShadingMethod(qvGOURAUD_SHADING)),
      the_triangle_block_shading(
          new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA)),
      the_back_face_flag(new qvBackFaceFlag(0)),
      the_back_face_colour(new qvBackFaceSurfColour(gsColour(1.0, 0.0, 0.0))),
      the_back_face_attributes(new qvBackFaceReflectionAttributes),
      the_light_set_index(new qvLightSetIndex(0)), the_axes(new qvSimpleAxes) {
    constexpr int first_four_on[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    the_light_state = new qvLightState(8, first_four_on);
}

// Delegates first, because become writes through the handles and needs them filled.
qvViewShadingContext::qvViewShadingContext(utCopy, const qvViewShadingContext& other)
    : qvViewShadingContext() {
    become(utCOPY, other);
}

qvViewShadingContext::~qvViewShadingContext() = default;

// Copies settings only. the_view, the_state, the saved renderer values and the count of network
// renders belong to the hooks now running on this context and stay as they are.
qvViewShadingContext& qvViewShadingContext::become(utCopy, const qvViewShadingContext& other) {
    if (this == &other)
        return *this;
    the_light_set->become(utCOPY, *other.the_light_set);
    the_light_state->become(utCOPY, *other.the_light_state);
    the_hlhsr_mode = other.the_hlhsr_mode;
    the_hlhsr_mode_set = other.the_hlhsr_mode_set;
    the_reflection_model->model(other.reflection_model());
    the_reflection_model_set = other.the_reflection_model_set;
    the_shading_method->method(other.shading_method());
    the_shading_method_set = other.the_shading_method_set;
    the_triangle_block_shading->become(utCOPY, *other.the_triangle_block_shading);
    the_triangle_block_shading_set = other.the_triangle_block_shading_set;
    the_back_face_flag->value(other.back_face_flag());
    the_back_face_flag_set = other.the_back_face_flag_set;
    the_back_face_colour = new qvBackFaceSurfColour(other.the_back_face_colour->colour());
    the_back_face_colour_set = other.the_back_face_colour_set;
    the_back_face_attributes->become(utCOPY, *other.the_back_face_attributes);
    the_back_face_attributes_set = other.the_back_face_attributes_set;
    the_depth_cueing = other.the_depth_cueing;
    the_depth_cueing_set = other.the_depth_cueing_set;
    the_depth_cue_control = other.the_depth_cue_control;
    the_antialias_lines = other.the_antialias_lines;
    the_antialias_lines_set = other.the_antialias_lines_set;
    the_background.become(utCOPY, other.the_background);
    // Made again, in this context's colours, when it is next needed.
    the_background_block = nullptr;
    // The view env is shared with the other context, textures included, while the axes are copied.
    the_view_env = other.the_view_env;
    if (other.the_axes)
        the_axes = other.the_axes->copy();
    return *this;
}

// Copies into the object already held. After light_set(qvLightSet*) that is the caller's own
// object, so the change shows there too.
void qvViewShadingContext::light_set(const qvLightSet& set) {
    the_light_set->become(utCOPY, set);
}

// Holds the given object itself, not a copy. Null is ignored, which keeps the_light_set fit to
// dereference.
void qvViewShadingContext::light_set(qvLightSet* set) {
    if (set)
        the_light_set = set;
}

void qvViewShadingContext::light_state(const qvLightState& state) {
    the_light_state->become(utCOPY, state);
}

// Shares the object and ignores null, as the pointer form of light_set does.
void qvViewShadingContext::light_state(qvLightState* state) {
    if (state)
        the_light_state = state;
}

// Raises the flag even when the mode equals the present one: from then on the context imposes its
// mode at begin and erase. This setter and those below never lower their flags again; only become
// can, by copying a 0.
void qvViewShadingContext::set_hlhsr_mode(qvHLHSRMode mode) {
    the_hlhsr_mode = mode;
    the_hlhsr_mode_set = 1;
}

void qvViewShadingContext::reflection_model(qvReflectionModelType model) {
    the_reflection_model->model(model);
    the_reflection_model_set = 1;
}

void qvViewShadingContext::shading_method(qvShadingMethodType method) {
    the_shading_method->method(method);
    the_shading_method_set = 1;
}

void qvViewShadingContext::triangle_block_shading(const qvTriangleBlockShading& shading) {
    the_triangle_block_shading->become(utCOPY, shading);
    the_triangle_block_shading_set = 1;
}

void qvViewShadingContext::back_face_flag(int on) {
    the_back_face_flag->value(on);
    the_back_face_flag_set = 1;
}

// Puts a new element in place of the old one, so a holder of the earlier element sees no change.
void qvViewShadingContext::back_face_surf_colour(const qvBackFaceSurfColour& colour) {
    the_back_face_colour = new qvBackFaceSurfColour(colour.colour());
    the_back_face_colour_set = 1;
}

void qvViewShadingContext::back_face_reflection_attributes(
    const qvBackFaceReflectionAttributes& attributes) {
    the_back_face_attributes->become(utCOPY, attributes);
    the_back_face_attributes_set = 1;
}

// Passing 0 is an override too: it raises the set flag, so pre_view_begin then switches depth
// cueing off in a renderer that had it on.
void qvViewShadingContext::enable_depth_cueing(int on) {
    the_depth_cueing = on;
    the_depth_cueing_set = 1;
}

void qvViewShadingContext::antialias_lines(int on) {
    the_antialias_lines = on;
    the_antialias_lines_set = 1;
}

// Null whenever no view is held, which is why the hooks test the result before using it.
qvRenderer* qvViewShadingContext::renderer() const {
    return the_view ? the_view->renderer() : nullptr;
}

// Changes the renderer's modes before the view begins. What needs drawing waits for
// post_view_begin.
void qvViewShadingContext::pre_view_begin(qvView* view) {
    if (is_drawing_itself)
        return;
    // Must be tested before the_state is overwritten, or post_view_end could not tell that this
    // begin lies inside a network render.
    if (the_state == rendering_network)
        the_saved_state = rendering_network;
    the_state = qvVIEW_SHADING_CONTEXT_IN_BEGIN;
    the_view = view;
    qvRenderer* r = renderer();
    if (!r)
        return;
    // Slot 0 is the one that the_light_set_index, made with 0, selects in post_view_begin.
    r->set_lightset(the_light_set.get(), 0);
    if (the_hlhsr_mode_set) {
        the_saved_hlhsr_mode = r->hlhsr_mode();
        r->set_hlhsr_mode(the_hlhsr_mode);
    }
    // One flag covers both the switch and the control values, so both are saved here and both are
    // restored at the end.
    if (the_depth_cueing_set) {
        the_saved_depth_cueing = r->enabled_depth_cueing();
        r->enable_depth_cueing(the_depth_cueing);
        the_saved_depth_cue_control = r->depth_cueing();
        r->depth_cueing(the_depth_cue_control);
    }
    if (the_antialias_lines_set) {
        the_saved_antialias_lines = r->antialias_lines();
        r->antialias_lines(the_antialias_lines);
    }
}

// Draws the light index and light state at every begin, but an optional attribute only if its
// setter was called. The back face flag made by the constructor, for example, is not drawn while
// the_back_face_flag_set is 0.
void qvViewShadingContext::post_view_begin() {
    if (is_drawing_itself)
        return;
    the_state = qvVIEW_SHADING_CONTEXT_BEGUN;
    qvRenderer* r = renderer();
    if (!r)
        return;
    r->draw(the_light_set_index.get());
    r->draw(the_light_state.get());
    const auto override = [&](int set, qvGraphicalElement* attribute) {
        if (set)
            r->draw(attribute);
    };
    override(the_reflection_model_set, the_reflection_model.get());
    override(the_shading_method_set, the_shading_method.get());
    override(the_triangle_block_shading_set, the_triangle_block_shading.get());
    override(the_back_face_flag_set, the_back_face_flag.get());
    override(the_back_face_colour_set, the_back_face_colour.get());
    override(the_back_face_attributes_set, the_back_face_attributes.get());
    if (the_view_env)
        the_view_env->apply_env_to_renderer(r);
}

void qvViewShadingContext::pre_view_end() {
    if (!is_drawing_itself)
        the_state = qvVIEW_SHADING_CONTEXT_IN_END;
}

// Undoes pre_view_begin by testing the same set flags. They must not be raised between the two
// calls, since the saved value would then not come from this begin. The light set is not put back.
void qvViewShadingContext::restore_renderer_settings(qvRenderer& r) const {
    if (the_view_env)
        the_view_env->unapply_env_to_renderer(&r);
    if (the_hlhsr_mode_set)
        r.set_hlhsr_mode(the_saved_hlhsr_mode);
    if (the_depth_cueing_set) {
        r.enable_depth_cueing(the_saved_depth_cueing);
        r.depth_cueing(the_saved_depth_cue_control);
    }
    if (the_antialias_lines_set)
        r.antialias_lines(the_saved_antialias_lines);
}

void qvViewShadingContext::post_view_end() {
    if (is_drawing_itself)
        return;
    // A begin inside a network render returns to that state: 5 was saved at begin, becomes
    // the_state again, and the saved copy goes back to 0 so that the next plain begin and end
    // finish in the default state.
    if (the_saved_state == rendering_network) {
        the_state = rendering_network;
        the_saved_state = 0;
    } else {
        the_state = qvVIEW_SHADING_CONTEXT_DEFAULT;
    }
    // Has to come before the_view is forgotten, because renderer() finds the renderer through it.
    if (qvRenderer* r = renderer())
        restore_renderer_settings(*r);
    // The state alone is not enough. An erase within a network render leaves the state at default,
    // so a begin and end after it arrive here with the default state while the_network_renders is
    // still 1, and the view must be kept.
    if (the_state == qvVIEW_SHADING_CONTEXT_DEFAULT && !the_network_renders)
        the_view = nullptr;
}

// Only the hidden-surface mode is imposed for an erase; the other settings wait for
// pre_view_begin.
void qvViewShadingContext::pre_view_erase(qvView* view) {
    if (is_drawing_itself)
        return;
    the_state = erasing;
    the_view = view;
    qvRenderer* r = renderer();
    if (r && the_hlhsr_mode_set) {
        the_saved_hlhsr_mode = r->hlhsr_mode();
        r->set_hlhsr_mode(the_hlhsr_mode);
    }
}

void qvViewShadingContext::post_view_erase() {
    if (is_drawing_itself)
        return;
    the_state = qvVIEW_SHADING_CONTEXT_DEFAULT;
    // The callback may begin and end the view, which forgets the view and saves the renderer's
    // mode over the one that this erase saved.
    qvView* const view = the_view;
    const qvHLHSRMode saved_mode = the_saved_hlhsr_mode;
    // A callback takes the place of the context's own background. is_drawing_itself stays 0 for
    // it, so a begin and end made by the callback get the full settings.
    if (the_background.do_callback()) {
        the_background.execute_callback(view);
    } else if (view && view->renderer() &&
               (the_background.graduated_background() || the_background.background_image())) {
        the_view = view;
        // Raised so that hooks set off by the drawing return at once and leave the_state and
        // the_view alone.
        is_drawing_itself = 1;
        draw_background();
        is_drawing_itself = 0;
    }
    qvRenderer* r = view ? view->renderer() : nullptr;
    if (r && the_hlhsr_mode_set)
        r->set_hlhsr_mode(saved_mode);
    // A network render keeps its view to the end, whatever it erases meanwhile.
    the_view = the_network_renders ? view : nullptr;
}

// Counts renders, since they may nest: with two open, the first post call brings the count to 1
// and keeps the view, and the second brings it to 0 and forgets it.
void qvViewShadingContext::pre_view_render_network(qvView* view) {
    if (is_drawing_itself)
        return;
    the_state = rendering_network;
    ++the_network_renders;
    // A view already held by an enclosing render or begin stays in place.
    if (!the_view)
        the_view = view;
}

void qvViewShadingContext::post_view_render_network() {
    if (is_drawing_itself)
        return;
    the_state = qvVIEW_SHADING_CONTEXT_DEFAULT;
    // Stops at 0, so a post call without its pre call cannot make the count negative and upset
    // later pairs.
    the_network_renders = std::max(the_network_renders - 1, 0);
    if (the_axes && the_axes->on() && the_view) {
        // Held: the axes may replace themselves while they draw.
        const qvHandle<qvAxes> axes = the_axes;
        // Drawing the axes may run the view's hooks again. Without this flag they would change the
        // state and the count, or draw the axes once more.
        is_drawing_itself = 1;
        axes->draw(the_view);
        is_drawing_itself = 0;
    }
    if (!the_network_renders)
        the_view = nullptr;
}

// The depth decides how much is dumped: at 0 the light objects appear as addresses only and the
// saved renderer values are left out. The attributes are written in full either way.
void qvViewShadingContext::print(std::ostream& out, int depth) const {
    qvPrintFrame frame(out, "qvViewShadingContext");
    frame.line(static_cast<qvViewShadingContextState>(the_state));
    const auto held = [&](const char* label, const void* address, const auto& object) {
        out << label << address;
        // The object's own dump ends its line.
        if (depth > 0) {
            out << " = ";
            object.print(out);
        } else {
            out << '\n';
        }
    };
    held("Light set is ", the_light_set.get(), *the_light_set);
    held("Light state is ", the_light_state.get(), *the_light_state);
    frame.line("Hlhsr mode is ", the_hlhsr_mode)
        .line("Hlhsr mode set flag is ", the_hlhsr_mode_set);
    // Writes the value whether or not it is in force; the set flag on the following line tells
    // which.
    const auto attribute = [&](const char* label, const qvGraphicalElement& element,
                               const char* set_label, int set) {
        out << label;
        element.print(out);
        frame.line(set_label, set);
    };
    attribute("Reflection model is ", *the_reflection_model, "Reflection model set flag is ",
              the_reflection_model_set);
    attribute("Shading method is ", *the_shading_method, "Shading method set flag is ",
              the_shading_method_set);
    attribute("Triangle block shading is ", *the_triangle_block_shading,
              "Triangle block shading set flag is ", the_triangle_block_shading_set);
    attribute("Back face flag is ", *the_back_face_flag, "Back face flag set flag is ",
              the_back_face_flag_set);
    attribute("Back face surface colour is ", *the_back_face_colour,
              "Back face surface colour set flag is ", the_back_face_colour_set);
    attribute("Back face reflection attributes is ", *the_back_face_attributes,
              "Back face reflection attributes set flag is ", the_back_face_attributes_set);
    frame.line("Depth cue flag is ", the_depth_cueing)
        .line("Depth cue set flag is ", the_depth_cueing_set)
        .line("Antialias lines flag is ", the_antialias_lines)
        .line("Antialias lines set flag is ", the_antialias_lines_set);
    out << "Depth cue control state is " << the_depth_cue_control;
    the_background.print(out, 1);
    if (depth > 0) {
        frame.line("Saved hlhsr mode is ", the_saved_hlhsr_mode)
            .line("Saved depth cue flag is ", the_saved_depth_cueing)
            .line("Saved antialias lines flag is ", the_saved_antialias_lines);
        out << "Saved depth cue control state is " << the_saved_depth_cue_control;
    }
    if (the_axes)
        the_axes->print(out);
}

// Passes depth 1, so streaming a context gives the long form.
std::ostream& operator<<(std::ostream& out, const qvViewShadingContext& context) {
    context.print(out, 1);
    return out;
}
