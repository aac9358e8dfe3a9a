#pragma once

#include <qvs/base/text_enums.h>
#include <qvs/platform/utility/string.h>

#include <string>

class qvFontBase;

/// Lays a text out one character at a time: the pen moves along the path by fixed or
/// proportional advances, with kerning and overstrikes, and stops at each glyph's origin.
///
/// Lengths are in text units: the font's design units scaled by height / (cap - base). Along a
/// horizontal path the pen marks each glyph's origin (going left, its left end); along a vertical
/// one each glyph has a cell one line high, and proportional glyphs are centred in a column as
/// wide as the widest.
///
///     for (qvFontBaseIterator it(font, text, length, 1, 0, 10, qvPATH_RIGHT, kerning); ++it;)
///         draw(font.character(it()), it.x_offset(), it.y_offset());
class qvFontBaseIterator {
public:
    /// The text ends at its zero byte, whatever `length` says. It is converted from the font's
    /// code page, or from the system's when it is not valid there. `spacing` is a fraction of
    /// `height` put between characters; `expansion` widens them.
    qvFontBaseIterator(const qvFontBase& font, const char* text, int length, double expansion,
                       double spacing, double height, qvTextPathType path,
                       qvTextKerningType kerning);

    /// Moves to the next character and returns 1, or returns 0 at the end of the text.
    int operator++();
    /// The character code at the pen. In a font of several units a code, the units of a code
    /// that starts with one of 128 or more are combined, and the iterator moves past them.
    int operator()() const;

    double x_offset() const { return the_pen_x; }
    double y_offset() const { return the_pen_y; }
    /// How far the latest step moved the pen.
    double x_diff() const { return the_pen_x - the_previous_x; }
    double y_diff() const { return the_pen_y - the_previous_y; }
    /// Along a vertical path, how far a proportional glyph is moved right to be centred.
    double centre_offset() const { return the_centre_offset; }

    /// The text unit at the pen in the font's code page; empty outside the text.
    utString multi_byte_characters() const;

    /// The height of a line, and the distance from one line to the next, in text units.
    double line_height() const { return the_line_height; }
    double vertical_advance() const { return the_vertical_advance; }
    double horizontal_spacing() const { return the_horizontal_spacing; }
    double x_scale() const { return the_x_scale; }

private:
    double width(char16_t unit) const;
    double kerning(char16_t first, char16_t second) const;
    double centring(char16_t unit) const;

    const qvFontBase& the_font;
    std::u16string the_text;
    int the_length;
    mutable int the_index = -1;
    double the_pen_x = 0, the_pen_y = 0;
    double the_previous_x = 0, the_previous_y = 0;
    double the_centre_offset = 0;
    qvTextPathType the_path;
    qvTextKerningType the_kerning;
    double the_x_scale;
    double the_line_height;
    double the_vertical_advance;
    double the_horizontal_spacing;
};
