#pragma once

#include <qvs/base/instance_counter.h>

#include <iosfwd>
#include <memory>

/// The two kinds of built-in bitmap font of the OpenGL driver.
enum qvOGLFontType : int {
    qvOGL_FONT_TYPE_TEXT,    ///< one fixed-width ASCII font
    qvOGL_FONT_TYPE_MARKERS, ///< four fonts of the twelve marker symbols, of growing size
};

/// The glyph metrics of one bitmap font, in pixels: every glyph has the same box, origin and
/// advance, as `glBitmap` takes them.
struct gsOGLFontInfo {
    /// The first and last character codes that have a glyph.
    unsigned char min_char = 0;
    unsigned char max_char = 0;
    int width = 0;
    int height = 0;
    /// The glyph's pixel that lies on the raster position, from its lower-left corner.
    float xorig = 0;
    float yorig = 0;
    /// How far the raster position moves after the glyph.
    float xmove = 0;
    float ymove = 0;
};

/// A bitmap font: its metrics and its glyphs, laid out as `glBitmap` reads them with GL's default
/// unpack alignment. A glyph is `height` rows, bottom row first, each padded to four bytes; the
/// most significant bit of a row's first byte is its leftmost pixel.
struct gsOGLFontStruct {
    gsOGLFontInfo info;
    int nbytes_per_char = 0;
    /// The glyph of code c starts at data + (c - min_char) * nbytes_per_char. Not owned.
    const unsigned char* data = nullptr;

    void print(std::ostream& out) const;
};

/// The built-in bitmap fonts of one kind, of which one is selected for drawing.
class gsOGLFontDefs {
public:
    /// Nothing is selected yet.
    explicit gsOGLFontDefs(qvOGLFontType type);

    qvOGLFontType type() const { return the_type; }
    /// 1 for text, 4 for markers.
    int num_fonts() const { return the_num_fonts; }

    /// Selects font `index` of the kind; an index outside them selects none.
    void select_font(int index);
    /// The selected font's metrics; zeros when none is selected.
    void get_font_info(gsOGLFontInfo& info) const;
    /// Font `index`'s metrics; zeros outside the kind's fonts.
    void get_font_info(int index, gsOGLFontInfo& info) const;
    /// The selected font's glyph of the code, or null with none selected. A code without a glyph
    /// gets the asterisk in the text font and the dot in a marker font. Codes are signed, so 128
    /// to 255 have none.
    const unsigned char* get_character(char code) const;
    /// Draws the glyph at GL's raster position and moves it on; needs the driver's window current.
    void draw_character(char code) const;

    void print(std::ostream& out) const;

private:
    qvOGLFontType the_type;
    int the_num_fonts;
    const gsOGLFontStruct* the_selected = nullptr;
};

std::ostream& operator<<(std::ostream& out, const gsOGLFontDefs& defs);

/// A marker font's glyph size with the font's index, set once.
struct gsMarkerScaleListElement {
    int size = -1;
    int font_index = -1;
    int set = 0;

    /// Stores the two when not yet set, and says whether it did.
    int initialise(int size_in_pixels, int index);
};

/// The glyph sizes of the marker fonts, sorted, from which a marker size finds its font.
class gsSortableMarkerScaleList {
public:
    QV_COUNT_INSTANCES(gsSortableMarkerScaleList);

    /// Room for `capacity` elements; `ok` says whether there is any.
    gsSortableMarkerScaleList(int capacity, int& ok);

    int capacity() const { return the_capacity; }
    int count() const { return the_count; }
    const gsMarkerScaleListElement& element(int index) const { return the_elements[index]; }

    /// 0 when the list is full.
    int add_element(int size, int font_index);
    /// Ascending size; elements of one size keep their order.
    void sort();
    /// The font whose size is nearest, the larger of two equally near; the largest font beyond
    /// it, the smallest below it, and -1 for an empty list.
    int best_scale(int size) const;

private:
    std::unique_ptr<gsMarkerScaleListElement[]> the_elements;
    int the_capacity = 0;
    int the_count = 0;
};
