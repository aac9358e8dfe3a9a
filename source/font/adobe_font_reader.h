#pragma once

#include "font/adobe_charstring.h"

#include <qvs/base/text_enums.h>
#include <qvs/font/character.h>
#include <qvs/font/kerning_pairs.h>

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class qvFontBaseChar;
class qvFontBaseCharList;

/// How the bytes of a Type 1 font program are stored.
enum qvAdobeFileType : int {
    qvADOBE_HEXADECIMAL_FILE = 0, ///< A .pfa: clear text, then the private part in hexadecimal.
    qvADOBE_BINARY_FILE = 1,      ///< A .pfb: segments of clear text and of binary data.
};

/// One code of a Type 1 font's own encoding, and the glyph that its charstring draws.
struct qvAdobeCharacters {
    bool used = false;
    /// The advance, in glyph units.
    double width = 0;
    std::unique_ptr<qvCharacter> contours;
    qvSharedCharstring program;
    std::string name;
};

/// Reads a Type 1 font program (.pfa or .pfb) with its AFM metrics into glyphs whose cap height
/// is 1. Font and metrics are outside input: whatever they hold, the reader ends and gives a
/// status, reading no further than the files and keeping what it has allocated in proportion to
/// them.
class qvAdobeFontReader {
public:
    qvAdobeFontReader();
    qvAdobeFontReader(const qvAdobeFontReader&) = delete;
    qvAdobeFontReader& operator=(const qvAdobeFontReader&) = delete;
    ~qvAdobeFontReader();

    /// Adds the glyphs for codes 0 to 255 to `list`, which owns them. Gives `qvFONT_BAD` for a
    /// path that does not end in "pfa" or "pfb" and for a damaged program, and
    /// `qvFONT_NOT_FOUND` when either file cannot be opened.
    qvFontStatus read_font(qvFontBaseCharList* list, const char* font_path, const char* afm_path);

    /// The font's box above and below the base line, in glyph units.
    double top() const { return the_top; }
    double bottom() const { return the_bottom; }
    /// The widest advance of the glyphs handed out, or 1.0 when none has one.
    double max_width() const { return the_max_width > 0 ? the_max_width : 1.0; }
    int proportional() const { return the_proportional; }
    /// Hands over the sorted kerning pairs, keyed by the glyph list's codes; null when there are
    /// none.
    std::unique_ptr<qvKerningPairs> kern_pairs() { return std::move(the_kern_pairs); }
    double underline_thickness() const { return the_underline_thickness; }
    double underline_position() const { return the_underline_position; }
    /// The name that the program gives itself.
    const std::string& font_name() const { return the_font_name; }

private:
    class Program;

    void read_metrics(std::istream& in);
    void read_kern_pairs(std::istream& in);
    qvFontStatus read(std::istream& in, qvAdobeFileType type);
    qvFontStatus read_clear_text(Program& program);
    void read_custom_encoding(Program& program, std::string& line);
    /// Names the slots of the line's "dup code /name put" entries; false when it has none.
    bool read_encoding_entries(std::string_view line);
    void process_clear_line(std::string_view line);
    qvFontStatus read_private_part(Program& program);
    void process_private_line(std::string_view line);
    qvFontStatus do_charstring(Program& program, std::string_view line);
    qvFontStatus get_outlines();
    static std::unique_ptr<qvCharacter> make_glyph(qvCharstringOutline& outline);
    std::unique_ptr<qvCharacter> build_composite(const qvSeacParts& parts) const;
    qvFontBaseChar* create_char(int code);

    qvAdobeCharacters* find_index(std::string_view name);
    qvAdobeCharacters* find_font_index(std::string_view name);
    const qvAdobeCharacters* find_font_index(std::string_view name) const;
    /// The code that the glyph list gives the glyph of a slot, or -1 for none.
    int list_code(std::string_view name, const qvAdobeCharacters& slot) const;
    void load_std_encodings();
    void name_slot(int code, std::string_view name);

    int the_len_iv = 4;
    /// The elements that expanding all the glyphs' subroutine calls may visit, many times what
    /// any real font needs, so that what a font makes stays in proportion to it.
    std::size_t the_expansion_budget = std::size_t{1} << 22;
    qvCharstringSubrs the_subrs;
    std::string the_font_name;
    bool the_reading_char_strings = false;
    bool the_reading_subrs = false;
    bool the_private_part_ended = false;
    std::array<qvAdobeCharacters, 256> the_slots;
    int the_proportional = 1;
    bool the_ansi_mapping = false;
    double the_scale = 1.0 / 1000.0;
    double the_top = 1.0;
    double the_bottom = 0;
    double the_max_width = 0;
    std::unique_ptr<qvKerningPairs> the_kern_pairs;
    double the_underline_thickness = 0;
    double the_underline_position = 0;
};
