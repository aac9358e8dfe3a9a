#pragma once

/// What an application tells the drivers about a device-context window: its resolution, how
/// to map and place the drawing, and how to treat colours on paper.
class jxWinArgs {
public:
    /// The size of a device pixel in millimetres; 0 leaves it to the driver.
    double pixel_size_mm() const { return the_pixel_size_mm; }
    void pixel_size_mm(double size) { the_pixel_size_mm = size; }
    /// A `gdMapMode` to draw under, or 0 to keep the device context's.
    int gdi_mapping_mode() const { return the_mapping_mode; }
    void gdi_mapping_mode(int mode) { the_mapping_mode = mode; }
    /// Where the renderer's origin lies on the device, in device units.
    void get_renderer_origin(int& x, int& y) const { x = the_origin_x, y = the_origin_y; }
    void set_renderer_origin(int x, int y) { the_origin_x = x, the_origin_y = y; }
    /// The height about which device y is turned over, in device units; 0 leaves it to the
    /// driver.
    int invert_height() const { return the_invert_height; }
    void invert_height(int height) { the_invert_height = height; }
    /// Nonzero: the paper is white, so white drawing shows black and nothing is erased.
    int white_background() const { return the_white_background; }
    void white_background(int on) { the_white_background = on; }
    /// Nonzero: every line, fill and text is black.
    int black_foreground() const { return the_black_foreground; }
    void black_foreground(int on) { the_black_foreground = on; }
    /// The length in millimetres that dash patterns are measured against.
    double line_style_length_mm() const { return the_line_style_length_mm; }
    void line_style_length_mm(double length) { the_line_style_length_mm = length; }

private:
    double the_pixel_size_mm = 0;
    int the_mapping_mode = 0;
    int the_origin_x = 0;
    int the_origin_y = 0;
    int the_invert_height = 0;
    int the_white_background = 0;
    int the_black_foreground = 0;
    double the_line_style_length_mm = 24.5;
};
