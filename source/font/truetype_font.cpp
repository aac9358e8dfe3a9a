// TrueType faces read through a device context: each glyph's outline in the device's own form of
// lines and quadratic splines, turned into contours and scaled so that the capital H is one unit
// high; and the device's own glyph bitmaps for upright text on screen.

#include <qvs/font/font_base.h>

#include "font/truetype_glyph.h"
#include "font/window_device_context.h"

#include <qvs/driver/driver.h>
#include <qvs/driver/window.h>
#include <qvs/font/text_height_map.h>
#include <qvs/platform/gdi/device_context.h>
#include <qvs/platform/window/window_w.h>
#include <qvs/render/renderer.h>

#include <algorithm>
#include <memory>

gdDeviceContext* qv_window_device_context(const qvRenderer* renderer) {
    const qvDriver* driver = renderer ? renderer->driver(-1) : nullptr;
    qvWindow* window = driver ? driver->window() : nullptr;
    if (!window || window->type() != qvWIDGET_WINDOW)
        return nullptr;
    jxWindowW* jx = jxWindowW::ut_dynamic_cast(static_cast<qvWidgetWindow*>(window)->jx_window());
    return jx ? jx->hdc() : nullptr;
}

namespace {

/// The height, in device units, of the cell that outlines are read at.
constexpr int outline_height = 2048;
/// The longest face name that the device takes.
constexpr std::size_t longest_face_name = 31;

/// A device context and a font of the face selected into it, both let go when it goes.
class OutlineSource {
public:
    OutlineSource(const std::string& name, int italic) : the_dc(gdDeviceContext::create(1, 1)) {
        if (!the_dc)
            return;
        gdFontRequest request;
        request.face = name.substr(0, longest_face_name);
        request.height = outline_height;
        request.italic = italic != 0;
        if (std::shared_ptr<const gdFont> font = gdFont::create(request))
            the_previous = the_dc->select_font(std::move(font)), the_has_font = true;
    }
    OutlineSource(const OutlineSource&) = delete;
    OutlineSource& operator=(const OutlineSource&) = delete;
    ~OutlineSource() {
        if (the_has_font)
            the_dc->select_font(std::move(the_previous));
    }

    bool has_font() const { return the_has_font; }
    gdDeviceContext& dc() const { return *the_dc; }

private:
    std::unique_ptr<gdDeviceContext> the_dc;
    std::shared_ptr<const gdFont> the_previous;
    bool the_has_font = false;
};

/// Whether the face that the device took is the one asked for. A name too long for the device is
/// also taken when it starts with the family's name, if `by_family`.
bool accepted(const gdFontMetrics& metrics, const std::string& name, bool by_family) {
    if (metrics.face_name == name)
        return true;
    return by_family && name.size() > longest_face_name &&
           name.compare(0, metrics.family_name.size(), metrics.family_name) == 0;
}

/// The glyph list's entry for a code, or null when the device has no glyph for it.
std::unique_ptr<qvFontBaseChar> read_glyph(const gdDeviceContext& dc, int code,
                                           qvTrueTypeGlyphDecoder& decoder, gdGlyphOutline& outline,
                                           double scale) {
    if (!dc.glyph_outline(static_cast<char32_t>(code), {}, outline))
        return nullptr;
    return std::make_unique<qvFontBaseChar>(code, decoder.decode(outline).release(), 0.0,
                                            outline.metrics.cell_inc_x * scale);
}

} // namespace

qvFontStatus qvFontBase::read_truetype_font() {
    reset_metrics();

    const OutlineSource source(the_name, the_italic);
    if (!source.has_font())
        return qvFONT_NOT_FOUND;
    gdDeviceContext& dc = source.dc();
    const gdFontMetrics metrics = dc.font_metrics();
    if (!accepted(metrics, the_name, true))
        return qvFONT_NOT_FOUND;
    the_proportional = metrics.proportional;

    gdGlyphOutline outline;
    const double h_height = dc.glyph_outline(U'H', {}, outline)
                                ? outline.metrics.black_box_y
                                : metrics.ascent - metrics.internal_leading;
    const double scale = h_height > 0 ? 1 / h_height : 1;
    the_truetype_scale = scale;
    the_top = metrics.ascent * scale;
    the_bottom = -metrics.descent * scale;
    the_underline_thickness = metrics.underscore_size * scale;
    the_underline_position = metrics.underscore_position * scale;

    qvTrueTypeGlyphDecoder decoder(scale, the_stick_font != 0);
    bool first = true;
    for (int code = 32; code <= 255; ++code) {
        std::unique_ptr<qvFontBaseChar> entry = read_glyph(dc, code, decoder, outline, scale);
        if (!entry)
            continue;
        if (first && !the_proportional)
            the_fixed_width = outline.metrics.cell_inc_x * scale;
        first = false;
        the_max_char_width = std::max(the_max_char_width, entry->width());
        the_glyphs.add(entry.release());
    }
    if (the_max_char_width == 0)
        the_max_char_width = the_fixed_width;
    else
        the_fixed_width = the_max_char_width;

    const std::vector<gdKerningPair> pairs = dc.kerning_pairs();
    if (!pairs.empty()) {
        auto kerning = std::make_unique<qvKerningPairs>(static_cast<int>(pairs.size()));
        for (const gdKerningPair& pair : pairs)
            kerning->add_pair(pair.first, pair.second, pair.amount * scale);
        kerning->sort_pairs();
        the_kerning = std::move(kerning);
    }
    return qvFONT_OK;
}

void qvFontBase::read_truetype_character(int code) const {
    const OutlineSource source(the_name, the_italic);
    if (!source.has_font() || !accepted(source.dc().font_metrics(), the_name, false))
        return;
    gdGlyphOutline outline;
    // Stick fonts stay open here as in the loader: closing them would add a stroke.
    qvTrueTypeGlyphDecoder decoder(the_truetype_scale, the_stick_font != 0);
    if (std::unique_ptr<qvFontBaseChar> entry =
            read_glyph(source.dc(), code, decoder, outline, the_truetype_scale))
        the_glyphs.add(entry.release());
}

int qvFontBase::select_font(qvRenderer* renderer, int letter_height, int escapement) {
    gdDeviceContext* dc = qv_window_device_context(renderer);
    if (!dc)
        return 0;
    if (!the_height_map)
        the_height_map = std::make_unique<gsTextHeightMap>(the_name.c_str(), renderer);
    int height = the_height_map->letter_to_text_height(letter_height);
    if (height == -1)
        height = the_height_map->maximum_text_height();

    gdFontRequest request;
    request.face = the_name.substr(0, longest_face_name);
    request.height = height;
    request.escapement = escapement;
    request.orientation = escapement;
    request.italic = the_italic != 0;
    std::shared_ptr<const gdFont> font = gdFont::create(request);
    if (!font)
        return 0;
    // A font selected before and not let go is let go now.
    if (the_selected_dc)
        deselect_font(renderer);
    the_previous_gdi_font = dc->select_font(std::move(font));
    the_selected_dc = dc;
    return 1;
}

void qvFontBase::deselect_font(qvRenderer* renderer) {
    gdDeviceContext* dc = qv_window_device_context(renderer);
    if (!dc || dc != the_selected_dc)
        return;
    dc->select_font(std::move(the_previous_gdi_font));
    the_previous_gdi_font = nullptr;
    the_selected_dc = nullptr;
}

const char* qvFontBase::bitmap(qvRenderer* renderer, int code, int letter_height, int& width,
                               int& height, int& origin_x, int& origin_y, int& nbytes,
                               int escapement) {
    if (the_font_type != qvFONT_TEXT || the_format != qvFONT_TRUETYPE || the_stick_font ||
        !select_font(renderer, letter_height, escapement))
        return nullptr;
    const char* result = nullptr;
    gdGlyphBitmap glyph;
    // The device counts bitmap rows down from the top.
    const gdGlyphMatrix upside_down{1, 0, 0, -1};
    if (the_selected_dc->glyph_bitmap(static_cast<char32_t>(code), upside_down, glyph) &&
        !glyph.bits.empty()) {
        if (the_bitmap_buffer.size() < glyph.bits.size())
            the_bitmap_buffer.resize(std::max<std::size_t>(glyph.bits.size(), 1000));
        std::copy(glyph.bits.begin(), glyph.bits.end(), the_bitmap_buffer.begin());
        width = glyph.metrics.black_box_x;
        height = glyph.metrics.black_box_y;
        origin_x = glyph.metrics.origin.x;
        origin_y = glyph.metrics.origin.y;
        nbytes = static_cast<int>(glyph.bits.size());
        result = the_bitmap_buffer.data();
    }
    deselect_font(renderer);
    return result;
}
