#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/paper_size.h>

class gsLineFount;
class qvPlotWindow;

/// A driver that writes a redraw to the plot file of its window as straight lines, in units of
/// 1/100000 mm on paper, with a pen for each line colour.
///
/// Device coordinates reach the paper either at the pixels per millimetre set by
/// `pixels_per_mm(double)`, with a margin of 10 mm round the window, or fitted between the side
/// borders of a paper handed over by `renderer_size`. Styled lines are cut into dashes of 0.5 mm a
/// pattern character.
class qvPlotDriver : public qvDriver {
public:
    QV_COUNT_INSTANCES(qvPlotDriver);

    /// The window must be a `qvPlotWindow`. Opens its file, binary for `qvPLOT_DRIVER` and as text
    /// otherwise, unless it is open already; only a file opened here is closed by the destructor.
    /// The fount is shared and must outlive the driver.
    qvPlotDriver(qvWindow* window, qvDriverType type, gsLineFount* line_fount);
    ~qvPlotDriver() override;

    using qvDriver::operator();
    /// A vector device; the rest as any driver.
    int operator()(qvDriverCapability capability, int value) const override;

    /// Also computes the scale from the device window and the paper. Error 1080 when the plot file
    /// is not open, which leaves the scale as it was.
    void begin() override;
    void end() override;
    /// Starts a plot the size of the window and its margins, or of the paper.
    void new_plot(const qvNewPlot& element) override;
    /// Stored for the following lines; nothing is written.
    void line_style(qvLineStyleType style) override;
    /// Selects pen 1, or the colour's index for an index colour, when it is not selected already.
    void line_colour(const gsColour& colour) override;
    /// Ignored: pens follow the colours as they are.
    void set_colour_approximation(qvColourApproximation*) override {}
    /// With a paper, the pixels that fit one millimetre between its borders.
    double pixels_per_mm() const override;

    /// Maps the device at this resolution and forgets any paper.
    void pixels_per_mm(double pixels);
    /// Fits the device window to this paper from the next `begin`.
    void renderer_size(const gsPaperSize& paper);

protected:
    /// Writes the segment, cut into dashes for a styled line; a segment without length writes
    /// nothing.
    void line_dc(giPoint3& from, giPoint3& to) override;

private:
    /// Appends a line record from a to b in device coordinates.
    void write_line(const giPoint2& a, const giPoint2& b);
    int plot_units(double dc, double scale) const;
    void compute_scale();

    qvPlotWindow* the_plot_window;
    int the_owns_plot = 0;
    double the_plot_units_per_mm = 100000.0;
    gsPaperSize the_paper;
    int the_paper_scaling = 0;
    double the_plot_origin = 0;
    double the_plot_width = 0;
    double the_plot_height = 0;
    double the_scale_x = 1;
    double the_scale_y = 1;
    int the_current_pen = -1;
    qvLineStyleType the_plot_line_style = qvSOLID_LINE;
    gsLineFount* the_line_fount;
};
