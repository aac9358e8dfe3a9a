#include <qvs/shading/view_shading_context.h>

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/draw_quality.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <GL/glew.h>

#include <optional>

namespace {

/// The extent on the view plane over which a background image is spread, and whether it repeats
/// beyond it. The window is W by H, the image iw by ih pixels.
struct ImageExtent {
    double width;
    double height;
    bool repeats;
    /// Whether the image keeps its own size and is placed by its alignment.
    bool aligned;
};

ImageExtent image_extent(qvBackImageFit fit, double W, double H, double iw, double ih,
                         double pixels_per_mm, double scale) {
    const double window_aspect = W > 1e-5 ? H / W : 1.0;
    const bool taller = ih / iw > window_aspect;
    switch (fit) {
    case 0: // covers the window
        return taller ? ImageExtent{W, W * ih / iw, true, false}
                      : ImageExtent{H * iw / ih, H, true, false};
    case 1: // fits inside it
        return taller ? ImageExtent{H * iw / ih, H, false, false}
                      : ImageExtent{W, W * ih / iw, false, false};
    case 3:
    case 4: // the image's own size
        if (pixels_per_mm > 1e-5)
            return {iw / pixels_per_mm / scale, ih / pixels_per_mm / scale, fit == 3, fit == 4};
        return {W, H, true, false};
    default:
        return {W, H, true, false};
    }
}

/// How far the centre of an image of its own size moves from the window's centre, so that its
/// edges lie on the window's at the corner that the alignment names.
giVector2 alignment_shift(qvImageAlignment alignment, double W, double H, const ImageExtent& e) {
    const double dx = (e.width - W) / 2, dy = (e.height - H) / 2;
    switch (alignment) {
    case 1: // bottom left
        return {dx, dy};
    case 2: // top left
        return {dx, -dy};
    case 3: // top right
        return {-dx, -dy};
    case 4: // bottom right
        return {-dx, dy};
    default:
        return {0, 0};
    }
}

/// The attributes that map a background image onto the background's triangles.
struct BackgroundTexture {
    qvHandle<qvTexture> texture;
    qvHandle<qvTextureCoordGenPlane> generator;
    qvHandle<qvDrawQuality> quality;
};

BackgroundTexture background_texture(const qvComplexBackground& background, const qvCamera& camera,
                                     const qvRenderer& renderer, giPoint2 centre) {
    const qvVellImage* image = background.background_image();
    const double W = camera.view_window_width(), H = camera.view_window_height();
    BackgroundTexture made;
    made.texture = new qvTexture(image, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 0.5);
    const ImageExtent extent =
        image_extent(background.image_fit(), W, H, image->width(), image->height(),
                     renderer.pixels_per_mm(), camera.scale());
    if (!extent.repeats)
        made.texture->wrap(qvTEXTURE_NO_WRAP);
    if (extent.aligned) {
        const giVector2 shift = alignment_shift(background.image_alignment(), W, H, extent);
        centre = {centre.x + shift.x, centre.y + shift.y};
    }
    const giWorkplane3 plane(giPoint3(centre.x, centre.y, 0), giVector3(0, 0, 1),
                             giVector3(0, 1, 0));
    made.generator = new qvTextureCoordGenPlane(plane, extent.width, extent.height, nullptr, 0);
    made.quality = new qvDrawQuality;
    made.quality->triangle_block_rendering(qvUSE_HARDWARE_TRIANGLE_BLOCK);
    made.quality->hardware_texture_quality(qvTEXTURE_QUALITY_FULL);
    return made;
}

/// The view's camera looking straight at its own view plane, with a depth range that holds the
/// plane, for as long as it lives; the camera's orientation and planes come back afterwards.
class CameraFacingViewPlane {
public:
    explicit CameraFacingViewPlane(qvCamera& camera)
        : the_camera(camera), the_world2view(camera.qworld2view()) {
        camera.reset_orientation();
        const double plane = camera.view_plane();
        if (plane > camera.front_plane() || plane < camera.back_plane()) {
            the_planes = {camera.front_plane(), camera.back_plane()};
            camera.front_back_plane(plane + 0.1, plane - 0.1);
        }
    }
    CameraFacingViewPlane(const CameraFacingViewPlane&) = delete;
    CameraFacingViewPlane& operator=(const CameraFacingViewPlane&) = delete;
    ~CameraFacingViewPlane() {
        the_camera.orientation(the_world2view);
        if (the_planes)
            the_camera.front_back_plane(the_planes->first, the_planes->second);
    }

private:
    qvCamera& the_camera;
    giXform3 the_world2view;
    std::optional<std::pair<double, double>> the_planes;
};

/// Hidden-surface removal off, and the view's clip planes taken off, for as long as it lives.
class FlatOverView {
public:
    FlatOverView(qvView& view, qvRenderer& renderer)
        : the_view(view), the_renderer(renderer), the_mode(renderer.hlhsr_mode()),
          the_planes(view.clip_planes_hint()) {
        if (the_mode != qvHL_HSR_OFF)
            renderer.set_hlhsr_mode(qvHL_HSR_OFF);
        if (the_planes)
            view.clip_planes_hint(nullptr);
    }
    FlatOverView(const FlatOverView&) = delete;
    FlatOverView& operator=(const FlatOverView&) = delete;
    ~FlatOverView() {
        the_renderer.set_hlhsr_mode(the_mode);
        if (the_planes)
            the_view.clip_planes_hint(the_planes.get());
    }

private:
    qvView& the_view;
    qvRenderer& the_renderer;
    qvHLHSRMode the_mode;
    qvHandle<qvClipPlanes> the_planes;
};

/// GL blending for a logo with a transparent background, switched on only when it was off.
class LogoBlending {
public:
    LogoBlending(const qvRenderer& renderer, const qvVellImage& logo) {
        if (!renderer.get_opengl_driver() ||
            logo.transparent_background().transparency_type() == qvNOT_TRANSPARENT ||
            qvGLDriver::gl_is_enabled(GL_BLEND))
            return;
        qvGLDriver::gl_blend_func(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        qvGLDriver::gl_enable(GL_BLEND);
        switched_on = true;
    }
    LogoBlending(const LogoBlending&) = delete;
    LogoBlending& operator=(const LogoBlending&) = delete;
    ~LogoBlending() {
        if (!switched_on)
            return;
        qvGLDriver::gl_blend_func(GL_ONE, GL_ZERO);
        qvGLDriver::gl_disable(GL_BLEND);
    }

private:
    bool switched_on = false;
};

} // namespace

void qvViewShadingContext::complex_background(const qvComplexBackground& background) {
    the_background.become(utCOPY, background);
    if (the_background_block)
        set_up_triangles();
}

void qvViewShadingContext::top_colour(const gsColour& colour) {
    the_background.top_colour(colour);
    if (the_background_block)
        set_up_triangles();
}

void qvViewShadingContext::bottom_colour(const gsColour& colour) {
    the_background.bottom_colour(colour);
    if (the_background_block)
        set_up_triangles();
}

void qvViewShadingContext::set_up_triangles() {
    if (!the_background_block) {
        the_background_block = new qvTriangleBlock(4, 2, 1);
        giTriBlock& mesh = the_background_block->get_triangle_block();
        mesh.check_out<giTriNodes>() = giTriArr{{3, 1, 0}, {3, 0, 2}};
    }
    giTriBlock& mesh = the_background_block->get_triangle_block();
    const gsRGBColour top(the_background.top_colour()), bottom(the_background.bottom_colour());
    mesh.check_out<gsNodeColour>() = gsArrRGBColour{top, top, bottom, bottom};
    the_background_block->repage_tri_block();
}

void qvViewShadingContext::draw_background() {
    qvView& view = *the_view;
    qvRenderer& renderer = *view.renderer();
    if (renderer.driver_capability(qvHAS_DRAW_BACKGROUND, 0) > 0)
        return;
    const giBox2 window = view.view_window();
    const double plane = view.view_plane();
    if (!the_background_block)
        set_up_triangles();
    giBoxArrPoint3& nodes = the_background_block->get_triangle_block().check_out<giNodeXYZ>();
    nodes.set(0, giPoint3(window.min.x, window.max.y, plane));
    nodes.set(1, giPoint3(window.max.x, window.max.y, plane));
    nodes.set(2, giPoint3(window.min.x, window.min.y, plane));
    nodes.set(3, giPoint3(window.max.x, window.min.y, plane));
    the_background_block->feature_pool().tri_normals(nullptr);

    const FlatOverView flat(view, renderer);
    BackgroundTexture image;
    if (the_background.background_image())
        image = background_texture(
            the_background, view, renderer,
            giPoint2(0.5 * (window.min.x + window.max.x), 0.5 * (window.min.y + window.max.y)));
    const CameraFacingViewPlane facing(view);
    view.begin();
    // Each held by the renderer for as long as it stays in force.
    view.draw(new qvReflectionModel(qvREFLECTION_NONE));
    view.draw(new qvShadingMethod(qvGOURAUD_SHADING));
    if (image.texture) {
        view.draw(image.quality.get());
        view.draw(new qvTextureFlag(1, 0));
        view.draw(image.texture.get());
        view.draw(image.generator.get());
    }
    view.draw(new qvTriangleBlockShading(qvDO_NOT_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    view.draw(the_background_block.get());
    draw_logo_image();
    view.end();
}

void qvViewShadingContext::draw_logo_image() {
    const qvVellImage* logo = the_background.logo_image();
    if (!logo)
        return;
    const qvView& view = *the_view;
    qvRenderer& renderer = *view.renderer();
    // The viewport's extents, one short of its pixels: a viewport from pixel 0 to pixel 399 is
    // 399 across. The top alignments add the row back; the right ones leave the last column bare.
    const double VW = view.view_port_dc_width(), VH = view.view_port_dc_height();
    const double iw = logo->width(), ih = logo->height();
    int x = 0, y = 0;
    switch (the_background.logo_alignment()) {
    case 0:
        x = ut_saturate<int>((VW - iw) * 0.5);
        y = ut_saturate<int>((VH - ih) * 0.5);
        break;
    case 2:
        y = ut_saturate<int>((VH - ih) + 1);
        break;
    case 3:
        x = ut_saturate<int>(VW - iw);
        y = ut_saturate<int>((VH - ih) + 1);
        break;
    case 4:
        x = ut_saturate<int>(VW - iw);
        break;
    default:
        break;
    }
    renderer.begin_write_image();
    {
        const LogoBlending blending(renderer, *logo);
        renderer.write_image(logo, x, y, 1);
    }
    renderer.end_write_image();
}
