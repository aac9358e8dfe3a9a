#pragma once

#include <qvs/base/base.h>
#include <qvs/base/handle.h>
#include <qvs/base/shading_enums.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/shading/axes.h>
#include <qvs/shading/complex_background.h>
#include <qvs/shading/depth_cue_control.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/view_env.h>
#include <qvs/tblock/triangle_block.h>

#include <iosfwd>

class qvRenderer;
class qvView;

/// Which of its hooks a view shading context last ran. The context also stores 4 while an erase
/// is under way and 5 while a network render is, which have no names.
enum qvViewShadingContextState : int {
    qvVIEW_SHADING_CONTEXT_DEFAULT,
    qvVIEW_SHADING_CONTEXT_IN_BEGIN,
    qvVIEW_SHADING_CONTEXT_BEGUN,
    qvVIEW_SHADING_CONTEXT_IN_END,
};
std::ostream& operator<<(std::ostream& out, qvViewShadingContextState state);

/// The shading settings of one view: its light set and light state, which every redraw of the
/// view installs, and overrides of shading attributes and renderer settings, each applied only
/// while its set flag is 1.
///
/// The view calls the hooks around its begin, end, erase and network render. Begin installs the
/// lights and overrides in the renderer, end puts back the renderer settings it changed. The
/// context remembers the view from a pre hook until the post hook that ends in the default
/// state, and through a whole network render.
class qvViewShadingContext : public qvBase {
public:
    UT_DECLARE_TYPE(qvViewShadingContext, qvBase);

    /// The default light set with lights 0 to 3 on and 4 to 7 off, and no override set.
    qvViewShadingContext();
    qvViewShadingContext(utCopy, const qvViewShadingContext& other);
    ~qvViewShadingContext() override;

    /// Copies the lights and every override with its set flag; not the state, the remembered
    /// view or the renderer settings saved for a redraw.
    qvViewShadingContext& become(utCopy, const qvViewShadingContext& other);

    /// \name Lights, always applied
    /// \{
    /// Takes the other set's entries, sharing its lights; entries beyond its last stay.
    void light_set(const qvLightSet& set);
    /// Holds the set instead of the one held; null is ignored.
    void light_set(qvLightSet* set);
    const qvLightSet& light_set() const { return *the_light_set; }
    qvLightSet& light_set() { return *the_light_set; }
    void light_state(const qvLightState& state);
    /// Holds the state instead of the one held; null is ignored.
    void light_state(qvLightState* state);
    const qvLightState& light_state() const { return *the_light_state; }
    /// \}

    /// \name Overrides
    /// Each setter stores the value and sets its flag.
    /// \{
    void set_hlhsr_mode(qvHLHSRMode mode);
    qvHLHSRMode hlhsr_mode() const { return the_hlhsr_mode; }
    void reflection_model(qvReflectionModelType model);
    qvReflectionModelType reflection_model() const { return the_reflection_model->model(); }
    void shading_method(qvShadingMethodType method);
    qvShadingMethodType shading_method() const { return the_shading_method->method(); }
    void triangle_block_shading(const qvTriangleBlockShading& shading);
    const qvTriangleBlockShading& triangle_block_shading() const {
        return *the_triangle_block_shading;
    }
    void back_face_flag(int on);
    int back_face_flag() const { return the_back_face_flag->value(); }
    void back_face_surf_colour(const qvBackFaceSurfColour& colour);
    const qvBackFaceSurfColour& back_face_surf_colour() const { return *the_back_face_colour; }
    void back_face_reflection_attributes(const qvBackFaceReflectionAttributes& attributes);
    const qvBackFaceReflectionAttributes& back_face_reflection_attributes() const {
        return *the_back_face_attributes;
    }
    void enable_depth_cueing(int on);
    int enabled_depth_cueing() const { return the_depth_cueing; }
    /// Copies the control, which is applied only while depth cueing is set; sets no flag.
    void depth_cueing(const qvDepthCueControl& control) { the_depth_cue_control = control; }
    const qvDepthCueControl& depth_cueing() const { return the_depth_cue_control; }
    void antialias_lines(int on);
    int antialias_lines() const { return the_antialias_lines; }
    /// \}

    /// \name Background
    /// What the view shows behind its scene after each erase; a callback registered with it
    /// draws instead of the context.
    /// \{
    void complex_background(const qvComplexBackground& background);
    qvComplexBackground& complex_background() { return the_background; }
    const qvComplexBackground& complex_background() const { return the_background; }
    void top_colour(const gsColour& colour);
    const gsColour& top_colour() const { return the_background.top_colour(); }
    void bottom_colour(const gsColour& colour);
    const gsColour& bottom_colour() const { return the_background.bottom_colour(); }
    void graduated_background(int on) { the_background.graduated_background(on); }
    int graduated_background() const { return the_background.graduated_background(); }
    /// \}

    /// Holds a copy of the axes, which are drawn over the view after each network render while
    /// they are on. A new context has simple axes that are off.
    void axes(const qvAxes& axes) { the_axes = axes.copy(); }
    qvAxes& axes() { return *the_axes; }
    const qvAxes& axes() const { return *the_axes; }
    const qvAxes* held_axes() const { return the_axes.get(); }

    /// The environment map that each begin of the view applies to the renderer and its end
    /// removes; held, and null for none.
    void view_env(qvViewEnv* environment) { the_view_env = environment; }
    qvViewEnv* view_env() const { return the_view_env.get(); }

    /// \name Hooks, called by the view
    /// Each does nothing while the context draws through the view itself.
    /// \{
    void pre_view_begin(qvView* view);
    void post_view_begin();
    void pre_view_end();
    void post_view_end();
    void pre_view_erase(qvView* view);
    void post_view_erase();
    void pre_view_render_network(qvView* view);
    void post_view_render_network();
    /// \}

    /// The last hook's state, or 4 or 5 while an erase or a network render is under way.
    int state() const { return the_state; }
    /// The view between a pre hook and the post hook that forgets it; null otherwise.
    qvView* view() const { return the_view; }

    /// Above depth 0 the light set and state print whole, and the saved settings follow.
    void print(std::ostream& out, int depth) const;

private:
    qvViewShadingContext(const qvViewShadingContext&) = default;
    qvViewShadingContext& operator=(const qvViewShadingContext&) = default;

    /// The view's renderer, or null without a view or renderer.
    qvRenderer* renderer() const;
    /// Gives the renderer back the settings that the overrides replaced for a redraw.
    void restore_renderer_settings(qvRenderer& renderer) const;
    /// Makes the background's four nodes and two triangles when there are none, and colours the
    /// top nodes with the top colour and the bottom ones with the bottom colour.
    void set_up_triangles();
    /// The gradient, the background image and the logo, drawn across the view's window on its
    /// view plane, unless the driver draws backgrounds itself.
    void draw_background();
    /// The logo, written in pixels at the place that its alignment names.
    void draw_logo_image();

    qvHandle<qvLightSet> the_light_set;
    qvHandle<qvLightState> the_light_state;
    qvHLHSRMode the_hlhsr_mode = qvHL_HSR_OFF;
    int the_hlhsr_mode_set = 0;
    qvHandle<qvReflectionModel> the_reflection_model;
    int the_reflection_model_set = 0;
    qvHandle<qvShadingMethod> the_shading_method;
    int the_shading_method_set = 0;
    qvHandle<qvTriangleBlockShading> the_triangle_block_shading;
    int the_triangle_block_shading_set = 0;
    qvHandle<qvBackFaceFlag> the_back_face_flag;
    int the_back_face_flag_set = 0;
    qvHandle<qvBackFaceSurfColour> the_back_face_colour;
    int the_back_face_colour_set = 0;
    qvHandle<qvBackFaceReflectionAttributes> the_back_face_attributes;
    int the_back_face_attributes_set = 0;
    int the_depth_cueing = 0;
    int the_depth_cueing_set = 0;
    qvDepthCueControl the_depth_cue_control{qvDEPTH_CUE_LINEAR_FRONT_BACK};
    int the_antialias_lines = 0;
    int the_antialias_lines_set = 0;
    int the_state = qvVIEW_SHADING_CONTEXT_DEFAULT;
    int the_saved_state = 0;
    qvView* the_view = nullptr;
    qvHandle<qvLightSetIndex> the_light_set_index;
    qvHLHSRMode the_saved_hlhsr_mode = qvHL_HSR_OFF;
    int the_saved_depth_cueing = 0;
    qvDepthCueControl the_saved_depth_cue_control{qvDEPTH_CUE_LINEAR_FRONT_BACK};
    int the_saved_antialias_lines = 0;
    qvComplexBackground the_background;
    /// Made on first use.
    qvHandle<qvTriangleBlock> the_background_block;
    qvHandle<qvAxes> the_axes;
    qvHandle<qvViewEnv> the_view_env;
    int is_drawing_itself = 0;
    /// Network renders under way, through which the view stays remembered.
    int the_network_renders = 0;
};

std::ostream& operator<<(std::ostream& out, const qvViewShadingContext& context);
