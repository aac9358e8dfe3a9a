/*
 * Checks the files that qvPlotWindow writes, by driving open_plot, plot_out, new_plot and
 * close_plot and reading the result back. open_plot(1) gives the binary form and open_plot(0) the
 * text form. A binary file is a row of 248-byte blocks: the length 240, 60 words of payload, and
 * 240 again. The contents are read only after close_plot, which adds a closing record, the single
 * word 13.
 */
#include <qvs/driver/plot_window.h>

#include "support/errors.h"
#include "support/temporary_file.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

/// The little-endian bytes of each word.
std::string bytes(std::initializer_list<int> words) {
    std::string out;
    // The cast to unsigned comes before the shift, so -1 gives four 0xFF bytes and 240 gives F0 00
    // 00 00, whatever the byte order of the host.
    for (const int word : words)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((static_cast<unsigned>(word) >> shift) & 0xFF);
    return out;
}

/// The file's 32-bit words, as a reader of the binary form would take them.
std::vector<int> words_of(const std::string& file) {
    std::vector<int> words;
    // Adding 4 to i, not taking 4 from size(), keeps the unsigned bound from wrapping on an empty
    // file. One to three leftover bytes are ignored.
    for (std::size_t i = 0; i + 4 <= file.size(); i += 4) {
        unsigned word = 0;
        // The last byte is the most significant and goes in first. Without the unsigned char cast,
        // a byte such as 0xF0 could be sign-extended and set all the higher bits.
        for (int k = 3; k >= 0; --k)
            word = word << 8 | static_cast<unsigned char>(file[i + k]);
        words.push_back(static_cast<int>(word));
    }
    return words;
}

// Sixteen characters, so in a binary file it takes words 1 to 4, behind the length word, and the
// first record starts at word 5, byte 20.
const std::string magic = "QVAPLOT         ";

TEST(PlotWindow, WritesAShortBinaryPlotAsOneBlock) {
    TemporaryFile file("short.plot");
    qvPlotWindow window(file.path().c_str());
    window.open_plot(1);
    const int pen[] = {6, 3};
    const int line[] = {8, 100, -1, 0, 7};
    window.plot_out(pen, 2);
    window.plot_out(line, 5);
    window.close_plot();

    const std::string written = file.contents();
    ASSERT_EQ(written.size(), 248u);
    EXPECT_EQ(written.substr(0, 4), bytes({240}));
    EXPECT_EQ(written.substr(4, 16), magic);
    // The explicit length 8 is needed because a string built from the bare literal would end at
    // the first zero byte.
    EXPECT_EQ(written.substr(20, 8), std::string("\x06\0\0\0\x03\0\0\0", 8));
    EXPECT_EQ(written.substr(28, 20), bytes({8, 100, -1, 0, 7}));
    EXPECT_EQ(written.substr(48, 4), bytes({13}));
    EXPECT_EQ(written.substr(244), bytes({240}));
    EXPECT_EQ(window.plot_file_open(), 0);
}

// The payload is words 1 to 60, and a record may end at word 59 but not at 60. With fill 37 the 23
// words take 37 to 59, so only the closing 13 moves on, to word 63. With fill 38 they would take
// 38 to 60, so the whole record moves to words 63 to 85.
TEST(PlotWindow, StartsANewBlockForARecordThatWouldFillTheLastWord) {
    for (const int fill : {37, 38}) {
        TemporaryFile file("fill.plot");
        qvPlotWindow window(file.path().c_str());
        window.open_plot(1);
        std::vector<int> filler(static_cast<std::size_t>(fill - 5), 4);
        window.plot_out(filler.data(), static_cast<int>(filler.size()));
        std::vector<int> record(23, 7);
        window.plot_out(record.data(), 23);
        window.close_plot();

        const std::vector<int> words = words_of(file.contents());
        if (fill == 37) {
            // The closing record no longer fits, and goes to a block of its own.
            ASSERT_EQ(words.size(), 124u);
            EXPECT_EQ(words[37], 7);
            EXPECT_EQ(words[59], 7);
            EXPECT_EQ(words[60], 0);
            EXPECT_EQ(words[63], 13);
        } else {
            ASSERT_EQ(words.size(), 124u);
            EXPECT_EQ(words[38], 0) << "the first block must end after the filler";
            EXPECT_EQ(words[62], 240);
            EXPECT_EQ(words[63], 7);
            EXPECT_EQ(words[85], 7);
            EXPECT_EQ(words[86], 13);
        }
    }
}

TEST(PlotWindow, WritesRecordsAsRightAlignedText) {
    TemporaryFile file("text.plot");
    qvPlotWindow window(file.path().c_str());
    window.open_plot(0);
    // The 23 values come out in fields of 12 characters: the first on its own line, then up to ten
    // a line, so 1 + 10 + 10 + 2. A one-value record from plot_out is followed by an empty line,
    // but the closing 13 is not.
    int new_plot[23] = {1, 2000, 3000};
    new_plot[21] = new_plot[22] = 1;
    window.plot_out(new_plot, 23);
    const int odd[] = {5};
    window.plot_out(odd, 1);
    const int pen[] = {6, 2};
    window.plot_out(pen, 2);
    window.close_plot();

    const std::string zeros = std::string(11, ' ') + "0";
    std::string ten_zeros;
    for (int i = 0; i < 10; ++i)
        ten_zeros += zeros;
    const std::string expected =
        magic + "\n" + std::string(11, ' ') + "1\n" + "        2000        3000" +
        ten_zeros.substr(0, 96) + "\n" + ten_zeros + "\n" + std::string(11, ' ') + "1" +
        std::string(11, ' ') + "1\n" + std::string(11, ' ') + "5\n\n" + std::string(11, ' ') +
        "6\n" + std::string(11, ' ') + "2\n" + std::string(10, ' ') + "13\n";
    EXPECT_EQ(file.contents(), expected);
}

TEST(PlotWindow, BeginsOnlyTheSecondPlotInANewBlock) {
    TemporaryFile file("plots.plot");
    qvPlotWindow window(file.path().c_str());
    window.open_plot(1);
    window.new_plot();
    const int pen[] = {6, 1};
    window.plot_out(pen, 2);
    // The pen record ends at word 6, so this call leaves word 7 zero and sends the closing record
    // to the second block.
    window.new_plot();
    window.close_plot();
    const std::vector<int> words = words_of(file.contents());
    ASSERT_EQ(words.size(), 124u);
    EXPECT_EQ(words[5], 6);
    EXPECT_EQ(words[7], 0);
    EXPECT_EQ(words[63], 13);
}

TEST(PlotWindow, DropsWhatCannotBeWritten) {
    ErrorLog errors;
    qvPlotWindow nowhere("/nonexistent-folder/plot");
    nowhere.open_plot(1);
    EXPECT_EQ(nowhere.plot_file_open(), 0);
    const int pen[] = {6, 1};
    // These 200 words are more than one block holds, yet the log gains no error for each record or
    // block.
    for (int i = 0; i < 100; ++i)
        nowhere.plot_out(pen, 2);
    nowhere.close_plot();
    EXPECT_THAT(errors.take(), ElementsAre(1070, 1090));

    TemporaryFile file("long.plot");
    qvPlotWindow window(file.path().c_str());
    window.open_plot(1);
    // Sixty words would fill even an empty payload to its last word, so no block can take the
    // record. It is dropped whole, and 13 stands at word 5.
    const std::vector<int> too_long(60, 4);
    window.plot_out(too_long.data(), 60);
    window.close_plot();
    EXPECT_EQ(file.contents().size(), 248u);
    EXPECT_EQ(words_of(file.contents())[5], 13);
}

TEST(PlotWindow, ReportsAFailedWriteOnce) {
    ErrorLog errors;
    // On Linux this device opens normally but fails each write for lack of space. Two 50-word
    // records never share a block, so the loop asks for about 200 blocks, and still one error is
    // logged.
    qvPlotWindow full("/dev/full");
    full.open_plot(1);
    std::vector<int> record(50, 4);
    for (int i = 0; i < 200; ++i)
        full.plot_out(record.data(), 50);
    full.close_plot();
    EXPECT_THAT(errors.take(), ElementsAre(1070));
}

TEST(PlotWindow, IsAWindowOfItsFile) {
    const qvPlotWindow a("a.plot");
    const qvPlotWindow also_a("a.plot");
    const qvPlotWindow b("b.plot");
    EXPECT_EQ(a.type(), qvPLOT_WINDOW);
    // Two separate objects are equal here because they name the same path.
    EXPECT_TRUE(a == also_a);
    EXPECT_FALSE(a == b);
    int record[3] = {1, 2, 3};
    qvPlotWindow::reset_record(record, 3);
    EXPECT_THAT(record, ElementsAre(0, 0, 0));
}

} // namespace
