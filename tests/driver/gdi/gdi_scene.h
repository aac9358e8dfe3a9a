#pragma once

// A GDI driver on a device context in memory, current in a renderer whose camera maps one world
// unit to one pixel, with the origin at the bottom left of the picture.

#include "support/open_library.h"

#include <qvs/driver/gdi/gdi_driver.h>
#include <qvs/platform/window/window_w.h>
#include <qvs/qvs.h>

#include <functional>

/// The driver with the parts that tests look into in the open.
class OpenGDIDriver : public qvGDIDriver {
public:
    using qvGDIDriver::change_font;
    using qvGDIDriver::current_pen;
    using qvGDIDriver::font_cache;
    using qvGDIDriver::invert_y;
    using qvGDIDriver::last_created_font;
    using qvGDIDriver::line_dc;
    using qvGDIDriver::pen_dirty;
    using qvGDIDriver::polyline_end;
    using qvGDIDriver::polyline_start;
    using qvGDIDriver::qvGDIDriver;
    using qvGDIDriver::set_pen;
    using qvGDIDriver::want_npc_line_clip;
};

class GDIScene : public OpenLibrary {
protected:
    static constexpr int width = 200;
    static constexpr int height = 150;

    explicit GDIScene(const jxWinArgs& arguments = {}, gdTechnology technology = gdRASTER_DISPLAY)
        : paper(width, height, arguments, technology), window(new qvWidgetWindow(&paper)),
          renderer(new qvRenderer(window.get(), qvDRIVER)) {
        renderer->size(width, height);
        renderer->camera(0)->view_bounding_box(giBox3(0, 0, -1, width, height, 1),
                                               qvBOUNDING_VIEW_BOX);
        driver = new OpenGDIDriver(window.get(), nullptr);
        EXPECT_EQ(renderer->select_driver(renderer->add_driver(driver, nullptr)), 1);
    }

    gdDeviceContext& dc() { return *paper.hdc(); }

    /// Runs the drawing in a frame of the driver, under the renderer's camera.
    void frame(const std::function<void()>& draw) {
        driver->begin();
        driver->camera(renderer->camera(0));
        draw();
        driver->end();
    }

    /// Whether device pixel (x, y) of the pipeline, y up, is not white.
    bool inked(int x, int y) { return dc().pixel(x, height - 1 - y) != gd_rgb(255, 255, 255); }
    int inked_count() {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += inked(x, y);
        return count;
    }

    jxWindowW paper;
    qvHandle<qvWidgetWindow> window;
    qvHandle<qvRenderer> renderer;
    OpenGDIDriver* driver = nullptr;
};
