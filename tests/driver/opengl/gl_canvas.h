#pragma once

#include "support/gl_window.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/light_set.h>

#include <GL/gl.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

/// The red, green and blue bytes of a window, bottom row first.
using CanvasPicture = std::vector<unsigned char>;

/// A view on an OpenGL renderer of its own window, in a share group when the id is not 0, whose
/// world x and y are the window's pixels, seen along -z from z = 50 to -50 with the depth test on.
class GLCanvas {
public:
    GLCanvas(int width, int height, int share_id)
        : GLCanvas(width, height,
                   std::make_shared<SharingOffScreenWindow>(width, height, share_id)) {}
    /// Another renderer on the same window, which it keeps as long as it lives.
    explicit GLCanvas(const GLCanvas& other)
        : GLCanvas(other.the_width, other.the_height, other.window) {}
    GLCanvas& operator=(const GLCanvas&) = delete;

    qvGLDriver& driver() const { return *dynamic_cast<qvGLDriver*>(renderer->driver(0)); }

    /// One frame that draws the structures in order on a cleared window, and what GL shows then.
    CanvasPicture draw(std::initializer_list<qvStructure*> drawn) {
        return draw(std::vector<qvStructure*>(drawn));
    }
    CanvasPicture draw(const std::vector<qvStructure*>& drawn) {
        view->erase(qvERASE_ZBUFFER);
        view->begin();
        for (qvStructure* structure : drawn)
            view->execute_structure(structure);
        CanvasPicture rgb = read();
        view->end();
        return rgb;
    }

    /// The window's pixels, read inside a frame.
    CanvasPicture read() const {
        CanvasPicture rgb(3 * std::size_t(the_width) * std::size_t(the_height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, the_width, the_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    /// How many pixels of two pictures differ.
    static int differing(const CanvasPicture& a, const CanvasPicture& b) {
        int count = 0;
        for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    }

private:
    GLCanvas(int width, int height, std::shared_ptr<SharingOffScreenWindow> shared)
        : the_width(width), the_height(height), window(std::move(shared)) {
        renderer->size(width, height);
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        view->view_window({0, 0, double(width), double(height)});
        view->front_back_plane(50, -50);
        view->centre_proj_ref_point();
    }

public:
    int the_width;
    int the_height;
    std::shared_ptr<SharingOffScreenWindow> window;
    qvHandle<qvRenderer> renderer{new qvRenderer(*window, qvGL_DRIVER)};
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
};
