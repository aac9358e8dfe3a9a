/*
 * Gives a renderer an environment map built from one image and takes it off again. The texture,
 * its sphere coordinate generator and the flag are made at the first apply and reused by later
 * ones, so taking the map off only has to clear the renderer's flag.
 */
#include <qvs/shading/view_env.h>

#include <qvs/render/renderer.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

qvViewEnv::qvViewEnv(qvViewEnvType type, qvVellImage* image, int unit)
    : the_type(type), the_image(image), the_unit(unit) {}

qvViewEnv::~qvViewEnv() = default;

void qvViewEnv::apply_env_to_renderer(qvRenderer* renderer) {
    // the_texture is tested for all three objects, so they must be made together.
    if (!the_texture) {
        qvTexture::Layers layers;
        layers.append(the_image);
        qvTexture::LayerTypes types;
        types.append(qvTX_LAYER_ENVIRONMENT);
        the_texture = new qvTexture(layers, types, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR,
                                    qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_COMBINE, the_unit, 0.5);
        the_generator = new qvTextureCoordGenSphere(the_unit);
        the_flag = new qvTextureFlag(1, the_unit);
    }
    renderer->environment_texture_flag(the_flag.get());
    renderer->draw(the_generator.get());
    renderer->draw(the_texture.get());
}

void qvViewEnv::unapply_env_to_renderer(qvRenderer* renderer) {
    renderer->environment_texture_flag(nullptr);
}
