// The device side of text on the GDI driver: the font request, alignment and colour, device
// characters at a raster position, and the cache of device fonts.

#include <qvs/driver/gdi/gdi_driver.h>

#include <qvs/element/text_attributes.h>
#include <qvs/font/font_base.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>

#include <algorithm>
#include <cstring>

namespace {

/// The most fonts a driver keeps.
constexpr std::size_t font_cache_size = 10;

int horizontal_flag(qvHorizontalAlignmentType alignment) {
    switch (alignment) {
    case qvH_ALIGN_CENTRE:
        return gdALIGN_CENTRE;
    case qvH_ALIGN_RIGHT:
        return gdALIGN_RIGHT;
    default:
        return gdALIGN_LEFT;
    }
}

// The device offers top, bottom and baseline here, so cap height counts as top and whatever else
// is asked for falls to the baseline.
int vertical_flag(qvVerticalAlignmentType alignment) {
    switch (alignment) {
    case qvV_ALIGN_TOP:
    case qvV_ALIGN_CAP:
        return gdALIGN_TOP;
    case qvV_ALIGN_BOTTOM:
        return gdALIGN_BOTTOM;
    default:
        return gdALIGN_BASELINE;
    }
}

/// Restores the text alignment of a device context when it goes.
class ScopedTextAlign {
public:
    // The old flags are read in the initialiser list, before the body replaces them.
    ScopedTextAlign(gdDeviceContext& dc, int flags) : the_dc(dc), the_flags(dc.text_align()) {
        dc.text_align(flags);
    }
    // A copy would restore the same flags a second time, perhaps after others had been set.
    ScopedTextAlign(const ScopedTextAlign&) = delete;
    ScopedTextAlign& operator=(const ScopedTextAlign&) = delete;
    ~ScopedTextAlign() { the_dc.text_align(the_flags); }

private:
    gdDeviceContext& the_dc;
    int the_flags;
};

} // namespace

gsTTProps::gsTTProps(const char* face_name, int height, int escapement, int orientation)
    : the_height(height), the_escapement(escapement), the_orientation(orientation) {
    facename(face_name);
}

// A null name keeps the present face. A longer one is cut to max_face_name characters, and the
// terminator needs one more place in the buffer.
void gsTTProps::facename(const char* name) {
    if (!name)
        return;
    const std::size_t length = std::min(std::strlen(name), std::size_t(max_face_name));
    std::memcpy(the_face_name, name, length);
    the_face_name[length] = '\0';
}

// Names compare by exact case, so two spellings of one face take two places in the font cache.
int gsTTProps::equal(const gsTTProps& other) const {
    return the_height == other.the_height && the_escapement == other.the_escapement &&
           the_orientation == other.the_orientation &&
           std::strcmp(the_face_name, other.the_face_name) == 0;
}

void qvGDIDriver::text2d(const qvText2D& text) {
    qvDriver::text2d(text);
}

void qvGDIDriver::text3d(const qvText& text) {
    qvDriver::text3d(text);
}

void qvGDIDriver::char_height(const qvCharHeight& height) {
    if (height.type() == qvCHAR_HEIGHT) {
        // Transformed as a vector, so the camera's scale counts but not its position: a height of
        // 2 at 10 device units per world unit requests 20.
        const giVector3 dc = the_camera->transform(giVector3(0, height.height(), 0), qvWORLD, qvDC);
        the_font_request.height(ut_saturate(dc.length()));
    }
    qvDriver::char_height(height);
}

void qvGDIDriver::char_upvector(const qvCharUpVector& up) {
    if (up.type() == qvCHAR_UPVECTOR) {
        const double degrees = up.upvector().signed_angle(giVector2(0, 1)).degrees();
        // Escapement is in tenths of a degree: an angle of 30 degrees is requested as -300.
        the_font_request.escapement(ut_saturate(-10 * degrees));
    }
    qvDriver::char_upvector(up);
}

void qvGDIDriver::text_path(const qvTextPath& path) {
    if (path.type() == qvTEXT_PATH) {
        switch (path.path_type()) {
        case qvPATH_LEFT:
            // Orientation is in tenths of a degree too, so 1800 is half a turn.
            the_font_request.orientation(1800);
            break;
        case qvPATH_UP:
            the_font_request.orientation(900);
            break;
        case qvPATH_DOWN:
            the_font_request.orientation(2700);
            break;
        default:
            the_font_request.orientation(0);
            break;
        }
    }
    qvDriver::text_path(path);
}

void qvGDIDriver::set_text_font(qvTextFont* font) {
    // The renderer may pass no font; the request keeps its face then.
    if (font)
        the_font_request.facename(font->face_name());
    qvDriver::set_text_font(font);
}

void qvGDIDriver::text_alignment(const qvTextAlignment& alignment) {
    // These flags stay on the device context; bitmap() replaces them for the length of one
    // character.
    if (!the_dc->text_align(horizontal_flag(alignment.horizontal()) |
                            vertical_flag(alignment.vertical())))
        report(__LINE__);
    qvDriver::text_alignment(alignment);
}

void qvGDIDriver::text_colour(const gsColour& colour) {
    // Goes through foreground() so that text obeys the same black and white rules as lines.
    if (!the_dc->text_colour(foreground(colour)))
        report(__LINE__);
    qvDriver::text_colour(colour);
}

void qvGDIDriver::raster_position(const giPoint3& point) {
    // Transformed at once, with the model transform in force now; bitmap() later inverts y and
    // draws here.
    the_raster_position = (get_model2dc() * giPoint4(point)).xyz();
}

// Draws the character code in a device font; the unnamed arguments, the bitmap data among them,
// are ignored.
void qvGDIDriver::bitmap(int, int, double, double, double, double, const char*, int code,
                         int pixel_height, int rotation) {
    if (!the_font)
        return;
    // A rotation of 0 counts as none given, and the escapement set by char_upvector() applies.
    const int escapement = rotation ? rotation : the_font_request.escapement();
    if (!the_font->select_font(the_renderer, pixel_height, escapement))
        return;
    the_dc->transparent_background(true);
    {
        // The software layout has placed the character already; aligning it again would move it.
        const ScopedTextAlign from_origin(*the_dc, gdALIGN_LEFT | gdALIGN_BASELINE);
        const char16_t character = static_cast<char16_t>(code & 0xFFFF);
        if (!the_dc->text_out(ut_saturate(the_raster_position.x),
                              invert_y(ut_saturate(the_raster_position.y)), {&character, 1}))
            report(__LINE__);
    }
    // Reached even when text_out() fails, so a font that was selected is also deselected.
    the_font->deselect_font(the_renderer);
}

// Finds the font for the current request or creates it. One walk looks for a match and, in case
// there is none, for the entry to give up.
std::shared_ptr<const gdFont> qvGDIDriver::change_font() {
    auto oldest = the_font_cache.end();
    for (auto it = the_font_cache.begin(); it != the_font_cache.end(); ++it) {
        if (oldest == the_font_cache.end() || it->used() < oldest->used())
            oldest = it;
        if (it->properties().equal(the_font_request)) {
            // The counter serves as a clock: of entries stamped 3, 5 and 7 the first would go
            // next, but a hit restamps it with 8 and leaves 5 as the oldest.
            it->used(the_font_use_counter++);
            return it->hfont();
        }
    }
    // A full cache is not empty, so the walk has set the oldest entry. Callers still holding that
    // font share its ownership and keep it alive.
    if (the_font_cache.size() >= font_cache_size)
        the_font_cache.erase(oldest);

    the_last_created_font = the_font_request;
    gdFontRequest request;
    request.face = the_font_request.facename();
    request.height = the_font_request.height();
    request.escapement = the_font_request.escapement();
    request.orientation = the_font_request.orientation();
    std::shared_ptr<const gdFont> font = gdFont::create(request);
    // A failure is not cached, so the next call with this request tries again.
    if (!font) {
        report(__LINE__);
        return nullptr;
    }
    the_font_cache.emplace_front(the_font_request, the_font_use_counter++, font);
    return font;
}
