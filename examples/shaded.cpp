// Three lit spheres side by side, one for each shading method: flat, with a colour for each
// facet; Gouraud, with colours lit at the nodes and blended across; and Phong, lit at every pixel
// from blended normals. They are z-buffered on the image driver and saved as a picture.
//
//     shaded picture.png

#include "picture.h"
#include "spheres.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        const qvShadingMethodType methods[] = {qvFLAT_SHADING, qvGOURAUD_SHADING, qvPHONG_SHADING};
        draw_spheres(*renderer, methods);
        saved = save_picture(*renderer, argv[1]);
    }
    qvSclose();
    return saved ? 0 : 1;
}
