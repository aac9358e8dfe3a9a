/*
 * Turns lines and pen changes in device coordinates into integer records, which the plot window
 * buffers and writes to its file. begin() calls compute_scale() to fix the scale, origin and paper
 * size in millimetres, and new_plot() and write_line() work from those results, so a paper or
 * scale set afterwards takes effect at the next begin(). A line goes from line_dc() through the
 * guard box and, if it is styled, through the line fount, which splits it into dashes for
 * write_line().
 */
#include <qvs/driver/plot_driver.h>

#include <qvs/base/error.h>
#include <qvs/driver/line_fount.h>
#include <qvs/driver/plot_window.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/shading/colour_approximation.h>

namespace {

constexpr int new_plot_opcode = 1;
// The opcode and its 22 operands. operand_count() in the plot window has to agree with this, or
// the text form of the file loses step with the records.
constexpr int new_plot_words = 23;
constexpr int plot_start_opcode = 2;
constexpr int pen_opcode = 6;
constexpr int line_opcode = 8;

/// Millimetres of paper that one character of a line style covers.
constexpr double style_character_mm = 0.5;
/// The margin round the window when the plot is not fitted to a paper.
constexpr double margin_mm = 10.0;

} // namespace

qvPlotDriver::qvPlotDriver(qvWindow* window, qvDriverType type, gsLineFount* line_fount)
    : qvDriver(window, type), the_plot_window(static_cast<qvPlotWindow*>(window)),
      the_line_fount(line_fount) {
    // Only the driver that finds the file closed opens it and becomes its owner. A later driver on
    // the same window adds to the open plot and leaves it open when destroyed.
    if (!the_plot_window->plot_file_open()) {
        the_plot_window->open_plot(type == qvPLOT_DRIVER);
        the_owns_plot = 1;
    }
    qvDriver::set_colour_approximation(new qvRGBColourApproximation);
    constructed();
}

qvPlotDriver::~qvPlotDriver() {
    if (the_owns_plot && the_plot_window->plot_file_open())
        the_plot_window->close_plot();
}

int qvPlotDriver::operator()(qvDriverCapability capability, int value) const {
    return capability == qvIS_VECTOR_DEVICE ? 1 : qvDriver::operator()(capability, value);
}

void qvPlotDriver::begin() {
    qvDriver::begin();
    want_npc_line_clip(1);
    if (the_plot_window->plot_file_open())
        compute_scale();
    else
        qvSerr(qvERR_PLOT_WINDOW_INACCESSIBLE);
}

void qvPlotDriver::end() {
    want_npc_line_clip(0);
    qvDriver::end();
}

void qvPlotDriver::pixels_per_mm(double pixels) {
    the_paper_scaling = 0;
    the_pixels_per_mm = pixels;
}

void qvPlotDriver::renderer_size(const gsPaperSize& paper) {
    the_paper = paper;
    the_paper_scaling = 1;
}

double qvPlotDriver::pixels_per_mm() const {
    if (!the_paper_scaling)
        return the_pixels_per_mm;
    // The reciprocal of the scale in compute_scale(), so the two formulas must change together.
    // With a width() of 1799, paper 200 mm wide and borders of 10 mm, this gives 1800 / 180 = 10
    // pixels per mm, against a scale of 0.1.
    return (dc_window.width() + 1) / (the_paper.x_size() - 2 * the_paper.border_width());
}

void qvPlotDriver::compute_scale() {
    const double w = dc_window.width(), h = dc_window.height();
    if (the_paper_scaling) {
        // The window's width fits between the side borders; its height takes the same scale.
        the_plot_origin = the_paper.border_width();
        the_plot_width = the_paper.x_size();
        the_plot_height = the_paper.y_size();
        the_scale_x = the_scale_y = (the_paper.x_size() - 2 * the_paper.border_width()) / (w + 1);
    } else {
        the_scale_x = the_scale_y = 1 / the_pixels_per_mm;
        the_plot_origin = margin_mm;
        // At 4 pixels per mm the scale is 0.25, so a width() of 799 needs 800 * 0.25 + 20 = 220 mm
        // of paper.
        the_plot_width = (w + 1) * the_scale_x + 2 * margin_mm;
        the_plot_height = (h + 1) * the_scale_y + 2 * margin_mm;
    }
}

void qvPlotDriver::new_plot(const qvNewPlot&) {
    // The initialiser sets the first word and zeroes the rest, so words 3 to 20 go out as zero.
    int record[new_plot_words] = {new_plot_opcode};
    record[1] = ut_saturate(the_plot_width * the_plot_units_per_mm);
    record[2] = ut_saturate(the_plot_height * the_plot_units_per_mm);
    record[21] = record[22] = 1;
    // Must come before the first plot_out(), because it flushes the previous plot's last block and
    // so lets this record start a new one.
    the_plot_window->new_plot();
    the_plot_window->plot_out(record, new_plot_words);
    const int start[] = {plot_start_opcode, 0};
    the_plot_window->plot_out(start, 2);
}

void qvPlotDriver::line_style(qvLineStyleType style) {
    the_plot_line_style = style;
}

void qvPlotDriver::line_colour(const gsColour& colour) {
    the_line_colour = colour;
    // A colour that is not an index draws with pen 1, so going from one such colour to another
    // writes no pen record.
    const int pen = colour.type() == qvINDEX_COLOUR ? colour.index() : 1;
    if (pen == the_current_pen)
        return;
    the_current_pen = pen;
    const int record[] = {pen_opcode, pen};
    the_plot_window->plot_out(record, 2);
}

void qvPlotDriver::line_dc(giPoint3& from, giPoint3& to) {
    // Works on copies, so the cut to the guard box does not alter the caller's points.
    giPoint3 p = from, q = to;
    // Outside a frame lines are not clipped, and a far segment would be cut into dashes for ever.
    if (!cut_to_guard_box(p, q))
        return;
    const giPoint2 a = p.xy(), b = q.xy();
    if (a.coincident(b, 1e-5))
        return;
    if (the_plot_line_style == qvSOLID_LINE || !the_line_fount)
        return write_line(a, b);
    // Converts paper millimetres to device units: at 0.25 mm per unit a style character covers 0.5
    // / 0.25 = 2 units.
    the_line_fount->scale_factor(style_character_mm / the_scale_x);
    the_line_fount->draw_between(a, b, the_plot_line_style);
    giPoint2 s, e;
    while (the_line_fount->next_visible_segment(&s, &e))
        write_line(s, e);
}

int qvPlotDriver::plot_units(double dc, double scale) const {
    // The origin is added in millimetres, before the change to plot units: 100 at a scale of 0.25
    // with an origin of 10 lies 35 mm along the paper.
    return ut_saturate((dc * scale + the_plot_origin) * the_plot_units_per_mm);
}

void qvPlotDriver::write_line(const giPoint2& a, const giPoint2& b) {
    const int record[] = {line_opcode, plot_units(a.x, the_scale_x), plot_units(a.y, the_scale_y),
                          plot_units(b.x, the_scale_x), plot_units(b.y, the_scale_y)};
    the_plot_window->plot_out(record, 5);
}
