/*
 * Creates a window's device context at the pixel density its arguments ask for.
 */
#include <qvs/platform/window/window_w.h>

namespace {

constexpr double mm_per_inch = 25.4;
constexpr double default_dpi = 96;

} // namespace

jxWindowW::jxWindowW(int width, int height, const jxWinArgs& arguments, gdTechnology technology)
    : the_arguments(arguments) {
    const double size = arguments.pixel_size_mm();
    // A pixel size of 0.25 mm gives 4 pixels per mm; 1e-5 or less falls back to 96 / 25.4, about
    // 3.78.
    const double pixels_per_mm = size > 1e-5 ? 1 / size : default_dpi / mm_per_inch;
    the_dc = gdDeviceContext::create(width, height, technology, pixels_per_mm);
}

jxWindowW::~jxWindowW() = default;

jxWindowW* jxWindowW::ut_dynamic_cast(jxWindow* window) {
    return dynamic_cast<jxWindowW*>(window);
}
