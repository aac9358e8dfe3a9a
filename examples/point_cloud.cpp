// A million points on a rippled sheet, coloured by an image of hues and lit from the upper left,
// drawn by a renderer whose frames go to a framebuffer object instead of the window, and saved
// as a picture.
//
//     point_cloud picture.png

#include "lit_sphere.h"
#include "picture.h"

#include <qvs/qvs.h>

#include <cmath>

namespace {

constexpr int side = 1000;

/// Hues round the colour circle across, fading to white towards the top.
qvVellImage* new_hue_image() {
    auto* image = new qvVellImage("hues", side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double hue = 2 * giPI * x / side, pale = 0.6 * y / side;
            double rgb[3];
            for (int k = 0; k < 3; ++k) {
                const double c = 0.5 + 0.5 * std::cos(hue - 2 * giPI * k / 3);
                rgb[k] = c + (1 - c) * pale;
            }
            image->set_pixel(x, y, rgb);
        }
    return image;
}

void draw_cloud(qvRenderer& renderer) {
    qvStructureStore store(qvCLIENT, nullptr);
    qvHandle<qvStructure> root(store.new_structure());
    root->add(qvLightSetIndex(1));
    const int both_on[] = {1, 1};
    root->add(qvLightState(2, both_on));
    root->add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root->add(qvReflectionAttributes(0.3, 0.9, 0, 0.3, 30, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root->add(qvShadingMethod(qvGOURAUD_SHADING));
    root->add(qvMarkerScale(1.0));
    const giBox3 sheet(-2, -2, -0.25, 2, 2, 0.25);
    root->add(qvPointCloud(
        gsPrf<gsPointCloudAcc>(new gsImagePointCloudAcc(new_hue_image(), sheet, 1, 1))));

    renderer.set_lightset(new_lights(), 1);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    qvCamera& camera = *renderer.camera(0);
    camera.orientation(giORIGIN, giVector3(0, -1.0, 1.1), giVector3(0, 1, 0));
    camera.view_bounding_box(giBox3(-2.0, -2.0, -1.0, 2.0, 2.0, 1.0), qvBOUNDING_VIEW_BOX);
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(root.get());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        jxDIBStatus status = jxDIB_FAILED;
        jxWindowDIB memory(1024, 768, jxDIB_DEPTH_DEFAULT, status);
        if (status != jxDIB_OK)
            return 1;
        qvHandle<qvWidgetWindow> window(new qvWidgetWindow(&memory));
        qvHandle<qvRenderer> screen(new qvRenderer(window.get(), qvGL_DRIVER));
        screen->size(1024, 768);
        qvFBORenderer offscreen(screen.get(), 1024, 768);
        utString message;
        if (!offscreen.init(message))
            return 1;
        qvRenderer& renderer = *offscreen.renderer();
        draw_cloud(renderer);
        renderer.begin_read_image();
        saved = save_picture(renderer, argv[1]);
        renderer.end_read_image();
    }
    qvSclose();
    return saved ? 0 : 1;
}
