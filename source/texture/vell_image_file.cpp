/*
 * Writes images to a text file and reads them back. A file holds a title, a line with a star, a
 * count, an index of names marked '@', and then a record per image with its name, sizes, flags,
 * colours and coded rows. The writer puts out the header by itself if write_header was not called,
 * and takes one write_file per object. The reader needs read_header first, and then read_image
 * gives the next image until the count is used up.
 */
#include <qvs/texture/vell_image_file.h>

#include "texture/vell_image_code.h"

#include <qvs/base/string_utils.h>
#include <qvs/base/text_buffer.h>

#include <algorithm>
#include <iomanip>
#include <new>
#include <stdexcept>

namespace {

constexpr int title_limit = 80;
/// Two spaces before the longest title.
constexpr std::size_t title_line_limit = title_limit + 2;
constexpr std::size_t line_limit = 79;
constexpr std::size_t word_limit = 79;
// Must not exceed word_limit, so that a full line of code reads back as one word.
constexpr int code_line_length = 79;
constexpr int index_name_length = 11;
constexpr int record_name_length = 8;
// A palette index is two characters of six bits, so it can address 4096 entries at most.
constexpr int largest_palette_bits = 12;
constexpr int true_colour = 1;
constexpr int palette_colour = 2;

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// A name that reads back as one word: white space before or inside it becomes '_', and a blank
/// name is "_". Trailing white space only pads, so it stays.
std::string word_of_name(const char* name, std::size_t length) {
    std::string word(name ? name : "");
    // One past the last character that is not white space: "AB C  " becomes "AB_C  ", with its
    // padding kept.
    const auto last = std::find_if_not(word.rbegin(), word.rend(), is_space).base();
    if (last == word.begin())
        return "_";
    std::replace_if(word.begin(), last, is_space, '_');
    word.resize(std::min(word.size(), length));
    return word;
}

/// A line of at most `limit` characters before its line feed (and any carriage return); a longer
/// line, or one that the file ends in, fails.
bool read_line(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof())
            return false;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        // The one extra character leaves room for a carriage return. Without one, a line of limit
        // + 1 characters fails at the final test.
        if (line.size() > limit + 1)
            return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() <= limit;
}

/// The next word, which fails when it is longer than the format allows.
bool read_word(std::istream& in, std::string& word) {
    in >> std::setw(word_limit + 1) >> word;
    // The width is one above the limit, so a word that is too long arrives with 80 characters and
    // fails here instead of being split in two.
    return in && word.size() <= word_limit;
}

} // namespace

// Writing

gsVellImageWrite::gsVellImageWrite(const char* file, int append, int& ok, const char* title)
    : the_header_written(append != 0),
      the_title(std::string(title ? title : "VELL VERSION 5.3 IMAGE FILE").substr(0, title_limit)) {
    if (file)
        the_stream.open(file, append ? std::ios::app : std::ios::out | std::ios::trunc);
    // A stream that was never opened is still good(), so the test of file is what makes a null
    // name fail.
    the_open = ok = file && the_stream.good();
    if (!ok)
        qvSerr(qvERR_IMAGE_WRITE_CANNOT_OPEN);
}

bool gsVellImageWrite::still_writable() const {
    if (!the_open) {
        qvSerr(qvERR_IMAGE_WRITE_FILE_NOT_OPEN);
        return false;
    }
    if (the_file_written) {
        qvSerr(qvERR_IMAGE_WRITE_ALREADY_WRITTEN);
        return false;
    }
    return true;
}

int gsVellImageWrite::write_header(qvVellImage* const* images, int n) {
    if (!still_writable())
        return 0;
    // Opening for append sets this flag too, so write_header then fails and write_file goes
    // straight to the records.
    if (the_header_written) {
        qvSerr(qvERR_IMAGE_WRITE_HEADER_TWICE);
        return 0;
    }
    the_header_written = 1;
    std::ostream& out = the_stream;
    out << "  " << the_title << "\n *\n" << std::setw(5) << n << '\n';
    for (int i = 0; i < n; ++i) {
        out << "   @" << std::left << std::setw(index_name_length)
            << word_of_name(images[i]->name(), index_name_length) << std::right;
        if ((i + 1) % 5 == 0)
            out << '\n';
    }
    // After a multiple of five names this leaves an empty line, which does no harm because
    // read_header takes the names word by word.
    out << '\n';
    return the_stream.good() ? 1 : 0;
}

int gsVellImageWrite::write_file(qvVellImage* const* images, int n) {
    if (!still_writable())
        return 0;
    if (!the_header_written && !write_header(images, n))
        return 0;
    the_file_written = 1;
    for (int i = 0; i < n; ++i)
        write_image(*images[i]);
    // Flushing first lets a write that was still buffered show its failure in the result.
    the_stream.flush();
    return the_stream.good() ? 1 : 0;
}

void gsVellImageWrite::write_image(const qvVellImage& image) {
    std::ostream& out = the_stream;
    out << ' ' << std::left << std::setw(record_name_length)
        << word_of_name(image.name(), record_name_length) << std::right << '\n';

    // A height of six digits would run into the width.
    out << std::setw(6) << image.width() << (image.height() > 99999 ? " " : "") << std::setw(6)
        << image.height();
    // After the size come 24 bits, the colour type, three numbers that the reader skips, and the
    // two flip flags, 0 because the rows go out unmirrored.
    for (const int value : {24, true_colour, 0, 0, 0, 0, 0})
        out << std::setw(6) << value;
    out << '\n';

    short rgb[3] = {0, 0, 0};
    if (image.transparent_background().transparent())
        image.transparent_background().colour().rgb(rgb);
    // The same colour goes out twice, black unless the background is transparent. The reader
    // expects these six numbers but does not use them.
    for (int copy = 0; copy < 2; ++copy) {
        for (const short channel : rgb)
            out << std::setw(6) << channel;
    }
    out << '\n';

    qvString code(0);
    for (int y = 0; y < image.height(); ++y) {
        code.clear();
        const int length = gsVellImageCoder::encode_tcol_row(image.get_row(y), image.width(), code);
        out << std::setw(6) << length << '\n';
        // A code of 200 characters becomes lines of 79, 79 and 42. The length written above lets
        // read_code join them again, and a length of 0 writes no line.
        for (int start = 0; start < length; start += code_line_length) {
            out << ' ';
            out.write(code.text() + start, std::min(code_line_length, length - start));
            out << '\n';
        }
    }
}

// Reading

gsVellImageRead::gsVellImageRead(const char* file, int& ok) {
    if (file)
        the_stream.open(file, std::ios::in);
    the_open = ok = file && the_stream.good();
    if (!ok)
        qvSerr(qvERR_IMAGE_READ_CANNOT_OPEN);
}

int gsVellImageRead::read_header() {
    if (!the_open) {
        qvSerr(qvERR_IMAGE_READ_FILE_NOT_OPEN);
        return 0;
    }
    if (the_header_read) {
        qvSerr(qvERR_IMAGE_READ_HEADER_TWICE);
        return 0;
    }
    std::string line;
    if (!read_line(the_stream, line, title_line_limit))
        return 0;
    // For a blank line the search finds nothing and returns npos. The min turns that into the
    // line's size, so substr gives an empty title instead of throwing.
    the_title = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    if (!read_line(the_stream, line, line_limit) ||
        !(line.starts_with('*') || line.starts_with(" *")))
        return 0;
    int count = 0;
    if (!(the_stream >> count) || count < 1)
        return 0;
    std::string word;
    for (int i = 0; i < count; ++i) {
        if (!read_word(the_stream, word) || word.front() != '@')
            return 0;
    }
    // Set only once the whole index has passed, so read_image stays refused after a bad header.
    // The names are checked for '@' but not kept, as each record has its own.
    the_image_count = count;
    the_images_read = 0;
    the_header_read = 1;
    return 1;
}

qvVellImage* gsVellImageRead::read_image() {
    if (!the_open) {
        qvSerr(qvERR_IMAGE_READ_FILE_NOT_OPEN);
        return nullptr;
    }
    if (!the_header_read) {
        qvSerr(qvERR_IMAGE_READ_WITHOUT_HEADER);
        return nullptr;
    }
    if (the_images_read >= the_image_count)
        return nullptr;
    // Counted before the attempt, so a record that fails still uses up its place.
    ++the_images_read;
    // The sizes come from the file, so a failed allocation is treated like any other bad record
    // and gives null.
    try {
        return read_image_record();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

qvVellImage* gsVellImageRead::read_image_record() {
    std::istream& in = the_stream;
    std::string name;
    int width = 0, height = 0, bits = 0, colour_type = 0;
    if (!read_word(in, name) || !(in >> width >> height >> bits >> colour_type) || width < 0 ||
        height < 0 || (colour_type != true_colour && colour_type != palette_colour))
        return nullptr;
    std::vector<qvPixelWord> pixels;
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pixels.max_size())
        return nullptr;

    std::vector<short> palette;
    if (colour_type == palette_colour) {
        if (bits < 0 || bits > largest_palette_bits)
            return nullptr;
        // Three shorts for each entry: 8 bits make 768. Even 0 bits make 3, so an empty palette
        // means true colour below.
        palette.resize(std::size_t{3} << bits);
    }
    int skipped = 0, flip_x = 0, flip_y = 0;
    in >> skipped >> skipped >> skipped >> flip_x >> flip_y;
    for (int i = 0; i < 6; ++i)
        in >> skipped;
    for (short& channel : palette)
        in >> channel;
    // Once a read fails, the later ones do nothing, so this one test covers every number since the
    // colour type.
    if (!in)
        return nullptr;

    const gsVellPalette colours{bits, palette.data()};
    std::string code;
    for (int r = 0; r < height; ++r) {
        int length = 0;
        if (!(in >> length) || length < 0 || !read_code(length, code))
            return nullptr;
        const std::size_t row_start = pixels.size();
        int npixels = width;
        const bool whole = gs_decode_vell_row(
            code, palette.empty() ? nullptr : &colours, npixels,
            [&](qvPixelWord pixel, int count) { pixels.insert(pixels.end(), count, pixel); });
        // npixels went in as the most the row may hold and comes back as what it held. A short row
        // fails, but one with too many pixels is cut to the width and accepted.
        if (!whole || npixels != width)
            return nullptr;
        if (flip_x > 0)
            std::reverse(pixels.begin() + row_start, pixels.end());
    }
    // Swaps rows from the outside in: of 5 rows, 0 and 4 change places, then 1 and 3. The height
    // test matters for 0, where height - 1 would wrap to a huge index.
    if (flip_y > 0 && height > 1) {
        const std::size_t row = width;
        for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row,
                             pixels.begin() + bottom * row);
    }
    qv_string_to_upper_case(name.data(), 0, -1);
    return new qvVellImage(name.c_str(), width, height, std::move(pixels));
}

/// Gathers words until they hold exactly `length` characters.
bool gsVellImageRead::read_code(int length, std::string& code) {
    code.clear();
    std::string word;
    while (static_cast<int>(code.size()) < length) {
        // A word that would run past the length fails rather than being cut. The line breaks may
        // fall anywhere in the code, since only the total counts.
        if (!read_word(the_stream, word) ||
            word.size() > static_cast<std::size_t>(length) - code.size())
            return false;
        code += word;
    }
    return true;
}
