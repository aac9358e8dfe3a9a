/*
 * Finds a face for a name through fontconfig, opens it with FreeType and reads metrics, outlines,
 * advances, kerning and character codes from it. A lookup tries the cache of faces by name first,
 * then takes fontconfig's candidates in order until one opens. Both caches live in one
 * process-wide FontSystem, and a face reads its kerning and codes only when they are first asked
 * for. Sizes stay in font units until a caller applies the factor from scale.
 */
#include "font_face.h"

#include <qvs/platform/utility/saturate.h>

#include <fontconfig/fontconfig.h>

#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <strings.h>
#include <tuple>

namespace {

/// FreeType, fontconfig and the faces opened through them. Made once and never freed, so that
/// no font outlives the library that reads it.
struct FontSystem {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // Keyed by path and index, so names that resolve to the same file share one FT_Face, and with
    // it the single glyph slot that each load overwrites.
    std::map<std::pair<std::string, int>, FT_Face> files;
    // Keyed by the name as it was asked for, so two spellings of one family get separate entries,
    // possibly over the same FT_Face.
    std::map<std::pair<std::string, bool>, std::shared_ptr<const gdFontFace>> faces;
};

FontSystem& font_system() {
    static FontSystem* system = [] {
        auto* made = new FontSystem;
        // A failed start leaves the library null, which match tests before it uses either handle.
        if (FT_Init_FreeType(&made->library) != 0)
            made->library = nullptr;
        made->config = FcInitLoadConfigAndFonts();
        return made;
    }();
    return *system;
}

FT_Face open_file(const std::string& path, int index) {
    FontSystem& system = font_system();
    const auto known = system.files.find({path, index});
    if (known != system.files.end())
        return known->second;
    FT_Face face = nullptr;
    if (FT_New_Face(system.library, path.c_str(), index, &face) != 0)
        return nullptr;
    // A face without a Unicode charmap is still accepted if it has some other one. A rejected face
    // is closed before it can enter the cache.
    if (!FT_IS_SCALABLE(face) ||
        (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps == 0)) {
        FT_Done_Face(face);
        return nullptr;
    }
    system.files.emplace(std::pair{path, index}, face);
    return face;
}

// Returns a copy, since the pattern owns the string and match destroys the pattern. Empty stands
// for a missing value, which is also what ends the loop in name_taken.
std::string string_of(FcPattern* pattern, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

/// Of the names the font goes by, the one that was asked for, as the font spells it; otherwise
/// its first: so the caller learns whether the face was replaced.
std::string name_taken(FcPattern* font, std::string_view asked) {
    for (int n = 0;; ++n) {
        const std::string family = string_of(font, FC_FAMILY, n);
        if (family.empty())
            return string_of(font, FC_FAMILY, 0);
        // The sizes must agree first, because strncasecmp over the asked length alone would accept
        // "Sans Mono" for "Sans".
        if (family.size() == asked.size() &&
            strncasecmp(family.c_str(), asked.data(), asked.size()) == 0)
            return family;
    }
}

/// The best scalable face that fontconfig offers for the name.
std::shared_ptr<const gdFontFace> match(std::string_view name, bool italic) {
    FontSystem& system = font_system();
    if (!system.library || !system.config)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    // Without a name the pattern carries no family, and the substitutions below supply one.
    if (!name.empty())
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(std::string(name).c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Sorting expects a pattern that has been through the configuration's rules and then the
    // defaults, in this order.
    FcConfigSubstitute(system.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The set comes back closest match first, so the first candidate that opens is the best usable
    // one.
    FcFontSet* sorted = FcFontSort(system.config, pattern, FcTrue, nullptr, &result);
    std::shared_ptr<const gdFontFace> found;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcPattern* font = sorted->fonts[i];
        // Both values keep these defaults if the pattern lacks the property: not scalable, and the
        // first face of the file.
        FcBool scalable = FcFalse;
        int index = 0;
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const std::string path = string_of(font, FC_FILE, 0);
        if (!scalable || path.empty())
            continue;
        // A file that cannot be opened is passed over for the next candidate.
        if (FT_Face face = open_file(path, index))
            found = std::make_shared<const gdFontFace>(face, name_taken(font, name));
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return found;
}

// Reads a big-endian value, as sfnt tables store them: bytes 0x01 0x2C give 300. The caller must
// ensure that at + 1 lies inside the table.
std::uint16_t u16(const std::vector<FT_Byte>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

/// The pairs of the kerning table's horizontal subtables of format 0. A subtable's length field
/// overflows in large fonts, so the pair count decides where the next begins.
std::vector<gdGlyphKern> read_kerning(FT_Face face) {
    FT_ULong length = 0;
    // A null buffer with length 0 asks only for the table's size. Anything under 4 bytes lacks the
    // version and subtable count read below.
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4)
        return {};
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length) != 0 || u16(table, 0) != 0)
        return {};
    std::vector<gdGlyphKern> pairs;
    std::size_t at = 4;
    // The 14 bytes are the subtable's header, so the coverage at offset 4 and the pair count at
    // offset 6 are in bounds.
    for (int subtable = u16(table, 2); subtable > 0 && at + 14 <= length; --subtable) {
        const int coverage = u16(table, at + 4);
        const bool horizontal = (coverage & 0x7) == 1; // not minimum, not cross-stream
        // The high byte is the subtable's format. For one other than 0 the pair layout is unknown,
        // so its own length field is the only way past it.
        if (coverage >> 8 != 0) {
            at += u16(table, at + 2);
            continue;
        }
        // Limits the stated count to the pairs that fit: in a table of 100 bytes with the subtable
        // at 4, at most (100 - 4 - 14) / 6 = 13 are read.
        const std::size_t count = std::min<std::size_t>(u16(table, at + 6), (length - at - 14) / 6);
        for (std::size_t n = 0; horizontal && n < count; ++n) {
            const std::size_t pair = at + 14 + 6 * n;
            // The amount is signed: 0xFFCE becomes -50, which draws the glyphs together.
            pairs.push_back({u16(table, pair), u16(table, pair + 2),
                             static_cast<std::int16_t>(u16(table, pair + 4))});
        }
        at += 14 + 6 * count;
    }
    // Brings equal pairs next to each other, which the merge below depends on as it compares only
    // with the last entry. It also gives the order that kerning promises.
    std::ranges::stable_sort(pairs, {},
                             [](const gdGlyphKern& k) { return std::pair(k.first, k.second); });
    // Several subtables may kern one pair; their amounts add up.
    std::vector<gdGlyphKern> merged;
    for (const gdGlyphKern& pair : pairs) {
        if (!merged.empty() && merged.back().first == pair.first &&
            merged.back().second == pair.second)
            merged.back().amount += pair.amount;
        else
            merged.push_back(pair);
    }
    return merged;
}

/// Collects FreeType's description of an outline as segments in font units.
struct ShapeBuilder {
    gdGlyphShape& shape;
    // Contours filled so far. The vector may be longer, with leftovers of the glyph read before.
    std::size_t used = 0;

    // Valid only after a move_to, which FreeType sends at the start of each contour.
    gdGlyphContour& contour() { return shape.contours[used - 1]; }

    static gdVec vec(const FT_Vector* v) {
        return {static_cast<double>(v->x), static_cast<double>(v->y)};
    }
    static ShapeBuilder& of(void* user) { return *static_cast<ShapeBuilder*>(user); }

    static int move_to(const FT_Vector* to, void* user) {
        ShapeBuilder& builder = of(user);
        // Reuses a leftover contour when there is one; clearing its segments keeps their
        // allocation.
        if (builder.used == builder.shape.contours.size())
            builder.shape.contours.emplace_back();
        gdGlyphContour& contour = builder.shape.contours[builder.used++];
        contour.start = vec(to);
        contour.segments.clear();
        return 0;
    }
    static int line_to(const FT_Vector* to, void* user) {
        // The kind's number equals the count of points stored, which is how gdGlyphSegment::end
        // finds the last one.
        of(user).contour().segments.push_back({gdGlyphSegment::LINE, {vec(to)}});
        return 0;
    }
    static int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
        of(user).contour().segments.push_back({gdGlyphSegment::CONIC, {vec(control), vec(to)}});
        return 0;
    }
    static int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        of(user).contour().segments.push_back({gdGlyphSegment::CUBIC, {vec(c1), vec(c2), vec(to)}});
        return 0;
    }
};

} // namespace

// Only successes are cached, so a name that found nothing is searched for again next time.
std::shared_ptr<const gdFontFace> gdFontFace::find(std::string_view name, bool italic) {
    auto& faces = font_system().faces;
    const auto key = std::pair{std::string(name), italic};
    const auto known = faces.find(key);
    if (known != faces.end())
        return known->second;
    std::shared_ptr<const gdFontFace> face = match(name, italic);
    if (face)
        faces.emplace(key, face);
    return face;
}

// The family name may fall back to the_face_name, which is declared earlier and so already
// initialised; the parameter has been moved from by then.
gdFontFace::gdFontFace(FT_Face face, std::string face_name)
    : the_face(face), the_face_name(std::move(face_name)),
      the_family_name(face->family_name ? face->family_name : the_face_name) {
    // The cell is the one that the font's OS/2 table declares, when it has one.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        the_ascent_units = os2->usWinAscent;
        the_cell_units = os2->usWinAscent + os2->usWinDescent;
    } else {
        the_ascent_units = face->ascender;
        // The descender is normally negative: 800 and -200 make a cell of 1000.
        the_cell_units = face->ascender - face->descender;
    }
    // Keeps the divisor in scale from being zero or negative by taking the em as the cell, with
    // four fifths of it above the baseline.
    if (the_cell_units <= 0) {
        the_ascent_units = 0.8 * face->units_per_EM;
        the_cell_units = face->units_per_EM;
    }
}

// With a cell of 1200 units and an em of 1000, heights 24 and -20 both give 0.02.
double gdFontFace::scale(double device_height) const {
    if (device_height == 0)
        device_height = gdFontRequest::default_height;
    if (device_height > 0)
        return device_height / the_cell_units;
    return -device_height / the_face->units_per_EM;
}

gdFontMetrics gdFontFace::metrics(double scale) const {
    gdFontMetrics metrics;
    const int cell = ut_saturate(std::round(the_cell_units * scale));
    metrics.ascent = ut_saturate(std::round(the_ascent_units * scale));
    // Subtracting rounded values keeps ascent plus descent equal to the height. For a scaled
    // ascent of 9.4 and cell of 11.8 this gives 9 + 3 = 12, where rounding a descent of 2.4 by
    // itself would give 2.
    metrics.descent = ut_saturate(double(cell) - metrics.ascent);
    metrics.height = cell;
    metrics.internal_leading =
        ut_saturate(double(cell) - ut_saturate(std::round(the_face->units_per_EM * scale)));
    metrics.proportional = !FT_IS_FIXED_WIDTH(the_face);
    metrics.underscore_size = ut_saturate(std::round(the_face->underline_thickness * scale));
    metrics.underscore_position = ut_saturate(std::round(the_face->underline_position * scale));
    metrics.face_name = the_face_name;
    metrics.family_name = the_family_name;
    return metrics;
}

FT_UInt gdFontFace::glyph_index(char32_t code) const {
    return FT_Get_Char_Index(the_face, code);
}

bool gdFontFace::shape(FT_UInt glyph, gdGlyphShape& shape) const {
    // NO_SCALE makes FreeType report the outline and its advance in font units.
    constexpr FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(the_face, glyph, flags) != 0 ||
        the_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    static const FT_Outline_Funcs funcs = {&ShapeBuilder::move_to,
                                           &ShapeBuilder::line_to,
                                           &ShapeBuilder::conic_to,
                                           &ShapeBuilder::cubic_to,
                                           0,
                                           0};
    ShapeBuilder builder{shape};
    // A failure here can leave the caller's shape partly overwritten.
    if (FT_Outline_Decompose(&the_face->glyph->outline, &funcs, &builder) != 0)
        return false;
    // Drops contours left from an earlier, more complex glyph. A blank glyph such as a space ends
    // with none and still succeeds.
    shape.contours.resize(builder.used);
    shape.advance = static_cast<double>(the_face->glyph->metrics.horiAdvance);
    return true;
}

double gdFontFace::advance(FT_UInt glyph) const {
    // Despite the type this holds whole font units, not 16.16, because of NO_SCALE.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(the_face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<double>(advance);
}

const std::vector<gdGlyphKern>& gdFontFace::kerning() const {
    // A null pointer means not read yet, so a face without kerning keeps its empty list and is not
    // read again.
    if (!the_kerning)
        the_kerning = std::make_unique<std::vector<gdGlyphKern>>(read_kerning(the_face));
    return *the_kerning;
}

const std::vector<std::pair<FT_UInt, char16_t>>& gdFontFace::codes() const {
    if (!the_codes) {
        the_codes = std::make_unique<std::vector<std::pair<FT_UInt, char16_t>>>();
        FT_UInt glyph = 0;
        // Codes arrive in ascending order and glyph 0 marks the end, so the first code above
        // 0xFFFF can stop the loop and the cast loses nothing.
        for (FT_ULong code = FT_Get_First_Char(the_face, &glyph); glyph != 0 && code <= 0xFFFF;
             code = FT_Get_Next_Char(the_face, code, &glyph))
            the_codes->emplace_back(glyph, static_cast<char16_t>(code));
        // Reorders from code order to glyph order; the codes of one glyph become neighbours,
        // lowest first.
        std::ranges::sort(*the_codes);
    }
    return *the_codes;
}
