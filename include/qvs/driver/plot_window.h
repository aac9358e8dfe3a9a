#pragma once

#include <qvs/driver/window.h>
#include <qvs/platform/utility/file_stream.h>

#include <array>

/// The window of a plot file: it owns the file and writes it in blocks of 62 words, either as
/// little-endian 32-bit integers or as decimal text in fields of 12 characters.
///
/// A block holds records behind a word 240 and before another. Each record is an opcode and its
/// operands; coordinates are in units of 1/100000 mm. The first block of a file also carries the
/// magic "QVAPLOT" and nine blanks.
class qvPlotWindow : public qvWindow {
public:
    QV_COUNT_INSTANCES(qvPlotWindow);

    /// Opens nothing yet.
    explicit qvPlotWindow(const char* file_name);

    qvWindowType type() const override { return qvPLOT_WINDOW; }

    /// Starts the file afresh, in binary or as text. Reports 1070 when it cannot be opened.
    void open_plot(int binary);
    /// Appends a record. One that would leave no closing zero word in the block goes to a new
    /// block. Records longer than 59 words, and records while no file is open, are dropped.
    void plot_out(const int* words, int count);
    /// Writes the block, and starts the next. Reports 1070 once for each file that fails to write.
    void flush_buffer();
    /// Starts every plot but the first in a new block.
    void new_plot();
    /// Ends the file with record 13. Reports 1090 when no file is open.
    void close_plot();

    /// Sets `count` words to 0.
    static void reset_record(int* words, int count);

    int plot_file_open() const { return the_is_open; }
    int ascii_debug() const { return 0; }
    std::ostream& plot_stream() { return the_stream; }
    const char* file_name() const { return the_file_name.c_str(); }

    static constexpr int block_size = 62;
    static constexpr int longest_record = block_size - 3;
    /// The word that begins and ends every block.
    static constexpr int block_mark = 240;

protected:
    int equal(const qvWindow& other) const override;

private:
    void reset_buffer();
    void write_binary_block();
    void write_ascii_block();
    /// Reports a failed write or close once for the file.
    void check_stream();

    utString the_file_name;
    kvOFStream the_stream;
    int the_binary = 0;
    int the_is_open = 0;
    int the_first_plot = 1;
    std::array<int, block_size> the_buffer{};
    int the_fill = 1;
    int the_block_count = 0;
    int the_first_block_pending = 0;
    int the_first_block_start = 0;
    bool the_write_failed = false;
};
