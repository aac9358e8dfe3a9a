#pragma once

// Drawing through OpenGL with no display, for the examples: a window in memory, a renderer on it
// through the OpenGL driver, and its picture saved while GL's window is current.

#include "picture.h"

#include <qvs/qvs.h>

/// Opens the library, makes a window of `width` by `height` pixels in memory with a renderer on
/// it through OpenGL, lets `draw` draw into it, saves the picture at `path` and closes the
/// library again. The program's exit status: 0 when the picture was saved.
template <class Draw>
int draw_with_opengl(int width, int height, const char* path, Draw draw) {
    qvSopen();
    bool saved = false;
    {
        jxDIBStatus status = jxDIB_FAILED;
        jxWindowDIB memory(width, height, jxDIB_DEPTH_DEFAULT, status);
        if (status == jxDIB_OK) {
            qvHandle<qvWidgetWindow> window(new qvWidgetWindow(&memory));
            qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvGL_DRIVER));
            renderer->size(width, height);
            draw(*renderer);
            // GL's pixels are read while its window is current.
            renderer->begin_read_image();
            saved = save_picture(*renderer, path);
            renderer->end_read_image();
        }
    }
    qvSclose();
    return saved ? 0 : 1;
}
