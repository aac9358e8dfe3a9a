// Two lit spheres side by side, shaded by OpenGL: flat, with a colour for each facet, and
// Gouraud, with colours lit at the nodes and blended across. They are drawn with no display, into
// a window in memory, and saved as a picture.
//
//     shaded_opengl picture.png

#include "opengl_picture.h"
#include "spheres.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return draw_with_opengl(1024, 768, argv[1], [](qvRenderer& renderer) {
        const qvShadingMethodType methods[] = {qvFLAT_SHADING, qvGOURAUD_SHADING};
        draw_spheres(renderer, methods);
    });
}
