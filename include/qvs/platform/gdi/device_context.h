#pragma once

#include <qvs/platform/gdi/bitmap.h>
#include <qvs/platform/gdi/font.h>
#include <qvs/platform/gdi/pen.h>
#include <qvs/platform/gdi/region.h>
#include <qvs/platform/gdi/types.h>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// The kind of device that a device context stands for.
enum gdTechnology : int { gdPLOTTER = 0, gdRASTER_DISPLAY = 1, gdRASTER_PRINTER = 2 };

/// How logical coordinates map to device pixels. Under `gdMAP_TEXT` a logical unit is a pixel
/// and y grows downwards; the metric and imperial modes count y upwards in the units of their
/// names, at the device's resolution; the isotropic and anisotropic modes map one to one, as
/// their unit extents give, with y downwards.
enum gdMapMode : int {
    gdMAP_TEXT = 1,
    gdMAP_LOMETRIC = 2,  ///< 0.1 mm
    gdMAP_HIMETRIC = 3,  ///< 0.01 mm
    gdMAP_LOENGLISH = 4, ///< 0.01 inch
    gdMAP_HIENGLISH = 5, ///< 0.001 inch
    gdMAP_TWIPS = 6,     ///< 1/1440 inch
    gdMAP_ISOTROPIC = 7,
    gdMAP_ANISOTROPIC = 8,
};

/// Under the advanced mode a font's orientation turns its characters apart from its escapement,
/// and arcs reach the right and bottom edges of their boxes.
enum gdGraphicsMode : int { gdGRAPHICS_COMPATIBLE = 1, gdGRAPHICS_ADVANCED = 2 };

/// Where the reference point of `text_out` lies on the text: one horizontal flag combined with
/// one vertical flag.
enum gdTextAlign : int {
    gdALIGN_LEFT = 0,
    gdALIGN_RIGHT = 2,
    gdALIGN_CENTRE = 6,
    gdALIGN_TOP = 0,
    gdALIGN_BOTTOM = 8,
    gdALIGN_BASELINE = 24,
};

/// A drawing surface in memory, drawn with a selected pen and font through a state that can be
/// saved and restored. Coordinates are logical units mapped by the mapping mode and the
/// viewport origin, except where said. Lines, fills and text are drawn without antialiasing, so
/// that a pixel is either set or left. The surface starts white.
class gdDeviceContext : public gdObject {
public:
    /// A surface of width by height pixels at the given resolution. Fails (gdBAD_ARGUMENT)
    /// unless both sizes are between 1 and 32767 and the resolution is positive.
    static std::unique_ptr<gdDeviceContext> create(int width, int height,
                                                   gdTechnology technology = gdRASTER_DISPLAY,
                                                   double pixels_per_mm = 96 / 25.4,
                                                   gdPoint physical_offset = {});
    ~gdDeviceContext();
    gdDeviceContext(const gdDeviceContext&) = delete;
    gdDeviceContext& operator=(const gdDeviceContext&) = delete;

    int width() const;
    int height() const;
    gdTechnology technology() const;
    double pixels_per_mm() const;
    /// Where the surface begins on the page of a printer, in device units.
    gdPoint physical_offset() const;
    /// The colour of device pixel (x, y), or `gdINVALID_COLOUR` outside the surface.
    gdColour pixel(int x, int y) const;

    /// Pushes the pen, font, mapping, graphics mode, viewport origin, clip, text settings and
    /// current position; returns how many states are saved.
    int save();
    /// Pops the state saved last. Fails (gdNOTHING_SAVED) when none is.
    bool restore();

    /// Fails (gdBAD_ARGUMENT) for a value that is not a `gdMapMode`.
    bool map_mode(int mode);
    int map_mode() const;
    /// Fails (gdBAD_ARGUMENT) for a value that is not a `gdGraphicsMode`.
    bool graphics_mode(int mode);
    int graphics_mode() const;
    /// The device point that logical (0, 0) maps to.
    gdPoint viewport_origin() const;
    void offset_viewport_origin(int dx, int dy);
    /// Maps logical points to device points in place, rounding to the nearest.
    void to_device(std::span<gdPoint> points) const;

    /// Limits all drawing to the region, given in device units, until `remove_clip`.
    void clip(const gdRegion& region);
    void remove_clip();

    void select_pen(const gdPen& pen);
    const gdPen& pen() const;
    /// Selects a font and returns the one selected before; null stands for the default font.
    std::shared_ptr<const gdFont> select_font(std::shared_ptr<const gdFont> font);

    /// Sets the current position, where `line_to` starts.
    void move_to(int x, int y);
    /// Strokes from the current position to (x, y), which becomes the current position. The
    /// last pixel, at (x, y), is left for the line that follows.
    void line_to(int x, int y);
    /// Strokes the segments between the points in turn, as one line; fewer than two draw
    /// nothing. A dashed pen starts `dash_phase` logical units into its pattern at the first
    /// point, as a line that began that far before it would be there, so that a caller that cut a
    /// line's start away keeps its pattern in place; within a path the pattern starts at 0.
    void polyline(std::span<const gdPoint> points, double dash_phase = 0);
    /// Strokes the part of the ellipse within `box` that runs counterclockwise, as the device
    /// shows it, from where the ray from the centre through `start` meets the ellipse to where
    /// the ray through `end` does; the whole ellipse when the two rays coincide. Under
    /// `gdGRAPHICS_COMPATIBLE` the ellipse keeps off the box's right and bottom edges, under
    /// `gdGRAPHICS_ADVANCED` it touches all four. The current position is neither used nor
    /// moved. A dashed pen starts `dash_phase` logical units into its pattern, as `polyline`
    /// does; the result is the arc's length in logical units, from which an arc that goes on
    /// where this one ends continues the pattern; 0 when nothing is drawn.
    double arc(const gdRect& box, gdPoint start, gdPoint end, double dash_phase = 0);

    /// From here to `end_path`, the drawing of lines and arcs is collected rather than drawn.
    void begin_path();
    /// Fails (gdNO_PATH) when no path is being collected.
    bool end_path();
    /// Strokes the collected path with the pen and forgets it. Fails (gdNO_PATH) when no path
    /// was ended.
    bool stroke_path();

    /// Fills the rectangle with a colour; the pen is not used.
    void fill_rect(const gdRect& rect, gdColour colour);
    void fill_region(const gdRegion& region, gdColour colour);
    /// Copies the bitmap pixel for pixel with its top left corner at the device point of (x, y).
    void transfer(const gdBitmap& bitmap, int x, int y);

    /// Fails (gdBAD_ARGUMENT) for flags that are not one horizontal `gdTextAlign` combined with
    /// one vertical one.
    bool text_align(int flags);
    int text_align() const;
    /// Fails (gdBAD_ARGUMENT) when the top byte is not 0.
    bool text_colour(gdColour colour);
    gdColour text_colour() const;
    /// When transparent, text leaves its background; otherwise it fills its cells white first.
    void transparent_background(bool transparent);
    /// Draws UTF-16 text in the selected font, aligned at (x, y) by the text alignment, along
    /// the font's escapement. A character the font lacks shows its missing-glyph shape. Fails
    /// (gdNO_FONT) when the face cannot be read.
    bool text_out(int x, int y, std::u16string_view text);

    /// The selected font's measures, in device units.
    gdFontMetrics font_metrics() const;
    /// The outline of the glyph for a Unicode code in the selected font, turned by its
    /// orientation and then by the matrix; `outline` is refilled, keeping its storage. Fails
    /// (gdNO_GLYPH) when the font has no glyph for the code, (gdNO_FONT) when the face cannot
    /// be read.
    bool glyph_outline(char32_t code, const gdGlyphMatrix& matrix, gdGlyphOutline& outline) const;
    /// The same glyph rasterised, a pixel set where its centre lies inside the outline. A glyph
    /// without contours gives an empty black box and no bits.
    bool glyph_bitmap(char32_t code, const gdGlyphMatrix& matrix, gdGlyphBitmap& bitmap) const;
    /// The selected font's kerning pairs, ordered by first and then second character.
    std::vector<gdKerningPair> kerning_pairs() const;

private:
    struct Impl;
    explicit gdDeviceContext(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> the_impl;
};
