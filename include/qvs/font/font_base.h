#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/text_enums.h>
#include <qvs/font/character.h>
#include <qvs/font/kerning_pairs.h>
#include <qvs/platform/geometry/box.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

/// One entry of a font's glyph list: a code, its glyph, and the glyph's extent along the text.
/// The entry owns the glyph.
class qvFontBaseChar {
public:
    QV_COUNT_INSTANCES(qvFontBaseChar);

    /// Takes the glyph, which may be null.
    qvFontBaseChar(int code, qvCharacter* character, double left, double right);
    qvFontBaseChar(const qvFontBaseChar&) = delete;
    qvFontBaseChar& operator=(const qvFontBaseChar&) = delete;
    ~qvFontBaseChar();

    int ascii() const { return the_code; }
    qvCharacter* outline() const { return the_character.get(); }
    double left() const { return the_left; }
    double right() const { return the_right; }
    /// The advance of a proportional font.
    double width() const { return the_right - the_left; }
    double centre() const { return (the_left + the_right) * 0.5; }
    /// Divides the x and y of the glyph's polylines, and left and right, by `d`.
    void scale(double d);

    /// At level 0 the number of polylines, at others the polylines' own print.
    void print(std::ostream& out, int level) const;

private:
    int the_code;
    std::unique_ptr<qvCharacter> the_character;
    double the_left;
    double the_right;
};

/// A font's glyphs in ascending order of their codes. The list owns them.
class qvFontBaseCharList {
public:
    QV_COUNT_INSTANCES(qvFontBaseCharList);

    qvFontBaseCharList() = default;
    qvFontBaseCharList(const qvFontBaseCharList&) = delete;
    qvFontBaseCharList& operator=(const qvFontBaseCharList&) = delete;
    ~qvFontBaseCharList();

    /// Takes the entry. One with a code that is there already goes after the others.
    void add(qvFontBaseChar* entry);
    /// The entry of a code, or null. Of repeated codes it is any one of them.
    qvFontBaseChar* find(int code) const;
    int nelements() const { return static_cast<int>(the_entries.size()); }
    /// Positions count from 0, in the order of the codes.
    qvFontBaseChar* entry(int index) const { return the_entries[index].get(); }
    void scale_all(double d);

    void print(std::ostream& out, int level) const;

private:
    std::vector<std::unique_ptr<qvFontBaseChar>> the_entries;
};

class qvFontBaseIterator;
class gdDeviceContext;
class gdFont;
class gsTextHeightMap;
class qvRenderer;

/// What text and marker fonts share: the glyphs, the metrics that lay text out, and the readers
/// of the formats a font comes in. A font is built once and then only read; only a font whose
/// status is `qvFONT_OK` hands out glyphs.
///
/// Vertical metrics are in the font's design units. A character height H scales them by
/// H / (cap - base), so that base line to cap line is H.
class qvFontBase : public qvBase {
public:
    QV_COUNT_INSTANCES(qvFontBase);
    UT_DECLARE_TYPE(qvFontBase, qvBase);

    /// The application's reader for fonts of `qvFONT_APPLICATION_FORMAT`. It fills the metrics and
    /// the glyph list, and returns the status.
    using FontReader = qvFontStatus (*)(char* name, char* path, double& top, double& bottom,
                                        double& cap, double& base, double& fixed_width,
                                        double& max_width, int& proportional, int& num_bytes,
                                        qvFontBaseCharList& glyphs);
    /// Null at first. A font of that format built without a reader is not found.
    static void set_fendry_font_reader(FontReader reader) { the_fendry_font_reader = reader; }

    qvFontBase(const qvFontBase&) = delete;
    qvFontBase& operator=(const qvFontBase&) = delete;
    ~qvFontBase() override;

    qvFontStatus status() const { return the_status; }
    qvFontType font_type() const { return the_font_type; }
    qvFontFormatType format() const { return the_format; }
    /// The face name; "Old Vell Font" for fonts read from streams.
    const char* face_name() const { return the_name.c_str(); }
    const char* path() const { return the_path.c_str(); }
    double top() const { return the_top; }
    double bottom() const { return the_bottom; }
    double cap() const { return the_cap; }
    double base() const { return the_base; }
    /// Cap minus base: the design units of one character height.
    double height() const { return the_cap - the_base; }
    int is_proportional() const { return the_proportional; }
    double fixed_width() const { return the_fixed_width; }
    double max_char_width() const { return the_max_char_width; }
    /// Text units per character code.
    int num_bytes() const { return the_num_bytes; }
    /// Codes from this one up are drawn over the character before them; 0 for none.
    int overstrike_level() const { return the_overstrike_level; }
    /// Null when the font has no kerning pairs.
    const qvKerningPairs* get_kerning() const { return the_kerning.get(); }
    const qvFontBaseCharList& glyphs() const { return the_glyphs; }

    /// The glyph of a code, or null when the font has none. A font that is not OK reports error
    /// 1010 and gives null.
    qvCharacter* character(int code) const;
    /// The glyph's extent, or 0.0 when the font has no glyph for the code.
    double char_width(int code) const;
    double char_left(int code) const;
    double char_right(int code) const;
    double char_centre(int code) const;

    /// The alignment that NORMAL stands for on a path; others are returned as they are.
    static qvHorizontalAlignmentType map_alignment(qvHorizontalAlignmentType alignment,
                                                   qvTextPathType path);
    static qvVerticalAlignmentType map_alignment(qvVerticalAlignmentType alignment,
                                                 qvTextPathType path);

    /// The box of the laid-out text in text units, about the anchor that the alignments put at the
    /// origin. `concat_point`, when not null, receives where text that follows would start.
    /// A NORMAL alignment on a path outside the four reports error 1040 or 1050.
    giBox2 text_extent(const char* text, int length, double expansion, double spacing,
                       double height, qvTextPathType path, qvHorizontalAlignmentType horizontal,
                       qvVerticalAlignmentType vertical, qvTextKerningType kerning,
                       giPoint2* concat_point) const;
    /// Without kerning.
    giBox2 text_extent(const char* text, int length, double expansion, double spacing,
                       double height, qvTextPathType path, qvHorizontalAlignmentType horizontal,
                       qvVerticalAlignmentType vertical, giPoint2* concat_point) const;

    void print(std::ostream& out, int level = 0) const;

    /// \name Device text of TrueType fonts
    /// A TrueType font can also be drawn by the device context of the renderer's current window,
    /// when that is a widget window on a `jxWindowW`.
    /// \{
    /// Selects into that window's device context a device font of this face whose capital H is
    /// `letter_height` pixels high (the largest the height map knows when the map cannot say),
    /// turned by `escapement` tenths of a degree. 1 when it did; 0, making nothing, on another
    /// window or when no device font can be made.
    int select_font(qvRenderer* renderer, int letter_height, int escapement);
    /// The device's rendering of a glyph at that letter height and escapement, turned upside
    /// down so that its bottom row comes first, as bitmaps drawn upwards take them: one bit a
    /// pixel, the high bit leftmost, each row padded to four bytes; with the black box, the
    /// glyph origin of the turned glyph and the byte count. The bits are the font's, overwritten by
    /// the next call. Null for fonts that are not TrueType text fonts, for stick fonts, on other
    /// windows and when the device gives nothing.
    const char* bitmap(qvRenderer* renderer, int code, int letter_height, int& width, int& height,
                       int& origin_x, int& origin_y, int& nbytes, int escapement);
    /// Selects the font from before `select_font` back and lets the one it made go.
    void deselect_font(qvRenderer* renderer);
    /// \}

protected:
    /// Reads a font of a stream's format; see `qvTextFont` and `qvMarkerFont` for the errors.
    qvFontBase(std::istream& in, qvFontType type, qvFontFormatType format);
    /// Loads a font by name; see `qvTextFont`.
    qvFontBase(qvFontFormatType format, const char* name, const char* path, int charset, int italic,
               int stick);

    qvKerningPairs* kerning() const { return the_kerning.get(); }
    /// For the readers of fonts with kerning pairs, which must be sorted.
    void set_kerning(std::unique_ptr<qvKerningPairs> pairs) { the_kerning = std::move(pairs); }
    int language() const { return the_language; }
    /// The Windows code page of the font's text, 0 for the system's.
    int code_page() const { return the_code_page; }

    qvFontStatus read_font(std::istream& in, qvFontFormatType format, int scale);
    /// Reads the stroke-font text; `scale` makes the cap height 1, as marker fonts have it.
    qvFontStatus read_old_vell_font(std::istream& in, int scale);

private:
    friend class qvFontBaseIterator;

    qvFontStatus read_application_font();
    /// Reads the outlines of codes 32 to 255, the metrics and the kerning of the face of the
    /// font's name from the device, scaled so that the capital H is 1 high.
    qvFontStatus read_truetype_font();
    /// Adds the glyph of a code from 256 up, when the device has the face and the glyph; tried
    /// again at the next request when it has not.
    void read_truetype_character(int code) const;
    /// Reads the Type 1 program named by the name with the AFM metrics at the path.
    qvFontStatus read_adobe_font();
    /// The metrics of a unit cell with its base at 0, from which a reader measures its glyphs.
    void reset_metrics();
    void report_status() const;
    const qvFontBaseChar* entry(int code) const;
    double measure(int code, double (qvFontBaseChar::*extent)() const) const;

    static FontReader the_fendry_font_reader;

    qvFontType the_font_type = qvFONT_TEXT;
    qvFontStatus the_status = qvFONT_NOT_FOUND;
    qvFontFormatType the_format = qvFONT_OLD_VELL_FORMAT;
    // Glyphs of TrueType codes from 256 up are added when first asked for.
    mutable qvFontBaseCharList the_glyphs;
    double the_top = 0, the_bottom = 0, the_cap = 0, the_base = 0;
    int the_proportional = 0;
    double the_fixed_width = 0;
    int the_num_bytes = 1;
    int the_overstrike_level = 0;
    std::string the_name;
    std::string the_path;
    double the_max_char_width = 0;
    std::unique_ptr<qvKerningPairs> the_kerning;
    int the_language = 0;
    int the_code_page = 0;
    int the_italic = 0;
    int the_stick_font = 0;
    double the_underline_position = 0;
    double the_underline_thickness = 0;
    /// Outline units to glyph units, for glyphs that a TrueType face gives later.
    double the_truetype_scale = 1;
    std::unique_ptr<gsTextHeightMap> the_height_map;
    std::vector<char> the_bitmap_buffer;
    /// Between `select_font` and `deselect_font`: where the device font went and what it
    /// replaced.
    gdDeviceContext* the_selected_dc = nullptr;
    std::shared_ptr<const gdFont> the_previous_gdi_font;
};

/// A coordinate of a device outline, in 1/65536 units, as a double: read in single precision,
/// as the device's outlines always were.
double fixed_to_double(std::int32_t value);

/// A font of characters.
class qvTextFont : public qvFontBase {
public:
    QV_COUNT_INSTANCES(qvTextFont);
    UT_DECLARE_TYPE(qvTextFont, qvFontBase);

    /// Only stroke-font text can be read from a stream. Reports error 990 when the stream has
    /// failed or holds no stroke font, 1000 when its data is damaged or the format cannot come
    /// from a stream, and 1030 for a format that does not exist.
    qvTextFont(std::istream& in, qvFontFormatType format);
    /// Loads a face by name, for the GDI character set `charset`. A Type 1 font takes the path of
    /// its program, ending in "pfa" or "pfb", as the name and its AFM file as the path; its glyphs
    /// are keyed by ANSI code when it declares the standard encoding, else by its own. Reports
    /// error 990 when it cannot, among others for names and paths of more than 255 characters,
    /// for missing files and for the application's format while no reader is set, and 1000 for
    /// damaged data.
    qvTextFont(qvFontFormatType format, const char* name, const char* path, int charset, int italic,
               int stick);

    void print(std::ostream& out, int level = 0) const;
};

/// A font of marker symbols, scaled so that a marker is 1 high.
class qvMarkerFont : public qvFontBase {
public:
    QV_COUNT_INSTANCES(qvMarkerFont);
    UT_DECLARE_TYPE(qvMarkerFont, qvFontBase);

    /// Reads stroke-font text, with the errors of `qvTextFont`.
    explicit qvMarkerFont(std::istream& in);

    void print(std::ostream& out, int level = 0) const;
};
