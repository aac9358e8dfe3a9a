/*
 * Passes shading, texture and light settings on to the driver's one shading context, which holds
 * the state. Two settings need extra work: a texture gets its device image before it is stored,
 * and a new light set makes the world directions of view-dependent lights out of date. Those
 * directions are recomputed from the camera, at once for one driver type and later for the others.
 */
#include <qvs/driver/driver.h>

#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/shading_context.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

void qvDriver::shading_method(qvShadingMethodType method) {
    the_shading_context->shading_method(method);
}

void qvDriver::reflection_model(qvReflectionModelType model) {
    the_shading_context->reflection_model(model);
}

void qvDriver::surf_colour(const gsColour& colour) {
    the_shading_context->surf_colour(colour);
}

void qvDriver::reflection_attributes(const qvReflectionAttributes& attributes) {
    the_shading_context->reflection_attributes(attributes);
}

void qvDriver::back_face_flag(int on) {
    the_shading_context->back_face_on(on);
}

void qvDriver::back_face_surf_colour(const gsColour& colour) {
    the_shading_context->back_face_surf_colour(colour);
}

void qvDriver::back_face_reflection_attributes(const qvReflectionAttributes& attributes) {
    the_shading_context->back_face_reflection_attributes(attributes);
}

void qvDriver::texture_flag(const qvTextureFlag& flag) {
    the_shading_context->texture_flag(flag);
}

void qvDriver::texture_coord_gen(const qvTextureCoordGen& generator) {
    the_shading_context->texture_coord_gen(generator);
}

void qvDriver::texture(const qvTexture& texture) {
    // The context has no room for other units, so their image would be made for nothing.
    const int unit = texture.texture_unit();
    // A unit outside the range is ignored without an error, and the context keeps the textures it
    // has.
    if (unit < 0 || unit >= qvShadingContext::max_texture_units)
        return;
    // The image is made only when the texture has none, so setting the same texture again can
    // reuse it.
    if (!texture.texture_image())
        texture.make_texture_image(*this);
    the_shading_context->texture(texture);
}

void qvDriver::triangle_block_shading(const qvTriangleBlockShading& shading) {
    the_shading_context->triangle_block_shading(shading);
}

void qvDriver::light_state(const qvLightState& state) {
    the_shading_context->light_state(state);
}

void qvDriver::zbuffer_flag(const qvZbufferFlag& flag) {
    the_shading_context->zbuffer_flag(flag.on());
}

int qvDriver::zbuffer_flag() const {
    return the_shading_context->zbuffer_flag();
}

void qvDriver::lightset(qvLightSet* set) {
    // Null does not clear the lights; the current set stays in force.
    if (!set)
        return;
    the_shading_context->light_set(*set);
    the_observer_lights_invalid_flag = 1;
    // Other drivers reinstall when they next shade, once for all the changes before it.
    if (the_driver_type == qvPEX_DRIVER) {
        // The new set must already be in the context, because this call reads it from there. The
        // flag is cleared only afterwards.
        reinstall_observer_lights();
        the_observer_lights_invalid_flag = 0;
    }
}

// World directions depend on the camera, so they hold only for the view in which they were
// computed. Empty slots and lights of other types are passed over.
void qvDriver::reinstall_observer_lights() {
    const qvLightSet& lights = the_shading_context->light_set();
    for (int i = 0; i < lights.nelements(); ++i) {
        qvLight* light = lights[i];
        if (!light)
            continue;
        giVector3 view_direction;
        switch (light->type()) {
        case qvOBSERVER_LIGHT:
            view_direction = static_cast<const qvObserverLight*>(light)->direction();
            break;
        case qvSKY_LIGHT:
        case qvENV_LIGHT:
            // Straight down for the viewer; a sky light's own direction is not used here.
            view_direction = giVector3(0, -1, 0);
            break;
        default:
            continue;
        }
        // The result is written into the light object itself. With a camera rolled a quarter turn,
        // the viewer's straight down becomes a sideways direction in the world.
        set_view_dependent_light_world_direction(
            *light, the_camera->transform(view_direction, qvVIEW, qvWORLD));
    }
}

void qvDriver::set_view_dependent_light_world_direction(qvLight& light,
                                                        const giVector3& direction) {
    // The cast is valid only for the listed types, so this test must stay in step with them;
    // another light is left unchanged.
    switch (light.type()) {
    case qvOBSERVER_LIGHT:
    case qvSKY_LIGHT:
    case qvENV_LIGHT:
        static_cast<qvViewDependentLight&>(light).world_direction(direction);
        break;
    default:
        break;
    }
}
