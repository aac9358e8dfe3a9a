/*
 * Gathers records in a fixed block of integers and writes the block out when the next record would
 * not fit, when another plot starts or when the file closes. open_plot() writes the file's head
 * and sets the fill position behind it, plot_out() appends whole records, and close_plot() adds
 * the end mark and flushes. A block goes out either as little-endian words or as text that is
 * decoded record by record. After each flush the buffer is zeroed, and the text writer relies on
 * those zeros to find where the records stop.
 */
#include <qvs/driver/plot_window.h>

#include <qvs/base/error.h>

#include <algorithm>
#include <iomanip>

namespace {

constexpr char magic[] = "QVAPLOT         ";
constexpr int magic_words = 4;
// Word 0 holds the block mark and words 1 to 4 stand for the magic text, so the first block's
// records start at word 5. Later blocks have no magic text and start at word 1.
constexpr int first_record_word = 1 + magic_words;
/// The end of the words that records may use: one zero word must follow the last record of a
/// block, before the closing mark.
constexpr int record_words_end = qvPlotWindow::block_size - 2;

constexpr int end_of_block = 0;
constexpr int end_of_plot = 13;
constexpr int extended_record = 9;

/// The number of operands that follow each opcode in a record.
int operand_count(int opcode) {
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
    case extended_record:
        return 6;
    case 11:
        return 5;
    default:
        return 0;
    }
}

void write_little_endian(std::ostream& out, int word) {
    // Shifting an unsigned copy gives the same bytes on any host, for negative numbers too: -1
    // becomes four bytes of 0xFF.
    const auto bits = static_cast<unsigned>(word);
    const char bytes[] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                          static_cast<char>((bits >> 16) & 0xFF),
                          static_cast<char>((bits >> 24) & 0xFF)};
    out.write(bytes, sizeof bytes);
}

/// Writes `count` numbers right-aligned in 12 characters, ten to a line.
const int* write_numbers(std::ostream& out, const int* word, int count) {
    for (int i = 0; i < count; ++i) {
        out << std::setw(12) << *word++;
        // No line break follows the last number, since the caller writes it: 22 numbers make lines
        // of 10, 10 and 2, and 20 numbers do not leave an empty line.
        if (i % 10 == 9 && i + 1 < count)
            out << '\n';
    }
    return word;
}

} // namespace

qvPlotWindow::qvPlotWindow(const char* file_name) : the_file_name(file_name ? file_name : "") {
    reset_buffer();
}

void qvPlotWindow::open_plot(int binary) {
    the_binary = binary;
    the_block_count = 0;
    the_first_plot = 1;
    the_write_failed = false;
    reset_buffer();
    if (the_stream.is_open())
        the_stream.close();
    // Clears any error state left from an earlier file, which would otherwise carry over to this
    // one.
    the_stream.clear();
    // Binary mode serves the text form as well, so line ends are written as a plain '\n' on every
    // platform.
    the_stream.open(the_file_name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!the_stream.is_open()) {
        the_is_open = 0;
        return qvSerr(qvERR_PLOT_FILE_NOT_OPENED);
    }
    the_is_open = 1;
    the_first_block_start = first_record_word;
    if (binary) {
        // The mark and the magic text are written here, ahead of the first flush, so
        // write_binary_block() must skip those five words once.
        the_first_block_pending = 1;
        write_little_endian(the_stream, the_buffer[0]);
        the_stream.write(magic, magic_words * 4);
    } else {
        the_stream << magic << '\n';
    }
    the_fill = first_record_word;
    check_stream();
}

void qvPlotWindow::plot_out(const int* words, int count) {
    // A record that is too long, or that comes while no file is open, is dropped whole and without
    // an error.
    if (!the_is_open || count <= 0 || count > longest_record)
        return;
    // A record may end exactly at record_words_end; the word there then stays zero and ends the
    // block.
    if (the_fill + count > record_words_end)
        flush_buffer();
    std::copy_n(words, count, the_buffer.begin() + the_fill);
    the_fill += count;
}

void qvPlotWindow::flush_buffer() {
    ++the_block_count;
    if (!the_is_open)
        return;
    if (the_binary)
        write_binary_block();
    else
        write_ascii_block();
    check_stream();
    reset_buffer();
}

void qvPlotWindow::new_plot() {
    // The first plot shares its block with the file's head, so flushing here would write a block
    // without records.
    if (the_first_plot)
        the_first_plot = 0;
    else
        flush_buffer();
}

void qvPlotWindow::close_plot() {
    if (!the_is_open)
        return qvSerr(qvERR_PLOT_CLOSE_WITHOUT_FILE);
    const int end[] = {end_of_plot};
    // Needs the file still marked open. If the block is full, plot_out() flushes it first and the
    // end mark gets a block of its own.
    plot_out(end, 1);
    flush_buffer();
    the_is_open = 0;
    the_stream.close();
    // Closing writes out what the stream still holds, so a full disk may show up only now.
    check_stream();
}

void qvPlotWindow::reset_record(int* words, int count) {
    if (count > 0)
        std::fill_n(words, count, 0);
}

int qvPlotWindow::equal(const qvWindow& other) const {
    return the_file_name == static_cast<const qvPlotWindow&>(other).the_file_name;
}

void qvPlotWindow::reset_buffer() {
    the_buffer.fill(0);
    the_buffer.front() = block_mark;
    the_buffer.back() = block_mark;
    the_fill = 1;
}

void qvPlotWindow::write_binary_block() {
    const int start = the_first_block_pending ? the_first_block_start : 0;
    the_first_block_pending = 0;
    for (int i = start; i < block_size; ++i)
        write_little_endian(the_stream, the_buffer[i]);
}

void qvPlotWindow::write_ascii_block() {
    const int start = the_first_block_start;
    // Later blocks skip just the block mark in word 0, which the text form does not contain.
    the_first_block_start = 1;
    const int* word = the_buffer.data() + start;
    const int* const end = the_buffer.data() + block_size - 1;
    while (word < end) {
        const int opcode = *word++;
        the_stream << std::setw(12) << opcode << '\n';
        if (opcode == end_of_block || opcode == end_of_plot)
            return;
        // Limits the operands to the words left before the closing mark, so an odd opcode cannot
        // lead the reader past the buffer.
        const int operands = std::min<int>(operand_count(opcode), end - word);
        // The fourth operand of an extended record counts the words that follow its six fixed
        // ones. A value of 12 gives 12 more numbers, on lines of 10 and 2; negative counts become
        // 0 and large ones stop at the closing mark.
        const int extra = opcode == extended_record && operands == 6
                              ? std::clamp<int>(word[3], 0, static_cast<int>(end - word) - 6)
                              : 0;
        word = write_numbers(the_stream, word, operands);
        if (extra > 0) {
            the_stream << '\n';
            word = write_numbers(the_stream, word, extra);
        }
        the_stream << '\n';
    }
}

void qvPlotWindow::check_stream() {
    // Reports a failure once per file; open_plot() resets the flag.
    if (the_stream.fail() && !the_write_failed) {
        the_write_failed = true;
        qvSerr(qvERR_PLOT_FILE_NOT_OPENED);
    }
}
