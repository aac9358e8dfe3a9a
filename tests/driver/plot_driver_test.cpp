/*
 * Plots small scenes to temporary files and reads them back as records, each an opcode followed by
 * its operands. A binary and an ASCII reader share one record parser, so plots in the two forms
 * can be compared directly. The fixture makes world units equal to pixels and sets 4 pixels to the
 * millimetre, while coordinates in the files count 100000 to the millimetre. Files are read only
 * once the plot has been closed, either by the end of the scope that holds driver and window or by
 * an explicit call. Paper sizes are also tested alone, as the driver fits its scale to them.
 */
#include "support/open_library.h"
#include "support/printed.h"
#include "support/temporary_file.h"

#include <qvs/driver/line_fount.h>
#include <qvs/driver/paper_size.h>
#include <qvs/driver/plot_driver.h>
#include <qvs/driver/plot_window.h>
#include <qvs/element/control_elements.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/system/system.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Record = std::vector<int>;

/// The operands that follow an opcode, as a reader of plot files counts them; opcode 9 has as many
/// more as its fourth operand says.
int operands_of(int opcode) {
    // Opcodes under the default stand alone, among them 13, at which both readers stop.
    switch (opcode) {
    case 1:
        return 22;
    case 2:
    case 3:
    case 4:
    case 6:
        return 1;
    case 8:
        return 4;
    case 9:
        return 6;
    case 11:
        return 5;
    default:
        return 0;
    }
}

/// Reads one record from a source of words whose opcode is already read.
template <class NextWord>
Record read_record(int opcode, NextWord next) {
    Record record{opcode};
    int operands = operands_of(opcode);
    // The bound can grow while the loop runs: for opcode 9 a fourth operand of 3 raises it from 6
    // to 9.
    for (int i = 0; i < operands; ++i) {
        int word = 0;
        // A source that runs dry leaves a short record, which then differs from a complete one in
        // a comparison.
        if (!next(word))
            break;
        record.push_back(word);
        if (opcode == 9 && i == 3)
            operands += word;
    }
    return record;
}

/// The records of a binary plot file: blocks of 62 little-endian words behind and before a 240,
/// the first with the magic in words 1 to 4; an opcode 0 ends a block's records.
std::vector<Record> read_binary_plot(const std::string& file) {
    EXPECT_EQ(file.size() % 248, 0u);
    EXPECT_EQ(file.substr(4, 16), "QVAPLOT         ");
    std::vector<Record> records;
    for (std::size_t block = 0; (block + 1) * 248 <= file.size(); ++block) {
        // Records start behind the leading 240, at word 1, and in the first block behind the magic
        // as well, at word 5.
        std::size_t word = block == 0 ? 5 : 1;
        const auto next = [&](int& value) {
            // Word 61 is the closing 240, so the last word handed out is 60 and a record cannot
            // run on into the next block.
            if (word >= 61)
                return false;
            unsigned bits = 0;
            // Built from the highest byte down: the bytes 0x10 0x27 0 0 give 0x2710, or 10000. The
            // cast keeps a byte above 127 from being sign-extended over the bits already gathered.
            for (int k = 3; k >= 0; --k)
                bits = bits << 8 | static_cast<unsigned char>(file[block * 248 + word * 4 + k]);
            value = static_cast<int>(bits);
            ++word;
            return true;
        };
        int opcode = 0;
        while (next(opcode) && opcode != 0) {
            records.push_back(read_record(opcode, next));
            if (opcode == 13)
                return records;
        }
    }
    return records;
}

/// The records of an ASCII plot file: the magic line, then numbers in fields of 12 characters, an
/// opcode 0 at the end of each block.
std::vector<Record> read_ascii_plot(const std::string& file) {
    std::istringstream in(file);
    std::string magic;
    std::getline(in, magic);
    EXPECT_EQ(magic, "QVAPLOT         ");
    const auto next = [&](int& value) { return bool(in >> value); };
    std::vector<Record> records;
    int opcode = 0;
    while (next(opcode)) {
        // A 0 closes only its block, so reading goes on with the records of the next one.
        if (opcode == 0)
            continue;
        records.push_back(read_record(opcode, next));
        if (opcode == 13)
            break;
    }
    return records;
}

/// A plot window that the test holds too.
class HeldPlotWindow {
public:
    explicit HeldPlotWindow(const std::string& path) : the_window(new qvPlotWindow(path.c_str())) {
        // This reference keeps the window usable after a driver on it has gone, and the destructor
        // gives it back.
        the_window->reference();
    }
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    HeldPlotWindow(const HeldPlotWindow&) = delete;
    HeldPlotWindow& operator=(const HeldPlotWindow&) = delete;
    ~HeldPlotWindow() { the_window->unreference(); }

    qvPlotWindow* operator->() const { return the_window; }
    operator qvPlotWindow*() const { return the_window; }

private:
    qvPlotWindow* the_window;
};

TEST(PaperSize, TakesItsSizeFromTheTypeOrTheFigures) {
    struct Case {
        gsPaperSize paper;
        double x, y, border;
        int portrait;
        qvPaperType type;
    };
    // A border of -1 asks for the paper's own, 15 for A4 and 25 for A0, while 0 or more is taken
    // as given. Without portrait the long side is x. Sizes given as figures lose their sign, so
    // -100 by 50 with border -3 becomes 100 by 50 with border 3. A type without a size gives 1 by
    // 1.
    const Case cases[] = {
        {gsPaperSize(qvA4, -1, 1), 210, 297, 15, 1, qvA4},
        {gsPaperSize(qvA4, 5, 0), 297, 210, 5, 0, qvA4},
        {gsPaperSize(qvA0, -1, 0), 1189, 841, 25, 0, qvA0},
        {gsPaperSize(qvA5, 0, 1), 148, 210, 0, 1, qvA5},
        {gsPaperSize(-100, 50, -3), 100, 50, 3, 0, qvA_NOT_KNOWN},
        {gsPaperSize(qvPaperType(9), -1, 0), 1, 1, 0, 0, qvPaperType(9)},
        {gsPaperSize(), 1, 1, 0, 0, qvA_NOT_KNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.paper.x_size(), c.x) << c.paper;
        EXPECT_EQ(c.paper.y_size(), c.y) << c.paper;
        EXPECT_EQ(c.paper.border_width(), c.border) << c.paper;
        EXPECT_EQ(c.paper.portrait(), c.portrait) << c.paper;
        EXPECT_EQ(c.paper.paper_type(), c.type) << c.paper;
    }
}

TEST(PaperSize, ReportsOnlyTheUnknownTypeAndPrintsItsFields) {
    ErrorLog errors;
    const gsPaperSize paper(qvA_NOT_KNOWN, -1, 1);
    EXPECT_EQ(errors.take(), std::vector<int>{1110});
    EXPECT_EQ(paper.x_size(), 1);
    EXPECT_EQ(paper.border_width(), 0);
    EXPECT_EQ(printed(gsPaperSize(qvA3, -1, 0)),
              "gsPaperSize {\n  paper type is qvA3\n  portrait valus is 0\n  x size is 420\n"
              "  y size is 297\n  border is 15\n}\n");
    const gsPrinterLimits limits(210, 297, 5, 6, 200, 285);
    EXPECT_EQ(limits.top_border(), 6);
    EXPECT_EQ(limits.printable_height(), 285);
}

class PlotDriver : public OpenLibrary {
protected:
    PlotDriver() {
        camera.window_size({0, 0, 800, 600});
        camera.view_window({0, 0, 800, 600});
        camera.centre_proj_ref_point();
    }

    /// A driver at 4 pixels a millimetre whose world units are pixels, on a window of 800 by 600.
    std::unique_ptr<qvPlotDriver, void (*)(qvPlotDriver*)> driver_on(qvPlotWindow* window,
                                                                     qvDriverType type) {
        auto* driver = new qvPlotDriver(window, type, qvS::software_line_fount());
        // The driver is counted by references, so the deleter below releases this one instead of
        // deleting the object.
        driver->reference();
        driver->pixels_per_mm(4);
        // The last pixel is included: 0 to 799 is 800 pixels, or 200 mm.
        driver->window_size({0, 0, 799, 599});
        driver->camera(&camera);
        return {driver, [](qvPlotDriver* d) { d->unreference(); }};
    }

    /// A new plot, then a square of 100 mm drawn in pen 3 from (25, 25) mm on the device.
    void draw_scene(qvPlotDriver& driver) {
        driver.begin();
        driver.new_plot(qvNewPlot());
        driver.line_colour(gsColour(3, 1, 0, 0));
        // Five points, the last equal to the first, close the square with four lines. Each side is
        // 400 pixels, or 100 mm.
        const giPoint3 square[] = {
            {100, 100, 0.5}, {500, 100, 0.5}, {500, 500, 0.5}, {100, 500, 0.5}, {100, 100, 0.5}};
        driver.polyline(csPolyline3(5, square));
        driver.end();
    }

    /// The line records of a plot.
    static std::vector<Record> lines_of(const std::vector<Record>& records) {
        std::vector<Record> lines;
        for (const Record& record : records)
            if (record[0] == 8)
                lines.push_back(record);
        return lines;
    }

    static double length_mm(const Record& line) {
        // Operands 1 and 2 are the start of the line, 3 and 4 its end.
        return std::hypot(line[3] - line[1], line[4] - line[2]) / 100000.0;
    }

    qvCamera camera{0, 0};
};

TEST_F(PlotDriver, WritesTheSameRecordsInBothFormsAndA100mmSquareMeasures100mm) {
    TemporaryFile binary_file("scene.plot"), ascii_file("scene.plot.txt");
    {
        HeldPlotWindow binary(binary_file.path()), ascii(ascii_file.path());
        // Each driver lives only for its own statement, and both windows are released at the end
        // of the block, before the files are read.
        draw_scene(*driver_on(binary, qvPLOT_DRIVER));
        draw_scene(*driver_on(ascii, qvASCII_PLOT_DRIVER));
    }
    const std::vector<Record> records = read_binary_plot(binary_file.contents());
    EXPECT_EQ(read_ascii_plot(ascii_file.contents()), records);

    // The window of 800 by 600 pixels at 4 a millimetre, with margins of 10 mm.
    ASSERT_GE(records.size(), 3u);
    Record new_plot(23, 0);
    new_plot[0] = 1;
    // 800 pixels are 200 mm, and a margin of 10 mm on both sides makes 220 mm; the height is 150 +
    // 20 = 170 mm.
    new_plot[1] = 22000000;
    new_plot[2] = 17000000;
    new_plot[21] = new_plot[22] = 1;
    EXPECT_EQ(records[0], new_plot);
    EXPECT_EQ(records[1], (Record{2, 0}));
    EXPECT_EQ(records[2], (Record{6, 3}));
    EXPECT_EQ(records.back(), Record{13});

    const std::vector<Record> lines = lines_of(records);
    ASSERT_EQ(lines.size(), 4u);
    for (const Record& line : lines)
        EXPECT_NEAR(length_mm(line), 100.0, 1e-4);
    // Pixel 100 lies at 25 mm, plus the margin of 10 mm: 35 mm. The second line ends at pixel 500,
    // at 125 + 10 = 135 mm.
    EXPECT_NEAR(lines[0][1], 3500000, 1);
    EXPECT_NEAR(lines[0][2], 3500000, 1);
    EXPECT_NEAR(lines[1][3], 13500000, 1);
}

TEST_F(PlotDriver, CutsDashesOfHalfAMillimetreACharacter) {
    TemporaryFile file("dashes.plot");
    {
        HeldPlotWindow window(file.path());
        auto driver = driver_on(window, qvPLOT_DRIVER);
        driver->begin();
        driver->line_style(qvDOTTED_LINE);
        // The driver was given this same fount, so the reset makes the line begin at the start of
        // the pattern, whatever was drawn before.
        qvS::software_line_fount()->reset_pattern();
        driver->line(giPoint3(100, 100, 0.5), giPoint3(139, 100, 0.5));
        // A line without length must add no dash to the ten counted below.
        driver->line(giPoint3(200, 100, 0.5), giPoint3(200, 100, 0.5));
        driver->end();
    }
    // 39 pixels are 9.75 mm: ten dashes of half a millimetre, half a millimetre apart.
    const std::vector<Record> lines = lines_of(read_binary_plot(file.contents()));
    // Dashes start at 0, 1, up to 9 mm, and the last ends at 9.5 mm, inside the 9.75 mm of the
    // line.
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(length_mm(lines[i]), 0.5, 1e-4) << i;
        EXPECT_NEAR((lines[i][1] - lines[0][1]) / 100000.0, i * 1.0, 1e-4) << i;
    }
}

TEST_F(PlotDriver, ChangesPenOnlyWhenTheColourAsksForAnother) {
    TemporaryFile file("pens.plot");
    {
        HeldPlotWindow window(file.path());
        auto driver = driver_on(window, qvPLOT_DRIVER);
        // Index 2 selects pen 2, and the same index with other components writes nothing new. The
        // first colour without an index goes to pen 1, where the next one stays, so four colours
        // leave two pen records.
        for (const gsColour& colour :
             {gsColour(2), gsColour(2, 1, 1, 1), gsColour(0.5, 0.5, 0.5), gsColour(1, 0, 0)})
            driver->line_colour(colour);
    }
    EXPECT_EQ(read_binary_plot(file.contents()), (std::vector<Record>{{6, 2}, {6, 1}, {13}}));
}

TEST_F(PlotDriver, FitsTheWindowToAPaperBetweenItsBorders) {
    TemporaryFile file("paper.plot");
    {
        HeldPlotWindow window(file.path());
        auto driver = driver_on(window, qvASCII_PLOT_DRIVER);
        driver->window_size({0, 0, 533, 399});
        driver->renderer_size(gsPaperSize(qvA4, -1, 0));
        // Inside borders of 15 mm, A4 on its side leaves 267 by 180 mm. The window of 534 by 400
        // pixels would need 2 pixels a millimetre across and about 2.2 up; the scale of 2 comes
        // from the width.
        EXPECT_DOUBLE_EQ(driver->pixels_per_mm(), 2.0);
        EXPECT_EQ((*driver)(qvIS_VECTOR_DEVICE), 1);
        driver->begin();
        driver->new_plot(qvNewPlot());
        // The device's x = 0 lies on the border, at 15 mm, and 534 pixels cover 267 mm.
        driver->line(giPoint3(0, 10, 0.5), giPoint3(534, 10, 0.5));
        driver->end();
        // A scale set by hand replaces the one fitted to the paper.
        driver->pixels_per_mm(4);
        EXPECT_EQ(driver->pixels_per_mm(), 4);
    }
    const std::vector<Record> records = read_ascii_plot(file.contents());
    ASSERT_EQ(records.size(), 4u);
    // With a paper chosen, the plot has the size of the sheet, 297 by 210 mm, with no further
    // margin added.
    EXPECT_EQ(records[0][1], 29700000);
    EXPECT_EQ(records[0][2], 21000000);
    ASSERT_EQ(records[2].size(), 5u);
    EXPECT_NEAR(records[2][1], 1500000, 1);
    // 10 pixels at 2 a millimetre are 5 mm, plus the border of 15 mm; the far end is at 267 + 15 =
    // 282 mm.
    EXPECT_NEAR(records[2][2], 2000000, 1);
    EXPECT_NEAR(records[2][3], 28200000, 1);
}

TEST_F(PlotDriver, ReportsAFileThatCannotBeOpenedAndClosesOnlyItsOwn) {
    {
        HeldPlotWindow nowhere("/nonexistent-folder/plot");
        auto driver = driver_on(nowhere, qvPLOT_DRIVER);
        // Making the driver already tries to open the file, and begin reports a different code.
        // Taking the errors in between keeps the two apart.
        EXPECT_EQ(errors.take(), std::vector<int>{1070});
        driver->begin();
        EXPECT_EQ(errors.take(), std::vector<int>{1080});
        driver->line(giPoint3(0, 0, 0), giPoint3(10, 10, 0));
        driver->end();
    }
    TemporaryFile file("shared.plot");
    HeldPlotWindow window(file.path());
    // The test opens the plot before a driver exists, so the driver finds it open and must leave
    // it open when it goes.
    window->open_plot(1);
    driver_on(window, qvPLOT_DRIVER).reset();
    EXPECT_EQ(window->plot_file_open(), 1);
    window->close_plot();
    // The single 13 shows that the passing driver wrote no records and did not end the plot
    // itself.
    EXPECT_EQ(read_binary_plot(file.contents()), std::vector<Record>{{13}});
}

} // namespace
