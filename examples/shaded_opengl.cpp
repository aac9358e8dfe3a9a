// Two lit spheres side by side, shaded by OpenGL: flat, with a colour for each facet, and
// Gouraud, with colours lit at the nodes and blended across. They are drawn with no display, into
// a window in memory, and saved as a picture.
//
//     shaded_opengl picture.png

#include "picture.h"
#include "spheres.h"

#include <qvs/platform/window/gl_window.h>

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
        qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvGL_DRIVER));
        renderer->size(1024, 768);
        const qvShadingMethodType methods[] = {qvFLAT_SHADING, qvGOURAUD_SHADING};
        draw_spheres(*renderer, methods);
        // GL's pixels are read while its window is current.
        renderer->begin_read_image();
        saved = save_picture(*renderer, argv[1]);
        renderer->end_read_image();
    }
    qvSclose();
    return saved ? 0 : 1;
}
