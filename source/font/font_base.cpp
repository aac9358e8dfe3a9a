/*
 * Loads a font according to its format, keeps its metrics and glyphs, and answers measurements by
 * character code. Both base constructors end by raising an error for a font that is bad or was not
 * found; the object exists either way, and its status tells whether it can be used. Requests for
 * outlines and widths go through entry, which may read a further TrueType glyph on demand, so even
 * a const font can gain glyphs. The text and marker fonts choose what to pass to the base class
 * and wrap its printed output in a frame.
 */
#include <qvs/font/font_base.h>

#include "font/adobe_font_reader.h"

#include <qvs/font/text_height_map.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>

#include <istream>
#include <ostream>
#include <vector>

namespace {

/// The longest name or path that a font keeps, as the fixed fields of the font files have it.
constexpr std::size_t longest_name = 255;

/// The Windows code page of a GDI character set, or 0 for the system's.
int code_page_of(int charset) {
    switch (charset) {
    case 128:
        return 932; // Shift JIS
    case 136:
        return 950; // Big5
    case 129:
        return 949; // Hangul
    case 134:
        return 936; // GB 2312
    default:
        return 0;
    }
}

// A null text fits, since the constructor turns it into an empty one. A length of 255 still fits,
// 256 does not.
bool fits(const char* text) {
    return !text || std::char_traits<char>::length(text) <= longest_name;
}

} // namespace

// Shared by all fonts. While it is null, loading a font in the application's format gives
// qvFONT_NOT_FOUND.
qvFontBase::FontReader qvFontBase::the_fendry_font_reader = nullptr;

// A stream that has already failed is not read, and the status keeps its initial value.
qvFontBase::qvFontBase(std::istream& in, qvFontType type, qvFontFormatType format)
    : the_font_type(type), the_format(format), the_name("Old Vell Font") {
    if (!in.fail())
        the_status = read_font(in, format, type == qvFONT_MARKERS);
    report_status();
}

qvFontBase::qvFontBase(qvFontFormatType format, const char* name, const char* path, int charset,
                       int italic, int stick)
    : the_format(format), the_language(charset), the_code_page(code_page_of(charset)),
      the_italic(italic), the_stick_font(stick) {
    // Over-long names would once have overrun their fields; now they load nothing.
    if (fits(name) && fits(path)) {
        // The name and path must be in place before a reader is called, because the readers take
        // no arguments and work from the object's own fields.
        the_name = name ? name : "";
        // A Type 1 font keeps its metrics file; TrueType faces come through the device.
        if (format == qvFONT_ADOBE_TYPE1 || format == qvFONT_APPLICATION_FORMAT)
            the_path = path ? path : "";
        // Another format, such as Old Vell, is not read here and keeps the initial status; that
        // one needs the constructor that takes a stream.
        if (format == qvFONT_ADOBE_TYPE1)
            the_status = read_adobe_font();
        else if (format == qvFONT_APPLICATION_FORMAT)
            the_status = read_application_font();
        else if (format == qvFONT_TRUETYPE)
            the_status = read_truetype_font();
    }
    report_status();
}

qvFontBase::~qvFontBase() = default;

// Only these two failures are reported here; read_font raises its own error for an unsupported
// format.
void qvFontBase::report_status() const {
    if (the_status == qvFONT_NOT_FOUND)
        qvSerr(qvERR_FONT_FILE_NOT_FOUND);
    else if (the_status == qvFONT_BAD)
        qvSerr(qvERR_FONT_BAD_FORMAT);
}

// A usable font is not replaced: a second read raises an error, leaves the glyphs alone and still
// returns qvFONT_OK. Type 1 and TrueType fonts count as bad here because they are loaded by name,
// through the other constructor, and not from a stream.
qvFontStatus qvFontBase::read_font(std::istream& in, qvFontFormatType format, int scale) {
    if (the_status == qvFONT_OK) {
        qvSerr(qvERR_FONT_ALREADY_READ);
        return qvFONT_OK;
    }
    switch (format) {
    case qvFONT_OLD_VELL_FORMAT:
        return read_old_vell_font(in, scale);
    case qvFONT_ADOBE_TYPE1:
    case qvFONT_TRUETYPE:
        return qvFONT_BAD;
    default:
        qvSerr(qvERR_FONT_TYPE_UNSUPPORTED);
        // The format's own number keeps the font unusable and says which it was.
        return static_cast<qvFontStatus>(format);
    }
}

// Cap and base must differ, as the layout code divides the text height by cap minus base; 1 and 0
// make one font unit the height of a capital.
void qvFontBase::reset_metrics() {
    the_top = 1;
    the_bottom = 0;
    the_cap = 1;
    the_base = 0;
    the_fixed_width = 1;
    the_max_char_width = 0;
}

qvFontStatus qvFontBase::read_application_font() {
    if (!the_fendry_font_reader)
        return qvFONT_NOT_FOUND;
    // Done before the call so that the metrics passed to the reader start from known values.
    reset_metrics();
    // The reader takes writable fields of the full size.
    std::vector<char> name(longest_name + 1), path(longest_name + 1);
    // The vectors start as zeros and at most 255 of their 256 characters are filled, so both
    // fields end in a null.
    the_name.copy(name.data(), longest_name);
    the_path.copy(path.data(), longest_name);
    return the_fendry_font_reader(name.data(), path.data(), the_top, the_bottom, the_cap, the_base,
                                  the_fixed_width, the_max_char_width, the_proportional,
                                  the_num_bytes, the_glyphs);
}

qvFontStatus qvFontBase::read_adobe_font() {
    qvAdobeFontReader reader;
    // The reader is given the_glyphs itself, while the metrics are taken over only after success,
    // so a failed read leaves the metrics as they were.
    const qvFontStatus status = reader.read_font(&the_glyphs, the_name.c_str(), the_path.c_str());
    if (status != qvFONT_OK)
        return status;
    the_top = reader.top();
    the_bottom = reader.bottom();
    the_proportional = reader.proportional();
    the_kerning = reader.kern_pairs();
    the_max_char_width = the_fixed_width = reader.max_width();
    the_underline_thickness = reader.underline_thickness();
    the_underline_position = reader.underline_position();
    // The reader scales the glyphs so that base line to cap line is 1.
    the_cap = 1;
    the_base = 0;
    return qvFONT_OK;
}

const qvFontBaseChar* qvFontBase::entry(int code) const {
    // Codes from 256 up are read from a TrueType face when first asked for; no other format has
    // them.
    const qvFontBaseChar* found = the_glyphs.find(code);
    // If the read adds no entry, the second search gives null, and the next request for the same
    // code reads again.
    if (!found && code >= 256 && the_format == qvFONT_TRUETYPE && the_status == qvFONT_OK) {
        read_truetype_character(code);
        found = the_glyphs.find(code);
    }
    return found;
}

// An unusable font raises an error and gives null, whereas a code without a glyph gives null
// silently.
qvCharacter* qvFontBase::character(int code) const {
    if (the_status != qvFONT_OK) {
        qvSerr(qvERR_FONT_NOT_USABLE);
        return nullptr;
    }
    const qvFontBaseChar* const found = entry(code);
    return found ? found->outline() : nullptr;
}

// The member pointer picks the extent, so that the four measurements share one lookup. A missing
// glyph measures 0 and, unlike character(), this raises no error for an unusable font.
double qvFontBase::measure(int code, double (qvFontBaseChar::*extent)() const) const {
    const qvFontBaseChar* const found = entry(code);
    return found ? (found->*extent)() : 0.0;
}

double qvFontBase::char_width(int code) const {
    return measure(code, &qvFontBaseChar::width);
}

double qvFontBase::char_left(int code) const {
    return measure(code, &qvFontBaseChar::left);
}

double qvFontBase::char_right(int code) const {
    return measure(code, &qvFontBaseChar::right);
}

double qvFontBase::char_centre(int code) const {
    return measure(code, &qvFontBaseChar::centre);
}

// The level is passed on to the glyphs, where 0 prints how many polylines each has and another
// value prints the outlines.
void qvFontBase::print(std::ostream& out, int level) const {
    qvPrintFrame frame(out, "qvFontBase");
    frame.enum_field("  qvFontType ", the_font_type)
        .enum_field("  qvFontStatus ", the_status)
        .field("  top is ", the_top)
        .field("  bottom is ", the_bottom)
        .field("  cap is ", the_cap)
        .field("  base is ", the_base)
        .field("  proportional is ", the_proportional)
        .field("  fixed width is ", the_fixed_width)
        .field("  num bytes is ", the_num_bytes)
        .field("  overstrike level is ", the_overstrike_level)
        .field("  max char width is ", the_max_char_width)
        .field("  italic is ", the_italic)
        .field("  stick font is ", the_stick_font)
        .field("  underline position is ", the_underline_position)
        .field("  underline thickness is ", the_underline_thickness)
        .field("  language is ", the_language)
        .field("  code page is ", the_code_page);
    if (the_kerning)
        frame.line("  total of ", the_kerning->num_pairs(), " kerning pairs");
    else
        frame.line("no kerning pairs");
    the_glyphs.print(out, level);
}

qvTextFont::qvTextFont(std::istream& in, qvFontFormatType format)
    : qvFontBase(in, qvFONT_TEXT, format) {}

qvTextFont::qvTextFont(qvFontFormatType format, const char* name, const char* path, int charset,
                       int italic, int stick)
    : qvFontBase(format, name, path, charset, italic, stick) {}

void qvTextFont::print(std::ostream& out, int level) const {
    qvPrintFrame frame(out, "qvTextFont");
    qvFontBase::print(out, level);
}

// Marker fonts are always in the Old Vell format. The qvFONT_MARKERS type makes the base
// constructor pass a scale of 1 to read_font, where a text font passes 0.
qvMarkerFont::qvMarkerFont(std::istream& in)
    : qvFontBase(in, qvFONT_MARKERS, qvFONT_OLD_VELL_FORMAT) {}

void qvMarkerFont::print(std::ostream& out, int level) const {
    qvPrintFrame frame(out, "qvMarkerFont");
    qvFontBase::print(out, level);
}
