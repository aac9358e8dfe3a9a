#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/gdi/tt_props.h>
#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/gdi/device_context.h>
#include <qvs/platform/window/win_args.h>

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class gsLineFount;
class jxWindowW;
class qvConicCurve;

/// How the GDI driver drew the last conic curve: 1 as device arcs, every other value in software
/// for the reason its name gives; 0 once the reason has been read.
enum qvGDIArcReason : int {
    qvGDI_ARC_NONE = 0,
    qvGDI_ARC_DRAWN = 1,
    qvGDI_ARC_NOT_SPLIT = 2,
    qvGDI_ARC_PERSPECTIVE = 3,
    qvGDI_ARC_NOT_FACING = 4,
    qvGDI_ARC_ANGLE = 5,
    qvGDI_ARC_SHORT = 6,
    qvGDI_ARC_RADIUS = 7,
    qvGDI_ARC_CENTRE = 8,
    qvGDI_ARC_SMALL = 9,
};

/// A vector driver that draws on the device context of a `jxWindowW`: a display, a raster
/// printer or a plotter in memory.
///
/// The software pipeline hands it segments in device coordinates, y up; where the mapping mode
/// counts y down (text and anisotropic), y is turned over about the invert height H as
/// H - y - 1. Lines are drawn with flat-ended pens whose dashes it builds in millimetres of the
/// device; the segments of one polyline go out as one device polyline, or fill an even-odd
/// region for filled outlines. Circular arcs are drawn as device arcs, the camera's viewport
/// clips every frame, and characters of TrueType fonts can be drawn as device text. Failed
/// calls of the device context are reported through `qkError` and the driver goes on.
class qvGDIDriver : public qvDriver {
public:
    QV_COUNT_INSTANCES(qvGDIDriver);

    /// The window must be a widget window on a `jxWindowW` with a device context; the renderer
    /// refuses others before it makes the driver. The line fount is not used.
    qvGDIDriver(qvWindow* window, gsLineFount* line_fount);
    ~qvGDIDriver() override;

    using qvDriver::operator();
    /// Conic curves go to the device, and a plotter is a vector device; the rest as any driver.
    int operator()(qvDriverCapability capability, int value) const override;

    /// Saves the device context's state, finds the invert height for the frame and rebuilds the
    /// pen before the first line.
    void begin() override;
    /// Removes the clip and restores the state saved by `begin`.
    void end() override;
    /// Fills the box in the background colour, outside a frame; nothing on a printer or plotter
    /// with a white background. The right and bottom edges of the box are left.
    void erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer zbuffer) override;
    /// A frame one pixel wide round the box; the width, colour and style stay set.
    void draw_view_border(const giBox2& dc_box, const gsColour& colour,
                          qvLineStyleType style) override;
    /// Also clips to the camera's viewport, less its right and bottom edges.
    void camera(qvCamera* camera) override;
    using qvDriver::camera;

    void line_style(qvLineStyleType style) override;
    /// An index colour changes the pen when its index or its components do.
    void line_colour(const gsColour& colour) override;
    /// In whole pixels: a change below one pixel keeps the pen.
    void line_width(double width) override;

    /// \name Text
    /// Text is laid out in software; these keep the request for a device font in step with the
    /// text attributes, and set the device context's alignment and colour.
    /// \{
    void text2d(const qvText2D& text) override;
    void text3d(const qvText& text) override;
    /// The request's height: the character height carried from world to device units.
    void char_height(const qvCharHeight& height) override;
    /// The request's escapement: the turn of the up vector from upright, in tenths of a degree.
    void char_upvector(const qvCharUpVector& up) override;
    /// The request's orientation: 0, 900, 1800 or 2700 for right, up, left and down.
    void text_path(const qvTextPath& path) override;
    /// The request's face: the font's face name, cut to 31 characters; null keeps the name.
    void set_text_font(qvTextFont* font) override;
    void text_alignment(const qvTextAlignment& alignment) override;
    void text_colour(const gsColour& colour) override;
    /// Where the next `bitmap` character stands: the point carried from modelling to device
    /// coordinates.
    void raster_position(const giPoint3& point) override;
    /// Draws the character `code` in the text font at the raster position, at the pixel height,
    /// turned by `rotation` tenths of a degree (the request's escapement when 0). The bits and
    /// their placement are not used: the device draws the character itself, from its origin on
    /// the baseline, since the software layout has aligned it already.
    void bitmap(int width, int height, double x_origin, double y_origin, double x_move,
                double y_move, const char* bits, int code, int pixel_height, int rotation) override;
    /// \}

    /// Pixels packed 0x00BBGGRR, the top byte ignored; n below 1 draws nothing.
    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override;

    /// Fills the outline under the even-odd rule in the line colour. `parts` holds, for each
    /// closed part in turn, the index of its last point.
    void filled_polyline3(const wbxPolyline3& outline, const intcoDynArr& parts);
    void filled_polyline(const csPolyline3& outline, const intcoDynArr& parts);

    /// A circular arc that faces the viewer of a parallel camera as two device arcs, any other
    /// conic in software; `arc_reason` says which and why.
    void conic_curve_hard(const qvConicCurve& conic) override;
    /// The reason for the last conic that a GDI driver drew, which is then forgotten.
    static qvGDIArcReason arc_reason();

    /// The height about which device y is turned over in this frame; 0 for none.
    int invert_height() const { return the_invert_height; }
    /// The device font that the text attributes ask for now.
    const gsTTProps& font_request() const { return the_font_request; }

protected:
    void polyline_start(int n) override;
    /// Draws what the batch collected: runs of joined segments as device polylines, or with
    /// filled parts one even-odd region.
    void polyline_end() override;
    /// Draws the segment now, or adds it to the batch of the polyline.
    void line_dc(giPoint3& from, giPoint3& to) override;
    /// As the pipeline's, telling `line_dc` where the segment that the view clips really starts
    /// and ends on the device, so that a dash pattern keeps its place.
    void npc_polyline_draw_to(const giPoint3& point) override;

    /// The cached device font for the request, made when missing; null when none can be made.
    std::shared_ptr<const gdFont> change_font();
    /// The request for which `change_font` last made a font.
    const gsTTProps& last_created_font() const { return the_last_created_font; }
    /// The fonts held, newest first.
    const std::list<gsFontDet>& font_cache() const { return the_font_cache; }

    /// The pen of the line attributes, made and selected now.
    void set_pen();
    int pen_dirty() const { return the_pen_dirty; }
    /// The pen this driver made and selected, if any.
    const std::optional<gdPen>& current_pen() const { return the_current_pen; }

    /// The y of the device context for a device y of the pipeline.
    int invert_y(int y) const { return the_invert_height ? the_invert_height - y - 1 : y; }

    gdDeviceContext* device_context() const { return the_dc; }

private:
    /// The colour of lines, fills and text, after the window's overrides.
    gdColour foreground(const gsColour& colour) const;
    /// The rectangle of the device context that covers the pixels of a box of device points,
    /// its last column and row included.
    gdRect pixels_rect(const giBox2& box) const;
    /// The colour that erasing fills with, after the window's overrides.
    gdColour background(const gsColour& colour) const;
    /// Reports a failed call of the device context, with the line where it was made.
    static void report(int line);
    /// Draws the conic through the software pipeline.
    void conic_curve_in_software(const qvConicCurve& conic, qvGDIArcReason reason);
    /// The driver's polyline for the outline, filled by `polyline_end` as the parts say.
    template <class Outline>
    void fill_outline(const Outline& outline, const intcoDynArr& parts);
    /// The region of the collected points under the filled parts.
    gdRegion filled_region() const;
    /// How far the batch's chain of segments has run before this one, from `start` to `end` on
    /// the device, which it then adds; a segment that does not start where the one before ended
    /// starts a chain of its own.
    static double follow_chain(const giPoint2& start, const giPoint2& end);

    jxWindowW* the_jx_window;
    gdDeviceContext* the_dc;
    jxWinArgs the_window_arguments;
    int the_vector_device = 0;
    int the_invert_height = 0;
    int the_explicit_invert_height = 0;
    int the_white_background_printing = 0;
    int the_pen_dirty = 1;
    std::optional<gdPen> the_current_pen;
    int the_batching = 0;
    /// The device ends of the segment of which `line_dc` is given what the view holds, while the
    /// pipeline clips it; unset when the pipeline did not say or an end lies behind the eye.
    std::optional<std::array<giPoint2, 2>> the_unclipped;

    gsTTProps the_font_request{"", 10, 0, 0};
    gsTTProps the_last_created_font{"", 10, 0, 0};
    std::list<gsFontDet> the_font_cache;
    int the_font_use_counter = 0;
    giPoint3 the_raster_position;

    /// The polyline being collected, shared by all GDI drivers: one batch is open at a time.
    struct Batch {
        std::vector<gdPoint> points;
        /// Where each run of joined segments starts in `points`, and how far into the dash
        /// pattern: a run that the guard box cut starts where the whole line would have had the
        /// pattern.
        std::vector<std::size_t> runs;
        std::vector<double> phases;
        /// The length of the segments, as they came, since one came that did not start where
        /// the one before it ended, and where that one ended.
        double travelled = 0;
        double end_x = 0, end_y = 0;
        /// For a filled outline, the index of the last point of each part.
        std::vector<int> parts;
    };
    static Batch s_batch;
    static qvGDIArcReason s_arc_reason;
};
