#pragma once

#include <qvs/base/base.h>
#include <qvs/base/handle.h>
#include <qvs/texture/image.h>

class qvRenderer;
class qvTexture;
class qvTextureCoordGenSphere;
class qvTextureFlag;

/// How a view's environment is meant; kept for the application, which gives the values their
/// meaning.
enum qvViewEnvType : int {};

/// An environment map for a view: its image, mapped onto the view's surfaces by sphere texture
/// coordinates on one texture unit, from each begin of the view to its end.
class qvViewEnv : public qvBase {
public:
    UT_DECLARE_TYPE(qvViewEnv, qvBase);

    /// Holds the image, which must not be null; `unit` is from 0 to 9.
    qvViewEnv(qvViewEnvType type, qvVellImage* image, int unit);
    ~qvViewEnv() override;

    qvViewEnvType env_type() const { return the_type; }
    qvVellImage* vell_image() const { return the_image.get(); }
    int texture_unit() const { return the_unit; }

    /// Makes texturing of the unit the renderer's environment and draws the map's coordinate
    /// generator and texture at once. The three attributes are made on first use.
    void apply_env_to_renderer(qvRenderer* renderer);
    /// Leaves the renderer without an environment.
    void unapply_env_to_renderer(qvRenderer* renderer);

private:
    qvViewEnvType the_type;
    qvHandle<qvVellImage> the_image;
    int the_unit;
    qvHandle<qvTexture> the_texture;
    qvHandle<qvTextureCoordGenSphere> the_generator;
    qvHandle<qvTextureFlag> the_flag;
};
