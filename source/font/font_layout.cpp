/*
 * Lays out text along a path and works out its bounding box. The iterator turns the text into
 * UTF-16; each ++ moves to the next unit and places the pen for it, and operator() then gives the
 * character code, which may take up further units. text_extent resolves the alignments, runs an
 * iterator to the end, gets the extents along and across the path from the final pen, and shifts
 * them to suit the alignments. Widths and metrics come in font units and must be scaled before
 * they are added to pen positions.
 */
#include <qvs/base/error.h>
#include <qvs/font/font_base.h>
#include <qvs/font/font_base_iterator.h>

#include "font/code_page.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The length is ignored: the text runs to its terminating null, and a null text counts as empty.
// the_length counts UTF-16 units, not bytes.
qvFontBaseIterator::qvFontBaseIterator(const qvFontBase& font, const char* text, int /*length*/,
                                       double expansion, double spacing, double height,
                                       qvTextPathType path, qvTextKerningType kerning)
    : the_font(font), the_text(qv_code_page_to_utf16(
                          text ? std::string_view(text) : std::string_view(), font.code_page())),
      the_length(static_cast<int>(the_text.size())), the_path(path), the_kerning(kerning) {
    // Makes base to cap as high as the text height. With cap 1, base 0, top 1.25, bottom -0.5,
    // height 10, expansion 2 and spacing 0.5, the x scale is 20, the line height 17.5, the spacing
    // 5 and the vertical advance 22.5.
    const double per_unit = height / (font.cap() - font.base());
    the_x_scale = expansion * per_unit;
    the_line_height = (font.top() - font.bottom()) * per_unit;
    the_horizontal_spacing = spacing * height;
    the_vertical_advance = the_line_height + the_horizontal_spacing;
}

double qvFontBaseIterator::width(char16_t unit) const {
    return the_font.char_width(unit);
}

// The order matters: first is the character on the left, whichever way the path runs.
double qvFontBaseIterator::kerning(char16_t first, char16_t second) const {
    const qvKerningPairs* const pairs = the_font.get_kerning();
    return the_kerning == qvTEXT_KERNING_ON && pairs ? pairs->find_offset(first, second) : 0.0;
}

// Centres a character in a column as wide as the font's widest: with a maximum of 1, a width of
// 0.6 and an x scale of 20, the shift is 4. A fixed-width font keeps the offset it has.
double qvFontBaseIterator::centring(char16_t unit) const {
    return the_font.is_proportional()
               ? (the_font.max_char_width() - width(unit)) * the_x_scale * 0.5
               : the_centre_offset;
}

int qvFontBaseIterator::operator++() {
    if (++the_index >= the_length) {
        // Holds the index at the end, so that further calls keep returning 0.
        the_index = the_length;
        return 0;
    }
    const char16_t unit = the_text[the_index];
    const int overstrike = the_font.overstrike_level();
    the_previous_x = the_pen_x;
    the_previous_y = the_pen_y;
    // An overstrike lies on the character before it, so the pen stays where that one is.
    if (overstrike > 0 && unit >= overstrike)
        return 1;

    double advance = the_font.fixed_width();
    // The first character has none before it, so no spacing or kerning applies. A leftward path
    // moves the pen back to reach the character's left edge, and a downward path drops it by a
    // line.
    if (the_index == 0) {
        switch (the_path) {
        case qvPATH_LEFT:
            the_pen_x -= the_x_scale * advance;
            break;
        case qvPATH_UP:
            the_centre_offset = centring(unit);
            break;
        case qvPATH_DOWN:
            the_centre_offset = centring(unit);
            the_pen_y -= the_line_height;
            break;
        default:
            break;
        }
        return 1;
    }
    const char16_t before = the_text[the_index - 1];
    // Going right, the pen passes over the character before; going left, over the new one. With x
    // scale 20, width 0.6, kerning -0.1 and spacing 5, a rightward step is 20 * 0.5 + 5 = 15. A
    // fixed-width font steps by its fixed width without kerning.
    if (the_font.is_proportional()) {
        if (the_path == qvPATH_RIGHT)
            advance = width(before) + kerning(before, unit);
        else if (the_path == qvPATH_LEFT)
            advance = width(unit) + kerning(unit, before);
    }
    switch (the_path) {
    case qvPATH_RIGHT:
        the_pen_x += the_x_scale * advance + the_horizontal_spacing;
        break;
    case qvPATH_LEFT:
        the_pen_x -= the_x_scale * advance + the_horizontal_spacing;
        break;
    case qvPATH_UP:
        the_centre_offset = centring(unit);
        the_pen_y += the_vertical_advance;
        break;
    case qvPATH_DOWN:
        the_centre_offset = centring(unit);
        the_pen_y -= the_vertical_advance;
        break;
    default:
        break;
    }
    return 1;
}

// Though const, this moves the index over the units it joins, so it must be called only once for
// each ++.
int qvFontBaseIterator::operator()() const {
    if (the_index < 0 || the_index >= the_length)
        return 0;
    const char16_t unit = the_text[the_index];
    const int num_bytes = the_font.num_bytes();
    if (unit < 128 || num_bytes < 2)
        return unit;
    // Unsigned, so that what lies beyond the low 32 bits of a long code falls away.
    std::uint32_t code = 0;
    // With two bytes, the units 129 and 64 give (129 - 128) * 256 + 64 = 320. If the text ends
    // early, the places left over stay zero.
    for (int k = 0; k < num_bytes; ++k) {
        if (k > 0) {
            if (the_index + 1 >= the_length)
                break;
            ++the_index;
        }
        const std::uint32_t value = k == 0 ? unit - 128u : the_text[the_index];
        const long long shift = 8LL * (num_bytes - 1 - k);
        // Shifting a 32-bit value by 32 or more is undefined, so those places are left out.
        if (shift < 32)
            code += value << shift;
    }
    return static_cast<int>(code);
}

// Leaves the index alone. After operator() has joined several units, this gives the last of them.
utString qvFontBaseIterator::multi_byte_characters() const {
    if (the_index < 0 || the_index >= the_length)
        return utString("");
    return utString(qv_utf16_to_code_page(the_text[the_index], the_font.code_page()));
}

// Only the normal alignment depends on the path. A path outside the four leaves it normal, which
// text_extent then reports as an error.
qvHorizontalAlignmentType qvFontBase::map_alignment(qvHorizontalAlignmentType alignment,
                                                    qvTextPathType path) {
    if (alignment != qvH_ALIGN_NORMAL)
        return alignment;
    switch (path) {
    case qvPATH_RIGHT:
        return qvH_ALIGN_LEFT;
    case qvPATH_LEFT:
        return qvH_ALIGN_RIGHT;
    case qvPATH_UP:
    case qvPATH_DOWN:
        return qvH_ALIGN_CENTRE;
    default:
        return qvH_ALIGN_NORMAL;
    }
}

qvVerticalAlignmentType qvFontBase::map_alignment(qvVerticalAlignmentType alignment,
                                                  qvTextPathType path) {
    if (alignment != qvV_ALIGN_NORMAL)
        return alignment;
    switch (path) {
    case qvPATH_DOWN:
        return qvV_ALIGN_TOP;
    case qvPATH_RIGHT:
    case qvPATH_LEFT:
    case qvPATH_UP:
        return qvV_ALIGN_BASE;
    default:
        return qvV_ALIGN_NORMAL;
    }
}

giBox2 qvFontBase::text_extent(const char* text, int length, double expansion, double spacing,
                               double height, qvTextPathType path,
                               qvHorizontalAlignmentType horizontal,
                               qvVerticalAlignmentType vertical, giPoint2* concat_point) const {
    return text_extent(text, length, expansion, spacing, height, path, horizontal, vertical,
                       qvTEXT_KERNING_OFF, concat_point);
}

giBox2 qvFontBase::text_extent(const char* text, int length, double expansion, double spacing,
                               double height, qvTextPathType path,
                               qvHorizontalAlignmentType horizontal,
                               qvVerticalAlignmentType vertical, qvTextKerningType kerning,
                               giPoint2* concat_point) const {
    horizontal = map_alignment(horizontal, path);
    vertical = map_alignment(vertical, path);
    qvFontBaseIterator it(*this, text, length, expansion, spacing, height, path, kerning);
    bool any = false;
    int last = 0;
    while (++it) {
        // Read at every step, though only the last code is used, because reading takes up the
        // further units of a multi-byte character.
        last = it();
        any = true;
    }
    // An empty text has no last character, so no glyph is looked up for it.
    const double last_width = any ? char_width(last) : 0.0;
    const double widest = the_max_char_width * it.x_scale();
    const double line = it.line_height();

    // The extent along the path and across it.
    double along = 0, across = 0;
    // Going right or up, the pen stops at the near edge of the last character, so a width or a
    // line is added. Going left or down, it has already passed that character, and the offset is
    // negative.
    switch (path) {
    case qvPATH_RIGHT:
        along = it.x_offset() + last_width * it.x_scale();
        across = line;
        break;
    case qvPATH_LEFT:
        along = it.x_offset();
        across = line;
        break;
    case qvPATH_UP:
        along = widest;
        across = it.y_offset() + line;
        break;
    case qvPATH_DOWN:
        along = widest;
        across = it.y_offset();
        break;
    default:
        along = it.x_offset();
        across = it.y_offset();
        break;
    }

    double x0 = 0, x1 = along;
    switch (horizontal) {
    case qvH_ALIGN_NORMAL:
        qvSerr(qvERR_FONT_H_ALIGN_NORMAL);
        break;
    case qvH_ALIGN_LEFT:
        // The extent is negative here, so its size is taken to make the box run right from 0.
        if (path == qvPATH_LEFT)
            x1 = std::fabs(along);
        break;
    case qvH_ALIGN_CENTRE:
        x0 = -std::fabs(along) / 2;
        x1 = std::fabs(along) / 2;
        break;
    case qvH_ALIGN_RIGHT:
        x0 = -std::fabs(along);
        x1 = 0;
        break;
    default:
        break;
    }

    const double per_unit = height / (the_cap - the_base);
    const double above_cap = (the_top - the_cap) * per_unit;
    const double below_base = (the_base - the_bottom) * per_unit;
    // A downward extent is negative; this sign makes down * across positive, so that y1 lies above
    // y0.
    const double down = path == qvPATH_DOWN ? -1 : 1;
    double y0 = 0, y1 = across;
    // For a line with above_cap 2.5, below_base 5 and across 17.5, y runs from -15 to 2.5 for cap,
    // from -10 to 7.5 for half and from -5 to 12.5 for base. So y 0 falls on the cap line, midway
    // between cap and base, or on the base line.
    switch (vertical) {
    case qvV_ALIGN_NORMAL:
        qvSerr(qvERR_FONT_V_ALIGN_NORMAL);
        break;
    case qvV_ALIGN_TOP:
        y0 = -std::fabs(across);
        y1 = 0;
        break;
    case qvV_ALIGN_CAP:
        y0 = above_cap - std::fabs(across);
        y1 = y0 + down * across;
        break;
    case qvV_ALIGN_HALF:
        y0 = -((std::fabs(across) - above_cap - below_base) / 2 + below_base);
        y1 = y0 + down * across;
        break;
    case qvV_ALIGN_BASE:
        y0 = -below_base;
        y1 = y0 + down * across;
        break;
    case qvV_ALIGN_BOTTOM:
        y1 = std::fabs(across);
        break;
    default:
        break;
    }

    // The point lies one character spacing beyond the box's end in the direction of the path, with
    // the other coordinate 0. Callers that do not need it pass null.
    if (concat_point) {
        const double gap = spacing * height;
        switch (path) {
        case qvPATH_RIGHT:
            *concat_point = {x1 + gap, 0};
            break;
        case qvPATH_LEFT:
            *concat_point = {x0 - gap, 0};
            break;
        case qvPATH_UP:
            *concat_point = {0, y1 + gap};
            break;
        case qvPATH_DOWN:
            *concat_point = {0, y0 - gap};
            break;
        default:
            *concat_point = {0, 0};
            break;
        }
    }
    return giBox2().merge(giPoint2(x0, y0)).merge(giPoint2(x1, y1));
}
