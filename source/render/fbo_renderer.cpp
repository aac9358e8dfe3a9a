/*
 * Prepares a second renderer that draws into a framebuffer object, provided that the screen
 * renderer runs on an OpenGL driver that supports them. The constructors only record what is
 * wanted, and init does the work. On failure init appends the reason to the message and returns 0,
 * leaving the members unset until every step has succeeded, so the destructor has a framebuffer to
 * remove only after a successful init.
 */
#include <qvs/render/fbo_renderer.h>

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/renderer.h>

namespace {

qvFBOTemplate colour_and_depth() {
    qvFBOTemplate fbo_template;
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    fbo_template.add_depth_buffer();
    return fbo_template;
}

} // namespace

qvFBORenderer::qvFBORenderer(qvRenderer* screen, int width, int height)
    : qvFBORenderer(screen, width, height, colour_and_depth()) {}

qvFBORenderer::qvFBORenderer(qvRenderer* screen, int width, int height,
                             const qvFBOTemplate& fbo_template)
    : the_screen(screen), the_width(width), the_height(height), the_template(fbo_template) {}

qvFBORenderer::~qvFBORenderer() {
    if (the_driver) {
        // Selects framebuffer 0, the default one in OpenGL, so that the other is no longer bound
        // when it is removed.
        the_driver->fbo_select(0);
        the_driver->fbo_remove(the_fbo_id);
    }
}

int qvFBORenderer::init(utString& message) {
    qvGLDriver* screen_driver = the_screen ? the_screen->get_opengl_driver() : nullptr;
    if (!screen_driver) {
        message += "The screen driver isn't OpenGL";
        return 0;
    }
    if (!(*screen_driver)(qvHAS_FBO)) {
        message += "The screen driver can't do qvHAS_FBO";
        return 0;
    }
    // The local handle lets go of the new renderer on the early returns below.
    const qvHandle<qvRenderer> renderer(new qvRenderer(the_screen->window(-1), qvGL_DRIVER));
    renderer->size(the_width, the_height);
    qvGLDriver* driver = renderer->get_opengl_driver();
    if (!driver) {
        message += "The FBO driver isn't OpenGL";
        return 0;
    }
    unsigned int id = 0;
    if (!driver->fbo_add(the_template, id, the_width, the_height)) {
        message += "fbo_add failed";
        return 0;
    }
    driver->fbo_select(id);
    the_driver = driver;
    the_fbo_id = id;
    the_renderer = renderer;
    return 1;
}
