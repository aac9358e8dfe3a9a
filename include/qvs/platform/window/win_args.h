#pragma once

/// What an application tells the window system about how a window is to be drawn: the size of its
/// pixels, its colours and its lines. Drivers read them when they are made on the window.
class jxWinArgs {
public:
    /// The size of a device pixel in millimetres; 0 leaves it to the driver.
    double pixel_size_mm() const { return the_pixel_size_mm; }
    void pixel_size_mm(double size) { the_pixel_size_mm = size; }
    /// 0 for none.
    int gdi_mapping_mode() const { return the_gdi_mapping_mode; }
    void gdi_mapping_mode(int mode) { the_gdi_mapping_mode = mode; }
    /// Where the renderer's device box starts on the surface, in pixels.
    void get_renderer_origin(int& x, int& y) const {
        x = the_origin_x;
        y = the_origin_y;
    }
    void set_renderer_origin(int x, int y) {
        the_origin_x = x;
        the_origin_y = y;
    }
    /// The height about which y is turned over; 0 for none.
    int invert_height() const { return the_invert_height; }
    void invert_height(int height) { the_invert_height = height; }
    /// White is drawn black and clears are white.
    int white_background() const { return the_white_background; }
    void white_background(int on) { the_white_background = on; }
    /// Everything is drawn black and clears are white.
    int black_foreground() const { return the_black_foreground; }
    void black_foreground(int on) { the_black_foreground = on; }
    /// The length in millimetres that dash patterns are measured against.
    double line_style_length_mm() const { return the_line_style_length_mm; }
    void line_style_length_mm(double length) { the_line_style_length_mm = length; }
    /// The factor applied to every line width.
    double line_width_scaling() const { return the_line_width_scaling; }
    void line_width_scaling(double factor) { the_line_width_scaling = factor; }

private:
    double the_pixel_size_mm = 0;
    int the_gdi_mapping_mode = 0;
    int the_origin_x = 0;
    int the_origin_y = 0;
    int the_invert_height = 0;
    int the_white_background = 0;
    int the_black_foreground = 0;
    double the_line_style_length_mm = 24.5;
    double the_line_width_scaling = 1.0;
};
