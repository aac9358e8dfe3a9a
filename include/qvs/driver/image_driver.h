#pragma once

#include <qvs/driver/driver.h>

#include <memory>

/// A driver that draws into an image in memory, which the application reads back by rows.
///
/// Pixels are 32-bit words 0x00BBGGRR, addressed by device coordinates: the image holds the device
/// box, and the room before it when the box does not start at the origin. Everything reaches it as
/// runs of pixels from the software pipeline. Until the first erase, pixels never written read as
/// 0x7FFFFFFF.
class qvImageDriver : public qvDriver {
public:
    /// Error 2720 when the image cannot be made; the driver then draws into nothing.
    explicit qvImageDriver(qvWindow* window);
    ~qvImageDriver() override;

    /// Colours the box and makes its colour the background, which pixels never written read as.
    /// Clears the z-buffer over the box too when asked to and it is enabled.
    void erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer and_zbuffer) override;
    /// Sizes the image to the device box. Error 2720 when it cannot grow; it keeps its old size.
    void window_size(const giBox2& dc_box) override;
    /// Keeps the driver's own approximation, so pixels stay 0x00BBGGRR whatever is given.
    void set_colour_approximation(qvColourApproximation*) override {}
    /// Pixels outside the image read as the background.
    void read_pixels_row(int x, int y, qvLong* pixels, int n) override;
    /// Pixels outside the image are dropped.
    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override;
    /// The image and the software z-buffer, unless the driver is a kind derived from this one,
    /// which may see to its rows its own way, or depths are kept in hardware.
    gsShaderRows shader_rows() override;

private:
    class FrameBuffer;

    /// Columns x to x + n - 1 cut to the image, as first and last; empty when last < first.
    void cut_to_image(int x, int n, int& first, int& last) const;

    std::unique_ptr<FrameBuffer> the_frame_buffer;
    /// Whether an erase has made the background; before that no row keeps a colour of its own.
    int the_background_is_set = 0;
};
