#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/base/error.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>

#include <GL/glew.h>

#include <algorithm>
#include <numbers>

namespace {

/// A level of the modelling stack with the identity as its transform, for the life of the guard:
/// lights given inside it are taken in world coordinates under the view.
class gsOGLDisableModelXform {
public:
    explicit gsOGLDisableModelXform(qvGLDriver& driver) : the_driver(driver) {
        static const giXform3 identity;
        the_driver.push_modelling_stack();
        the_driver.set_modelling(identity, qvXFORM_REPLACE);
    }
    gsOGLDisableModelXform(const gsOGLDisableModelXform&) = delete;
    gsOGLDisableModelXform& operator=(const gsOGLDisableModelXform&) = delete;
    ~gsOGLDisableModelXform() { the_driver.pop_modelling_stack(); }

private:
    qvGLDriver& the_driver;
};

struct Rgba {
    GLfloat v[4];
};

Rgba rgba(double r, double g, double b, double a) {
    return {{GLfloat(r), GLfloat(g), GLfloat(b), GLfloat(a)}};
}

Rgba direction_from(const giVector3& v, double w) {
    return rgba(v.x, v.y, v.z, w);
}

bool specular(qvReflectionModelType model) {
    return model == qvREFLECTION_SPECULAR || model == qvREFLECTION_SPECULAR_LOCAL;
}

} // namespace

void qvGLDriver::shading_method(qvShadingMethodType method) {
    const qvShadingMethodType previous = the_shading_context->shading_method();
    if (method == previous)
        return;
    qvDriver::shading_method(method);
    if (previous == qvPHONG_SHADING)
        sort_out_function_ptrs();
    sort_out_shading();
}

void qvGLDriver::reflection_model(qvReflectionModelType model) {
    if (model == the_shading_context->reflection_model())
        return;
    qvDriver::reflection_model(model);
    sort_out_shading();
}

void qvGLDriver::surf_colour(const gsColour& colour) {
    qvDriver::surf_colour(colour);
    material_changed = 1;
}

void qvGLDriver::reflection_attributes(const qvReflectionAttributes& attributes) {
    qvDriver::reflection_attributes(attributes);
    material_changed = 1;
}

void qvGLDriver::back_face_flag(int on) {
    qvDriver::back_face_flag(on);
    material_changed = 1;
    back_face_material_changed = 1;
}

void qvGLDriver::back_face_surf_colour(const gsColour& colour) {
    qvDriver::back_face_surf_colour(colour);
    if (the_shading_context->back_face_on())
        back_face_material_changed = 1;
}

void qvGLDriver::back_face_reflection_attributes(const qvReflectionAttributes& attributes) {
    qvDriver::back_face_reflection_attributes(attributes);
    if (the_shading_context->back_face_on())
        back_face_material_changed = 1;
}

void qvGLDriver::light_state(const qvLightState& state) {
    qvDriver::light_state(state);
    // A state given before the frame's shading reaches GL too: a list replayed first, which
    // switches lighting on itself, is lit by the lights that the state names.
    // Its errors are reported when the shading installs it again.
    const qvShadingMethodType method = the_shading_context->shading_method();
    if (method == qvFLAT_SHADING || method == qvGOURAUD_SHADING)
        set_light_state(state);
    else if (method == qvMAX_SHADING_METHOD_TYPE)
        set_light_state(state, false);
}

void qvGLDriver::sync_attributes(qvSyncAttributesType what) {
    if (what == qvSYNC_SHADING) {
        sort_out_shading();
    } else if (what == qvSYNC_MATERIALS) {
        sort_out_front_facing_material();
        sort_out_back_facing_material();
    }
}

// A light numbered beyond GL's lights has no GL name, and naming it would leave a GL error
// pending for whoever asks next.
template <class Wanted>
void qvGLDriver::define_lights(Wanted wanted) {
    const qvLightSet& lights = the_shading_context->light_set();
    const gsOGLDisableModelXform world(*this);
    const int count = std::min(lights.nelements(), the_gl_max_lights);
    for (int i = 0; i < count; ++i)
        if (const qvLight* light = lights[i]; light && wanted(i, *light))
            set_light(i, light);
}

// Lights go to GL whenever lighting is on or wanted: lines and markers switch it off for a while,
// and the next block switches it on again with the lights as they are then.
// A light that the light state has switched on in GL is defined too, whatever lighting is now.
void qvGLDriver::lightset(qvLightSet* set) {
    qvDriver::lightset(set);
    if (!set)
        return;
    const bool lighting = the_gl_lights_on || the_gl_lighting_wanted;
    define_outside_lists([&] {
        define_lights([lighting](int i, const qvLight& light) {
            return light.type() != qvOBSERVER_LIGHT &&
                   (lighting || glIsEnabled(GL_LIGHT0 + GLenum(i)));
        });
    });
}

void qvGLDriver::define_outside_lists(const std::function<void()>& work) {
    if (the_compiled_names)
        outside_display_list(work);
    else if (!gl_list_open())
        work();
}

void qvGLDriver::define_lights_for_list() {
    if (recording_list())
        return;
    if (the_observer_lights_invalid_flag) {
        the_observer_lights_invalid_flag = 0;
        qvDriver::reinstall_observer_lights();
    }
    define_lights([](int, const qvLight&) { return true; });
}

// Every light whose direction the camera gives goes to GL again: a sky or environment light of a
// light set given while lighting is on has no direction until this has run.
void qvGLDriver::reinstall_observer_lights() {
    qvDriver::reinstall_observer_lights();
    if (the_gl_lights_on || the_gl_lighting_wanted)
        define_outside_lists([&] {
            define_lights([](int, const qvLight& light) {
                const qvLightType type = light.type();
                return type == qvOBSERVER_LIGHT || type == qvSKY_LIGHT || type == qvENV_LIGHT;
            });
        });
}

void qvGLDriver::sort_out_shading() {
    const qvShadingMethodType method = the_shading_context->shading_method();
    const qvReflectionModelType model = the_shading_context->reflection_model();
    if (method == qvMAX_SHADING_METHOD_TYPE || model == qvMAX_REFLECTION_MODEL_TYPE)
        return;
    GLint shade_model = GL_FLAT;
    glGetIntegerv(GL_SHADE_MODEL, &shade_model);
    const auto shade = [shade_model](GLenum wanted) {
        if (GLenum(shade_model) != wanted)
            glShadeModel(wanted);
    };

    if (!specular(model)) {
        if (method == qvGOURAUD_SHADING)
            shade(GL_SMOOTH);
        else if (shade_model == GL_SMOOTH)
            shade(GL_FLAT);
        if (the_gl_lights_on) {
            glDisable(GL_LIGHTING);
            the_gl_lights_on = 0;
            if (current_colour) {
                const gsColour colour = *current_colour;
                current_colour.reset();
                set_colour(colour);
            }
        }
        the_gl_lighting_wanted = 0;
        return;
    }

    switch (method) {
    case qvFLAT_SHADING:
    case qvGOURAUD_SHADING:
        // The normals sent with a block decide whether it looks flat or smooth.
        shade(GL_SMOOTH);
        if (!the_gl_lights_on) {
            if (the_observer_lights_invalid_flag) {
                the_observer_lights_invalid_flag = 0;
                qvDriver::reinstall_observer_lights();
            }
            // The lights in force are the frame's: a list being compiled switches lighting on
            // and leaves the lights to whatever frame calls it.
            const qvLightState& state = the_shading_context->light_state();
            define_outside_lists([&] {
                define_lights([&state](int i, const qvLight&) { return state.light_no_is_on(i); });
                set_light_state(state);
            });
            glEnable(GL_LIGHTING);
            the_gl_lights_on = 1;
        }
        // Run also while lighting is on: the local viewer may have changed.
        def_light_model(model);
        the_gl_lighting_wanted = 1;
        break;
    case qvPHONG_SHADING:
        shade(GL_FLAT);
        if (the_draw_quality.triangle_block_rendering() == qvUSE_HARDWARE_TRIANGLE_BLOCK) {
            // Blocks go to the software shader while the setting itself stays hardware.
            the_draw_quality.triangle_block_rendering(qvUSE_SOFTWARE_TRIANGLE_BLOCK);
            sort_out_function_ptrs();
            the_draw_quality.triangle_block_rendering(qvUSE_HARDWARE_TRIANGLE_BLOCK);
        }
        break;
    default:
        shade(GL_FLAT);
        qvSerr(qvERR_SHADING_METHOD_UNSUPPORTED);
        break;
    }
}

void qvGLDriver::def_light_model(qvReflectionModelType model) {
    const Rgba ambient = rgba(0, 0, 0, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.v);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, model == qvREFLECTION_SPECULAR_LOCAL);
    const bool two_sided = !the_renderer || the_renderer->two_sided_lighting_enabled();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, two_sided);
    sort_out_colour_control();
}

void qvGLDriver::sort_out_colour_control() {
    // With no specular light on either face the secondary colour is black, and adding it after
    // texturing changes no pixel: a single colour spares GL a colour to carry for every vertex
    // and to interpolate for every pixel.
    // A list is replayed over faces that it may not set, so it keeps the specular colour apart.
    const bool compiling = the_compiled_names != nullptr || gl_list_open();
    if (the_has_separate_specular)
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, compiling || the_specular_faces != 0
                                                            ? GL_SEPARATE_SPECULAR_COLOR_EXT
                                                            : GL_SINGLE_COLOR_EXT);
}

void qvGLDriver::set_light(int i, const qvLight* light) {
    Rgba ambient = rgba(0, 0, 0, 1);
    Rgba diffuse = rgba(0, 0, 0, 1);
    Rgba position = rgba(0, 0, 0, 0);
    GLfloat spot_direction[3] = {0, 0, 0};
    GLfloat spot_exponent = 0;
    GLfloat spot_cutoff = 180;
    const gsColour& c = light->colour();
    const Rgba coloured = rgba(c.red(), c.green(), c.blue(), 1);
    const auto world_direction = [light] {
        return static_cast<const qvViewDependentLight*>(light)->world_direction();
    };
    switch (light->type()) {
    case qvAMBIENT_LIGHT:
        ambient = coloured;
        break;
    case qvPOINT_LIGHT: {
        const giPoint3 p = static_cast<const qvPointLight*>(light)->position();
        diffuse = coloured;
        position = rgba(p.x, p.y, p.z, 1);
        break;
    }
    case qvDIRECTIONAL_LIGHT:
        diffuse = coloured;
        position = direction_from(-static_cast<const qvDirectionalLight*>(light)->direction(), 0);
        break;
    case qvSPOT_LIGHT: {
        const auto* spot = static_cast<const qvSpotLight*>(light);
        const giPoint3 p = spot->position();
        const giVector3 d = spot->direction();
        diffuse = coloured;
        position = rgba(p.x, p.y, p.z, 1);
        spot_direction[0] = GLfloat(d.x);
        spot_direction[1] = GLfloat(d.y);
        spot_direction[2] = GLfloat(d.z);
        spot_exponent = GLfloat(spot->exponent());
        spot_cutoff = GLfloat(spot->spread_angle() * 180.0 / std::numbers::pi);
        break;
    }
    case qvOBSERVER_LIGHT:
    case qvENV_LIGHT:
        diffuse = coloured;
        position = direction_from(-world_direction(), 0);
        break;
    case qvSKY_LIGHT: {
        const auto brighter = [](double channel) { return std::min(1.33 * channel, 1.0); };
        diffuse = rgba(brighter(c.red()), brighter(c.green()), brighter(c.blue()), 1);
        position = direction_from(-world_direction(), 0);
        break;
    }
    default:
        break;
    }
    const Rgba specular = {{diffuse.v[0], diffuse.v[1], diffuse.v[2], 1}};
    const GLenum name = GL_LIGHT0 + GLenum(i);
    glLightfv(name, GL_AMBIENT, ambient.v);
    glLightfv(name, GL_DIFFUSE, diffuse.v);
    glLightfv(name, GL_SPECULAR, specular.v);
    glLightfv(name, GL_POSITION, position.v);
    glLightfv(name, GL_SPOT_DIRECTION, spot_direction);
    glLightf(name, GL_SPOT_EXPONENT, spot_exponent);
    glLightf(name, GL_SPOT_CUTOFF, spot_cutoff);
    glLightf(name, GL_CONSTANT_ATTENUATION, 1);
    glLightf(name, GL_LINEAR_ATTENUATION, 0);
    glLightf(name, GL_QUADRATIC_ATTENUATION, 0);
}

void qvGLDriver::set_light_state(const qvLightState& state, bool report) {
    const auto beyond = [this, report](int n) {
        if (n < the_gl_max_lights && n >= 0)
            return false;
        if (report)
            qvSerr(qvERR_GL_TOO_MANY_LIGHTS);
        return true;
    };
    for (const int n : state.lights_on())
        beyond(n);
    // A list records only which lights go on and off: a light that it darkened and later
    // switches on again would stay dark under the definitions that its caller gives.
    const bool recording = recording_list();
    for (const int n : state.lights_off()) {
        if (beyond(n))
            continue;
        const Rgba dark = rgba(0, 0, 0, 0);
        glDisable(GL_LIGHT0 + GLenum(n));
        if (!recording)
            glLightfv(GL_LIGHT0 + GLenum(n), GL_DIFFUSE, dark.v);
    }
    const qvLightSet& lights = the_shading_context->light_set();
    for (const int n : state.lights_on()) {
        if (beyond(n))
            continue;
        const GLenum name = GL_LIGHT0 + GLenum(n);
        // Switching a light off darkened it, so it must be defined again to shine.
        if (!glIsEnabled(name)) {
            if (const qvLight* light = lights[n]) {
                define_outside_lists([&] {
                    const gsOGLDisableModelXform world(*this);
                    set_light(n, light);
                });
            }
        }
        glEnable(name);
    }
}

void qvGLDriver::sort_out_front_facing_material() {
    const qvShadingContext& context = *the_shading_context;
    if (material_changed) {
        material_changed = 0;
        install_material(context.back_face_on() ? GL_FRONT : GL_FRONT_AND_BACK,
                         context.reflection_attributes(), context.surf_colour());
    }
    if (context.reflection_model() == qvREFLECTION_NONE ||
        context.shading_method() == qvFLAT_SHADING) {
        const int mono = the_mono_output;
        const int white = the_white_background;
        the_mono_output = 0;
        the_white_background = 0;
        set_colour(context.surf_colour());
        the_mono_output = mono;
        the_white_background = white;
    }
    current_colour.reset();
}

void qvGLDriver::sort_out_back_facing_material() {
    if (!back_face_material_changed)
        return;
    back_face_material_changed = 0;
    const qvShadingContext& context = *the_shading_context;
    if (context.back_face_on())
        install_material(GL_BACK, context.back_face_reflection_attributes(),
                         context.back_face_surf_colour());
}

void qvGLDriver::install_material(unsigned int face, const qvReflectionAttributes& attributes,
                                  const gsColour& colour) {
    double alpha = 1.0;
    if (attributes.transmission() > 1e-5)
        alpha = 1.0 - attributes.transmission();
    else if (the_clip_planes && the_clip_planes->any_active() &&
             the_clip_planes->clip_action() == 1)
        alpha = the_clip_planes->transparency();
    const double r = colour.red(), g = colour.green(), b = colour.blue();
    const double ka = attributes.ambient(), kd = attributes.diffuse();
    const Rgba ambient = rgba(ka * r, ka * g, ka * b, alpha);
    const Rgba diffuse = rgba(kd * r, kd * g, kd * b, alpha);
    const double ks = attributes.specular();
    const gsColour& sc = attributes.specular_colour_const();
    const Rgba specular = rgba(ks * sc.red(), ks * sc.green(), ks * sc.blue(), 1);
    const GLfloat shininess = GLfloat(std::min(attributes.specular_concentration(), 128.0));
    double factor = -1;
    Rgba emission;
    if (attributes.emission_factor(factor) && factor >= 0) {
        emission = rgba(factor * r, factor * g, factor * b, 1);
    } else {
        const double* e = attributes.rgb_emissive_colour();
        emission = rgba(e[0], e[1], e[2], 1);
    }
    SentMaterial wanted{};
    std::ranges::copy(ambient.v, wanted.ambient);
    std::ranges::copy(diffuse.v, wanted.diffuse);
    std::ranges::copy(specular.v, wanted.specular);
    std::ranges::copy(emission.v, wanted.emission);
    wanted.shininess = shininess;
    send_material(face, wanted);
    const int faces = face == GL_FRONT ? 1 : face == GL_BACK ? 2 : 3;
    const bool shiny = specular.v[0] != 0 || specular.v[1] != 0 || specular.v[2] != 0;
    the_specular_faces = shiny ? the_specular_faces | faces : the_specular_faces & ~faces;
    sort_out_colour_control();
}

void qvGLDriver::forget_sent_material() {
    the_sent_material[0].reset();
    the_sent_material[1].reset();
}

namespace {

/// The driver that sent a material last, in any context.
const qvGLDriver*& last_sender() {
    static const qvGLDriver* sender = nullptr;
    return sender;
}

} // namespace

void qvGLDriver::send_material(unsigned int face, const SentMaterial& wanted) {
    // Another driver may have sent its own to the same context.
    if (the_sent_material_touches != gl_state_touched() || last_sender() != this) {
        forget_sent_material();
        the_sent_material_touches = gl_state_touched();
        last_sender() = this;
    }
    // A list being compiled only records the material: GL goes on holding what it held.
    const bool compiling = the_compiled_names != nullptr || gl_list_open();
    if (compiling)
        forget_sent_material();
    const bool front = face != GL_BACK, back = face != GL_FRONT;
    // A part is sent unless every face it goes to holds it already.
    const auto held = [&](auto part) {
        const auto holds = [&](const std::optional<SentMaterial>& sent) {
            return sent && std::ranges::equal((*sent).*part, wanted.*part);
        };
        return (!front || holds(the_sent_material[0])) && (!back || holds(the_sent_material[1]));
    };
    if (!held(&SentMaterial::ambient))
        glMaterialfv(face, GL_AMBIENT, wanted.ambient);
    if (!held(&SentMaterial::diffuse))
        glMaterialfv(face, GL_DIFFUSE, wanted.diffuse);
    if (!held(&SentMaterial::specular))
        glMaterialfv(face, GL_SPECULAR, wanted.specular);
    const auto shininess_held = [&](const std::optional<SentMaterial>& sent) {
        return sent && sent->shininess == wanted.shininess;
    };
    if ((front && !shininess_held(the_sent_material[0])) ||
        (back && !shininess_held(the_sent_material[1])))
        glMaterialf(face, GL_SHININESS, wanted.shininess);
    if (!held(&SentMaterial::emission))
        glMaterialfv(face, GL_EMISSION, wanted.emission);
    if (compiling)
        return;
    if (front)
        the_sent_material[0] = wanted;
    if (back)
        the_sent_material[1] = wanted;
}

void qvGLDriver::set_up_gl_depth_cueing() {
    if (!gl_has_depth_cueing_flag)
        return;
    if (!the_depth_cueing_flag) {
        glDisable(GL_FOG);
        return;
    }
    const qvDepthCueControl& control = *the_depth_cue_control;
    const gsColour& fog = control.fog_colour();
    const Rgba colour = rgba(fog.red(), fog.green(), fog.blue(), 0);
    glFogfv(GL_FOG_COLOR, colour.v);
    glHint(GL_FOG_HINT,
           control.calculation_control() == qvDEPTH_CUE_AT_EACH_PIXEL ? GL_NICEST : GL_FASTEST);
    double values[2] = {};
    int count = 0;
    control.equation(2, values, &count);
    const double front = camera().front_plane();
    const double back = camera().back_plane();
    switch (control.type()) {
    case qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE:
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 0);
        glFogf(GL_FOG_END, GLfloat(front - back));
        break;
    case qvDEPTH_CUE_LINEAR_TYPE:
        if (count == 2) {
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, GLfloat(front - values[0]));
            glFogf(GL_FOG_END, GLfloat(front - values[1]));
        }
        break;
    case qvDEPTH_CUE_EXP_TYPE:
    case qvDEPTH_CUE_EXP2_TYPE:
        if (count == 1) {
            glFogi(GL_FOG_MODE, control.type() == qvDEPTH_CUE_EXP_TYPE ? GL_EXP : GL_EXP2);
            glFogf(GL_FOG_DENSITY, GLfloat(values[0]));
        }
        break;
    default:
        break;
    }
    glEnable(GL_FOG);
}
