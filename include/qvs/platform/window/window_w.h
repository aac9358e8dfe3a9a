#pragma once

#include <qvs/platform/gdi/device_context.h>
#include <qvs/platform/window/win_args.h>
#include <qvs/platform/window/window.h>

#include <memory>

/// A window drawn through a device context: a surface in memory whose pixels the application
/// reads from `hdc()`, standing for a display, a raster printer or a plotter.
class jxWindowW : public jxWindow {
public:
    /// A white surface of width by height pixels. Its resolution is the arguments' pixel size,
    /// or 96 pixels an inch when they give none. When the surface cannot be made, `hdc()` is
    /// null and `begin` answers 0.
    jxWindowW(int width, int height, const jxWinArgs& arguments = {},
              gdTechnology technology = gdRASTER_DISPLAY);
    ~jxWindowW() override;

    /// The device-context window behind a window, or null when it is another kind.
    static jxWindowW* ut_dynamic_cast(jxWindow* window);

    /// The window's device context, owned by the window; null when it could not be made.
    gdDeviceContext* hdc() const { return the_dc.get(); }
    const jxWinArgs* winargs() const override { return &the_arguments; }

    int begin() override { return the_dc ? 1 : 0; }
    void end() override {}

private:
    jxWinArgs the_arguments;
    std::unique_ptr<gdDeviceContext> the_dc;
};
