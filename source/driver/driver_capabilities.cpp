/*
 * Answers what the base driver can do, through two forms of operator(). One returns a number for a
 * capability, 0 for those it does not list; the other builds an array of gsCapability entries, a
 * value and a text in each, and returns its length. Both read the same driver members, so a
 * capability added to one usually needs a case in the other. The texts in lacking are indexed by
 * the capability's own value, so its rows must stay in the order of the enum.
 */
#include <qvs/driver/capability.h>
#include <qvs/driver/driver.h>
#include <qvs/shading/colour_approximation.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<int, const char*>;

/// The one entry that describes each capability on a driver that has nothing of it. Null marks
/// those that have several entries or none.
constexpr std::array<const char*, qvMAX_DRIVER_CAPABILITY> lacking = {
    "qvCANNOT_PICK",
    "qvCAN_TURN_OFF_NEAR_FAR_CLIPPING",
    nullptr,
    nullptr,
    "qvHAS_NOT_HARDWARE_NURB_CURVE",
    "qvHAS_NOT_HARDWARE_BEZ_CURVE",
    "qvHAS_NOT_HARDWARE_NURB_SURF",
    "qvHAS_NOT_HARDWARE_BEZ_SURF",
    "qvHAS_NOT_HARDWARE_CONIC_CURVE",
    "qvNUMBER_OF_PLANES",
    "qvCOLOUR_TABLE_SIZE",
    "qvCANNOT_DOUBLE_BUFFER",
    "qvHAS_NOT_HARDWARE_MARKERS",
    "qvHAS_NOT_HARDWARE_TRIANGLE_BLOCK_RENDERING",
    "qvCANNOT_DITHER",
    "qvHAS_NOT_HARDWARE_ZBUFFER",
    "qvCANNOT_READ_WRITE_HARDWARE_ZBUFFER",
    "qvNUMBER_ZBUFFER_BIT_PLANES",
    "qvHAS_NOT_PIXEL_RECTS",
    nullptr,
    "qvCANNOT_ANTIALIAS_LINES",
    "qvHAS_NOT_XOR_MODE",
    "qvHAS_NOT_LINE_WIDTHS",
    "qvCANNOT_DO_TWO_PASS_TRANSPARENCY",
    "qvHAS_NOT_BITMAP_RENDERING",
    "qvIS_NOT_VECTOR_DEVICE",
    "qvHAS_NOT_ARB_MULTITEXTURE",
    "qvHAS_NOT_ARB_TEXTURE_BORDER_CLAMP",
    "qvHAS_NOT_WGL_SWAP_INTERVAL_EXT",
    "qvSUB_DRIVER_ID of 0",
    "qvHAS_DRAW_BACKGROUND of 0",
    "qvHAS_WGL_PBUFFER",
    "qvHAS_FBO",
    "qvHAS_ARB_TEXTURE_FLOAT",
    "qvHAS_EXT_TEXTURE_ARRAY",
};

/// 1 shifted left by the number of planes, the count taken modulo 32.
int colour_table_size(int planes) {
    // The mask keeps the shift within the width of the word: 8 planes give 256 and 24 give
    // 16777216, while 32 wraps round to a shift of 0 and gives 1.
    return int(1u << (unsigned(planes) & 31u));
}

} // namespace

void gsCapability::descriptor(const char* text) {
    the_descriptor.reset();
    if (!text)
        return;
    // The size counts the terminating zero, so the memcpy below copies it too.
    const std::size_t size = std::strlen(text) + 1;
    the_descriptor = std::make_unique<char[]>(size);
    std::memcpy(the_descriptor.get(), text, size);
}

// The argument value matters for qvHAS_SHADING_METHOD alone; the other cases ignore it.
int qvDriver::operator()(qvDriverCapability capability, int value) const {
    switch (capability) {
    case qvCAN_TURN_OFF_NEAR_FAR_CLIPPING:
    case qvHAS_LINE_STYLE:
        return 1;
    case qvHAS_SHADING_METHOD:
        return value == qvFLAT_SHADING || value == qvGOURAUD_SHADING || value == qvPHONG_SHADING;
    case qvNUMBER_OF_PLANES:
        return the_nplanes;
    case qvCOLOUR_TABLE_SIZE:
        return colour_table_size(the_nplanes);
    case qvNUMBER_ZBUFFER_BIT_PLANES:
        return the_number_zbuffer_bit_planes;
    case qvHAS_XOR_MODE:
        return the_has_xor_mode_flag != 0;
    case qvHAS_BITMAP_RENDERING:
        return the_has_bitmap_rendering_flag != 0;
    // With no colour approximation set the answer is 0.
    case qvCAN_DITHER:
        // The device dithers when the approximation does not.
        return the_colour_approximation && !the_colour_approximation->dithering();
    default:
        return 0;
    }
}

int qvDriver::operator()(qvDriverCapability capability, gsCapability** list) const {
    *list = nullptr;
    // The check keeps the index into lacking within bounds. The list is already null by now, so a
    // caller sees an empty answer.
    if (capability < 0 || capability >= qvMAX_DRIVER_CAPABILITY)
        return 0;
    std::vector<Entry> entries;
    switch (capability) {
    case qvHAS_LINE_STYLE:
        entries = {{0, "qvSOLID_LINE"},      {1, "qvDOTTED_LINE"},    {2, "qvDASH_DOT_LINE"},
                   {3, "qvSHORT_DASH_LINE"}, {4, "qvLONG_DASH_LINE"}, {5, "qvCENTRE_LINE"}};
        break;
    case qvHAS_SHADING_METHOD:
        entries = {{0, "qvFLAT_SHADING"}, {1, "qvGOURAUD_SHADING"}, {2, "qvPHONG_SHADING"}};
        break;
    case qvHAS_DEPTH_CUEING:
        // Its answer is an empty list: 0 entries and a null pointer.
        return 0;
    case qvCAN_TURN_OFF_NEAR_FAR_CLIPPING:
        entries = {{1, lacking[capability]}};
        break;
    case qvNUMBER_OF_PLANES:
        entries = {{the_nplanes, lacking[capability]}};
        break;
    case qvCOLOUR_TABLE_SIZE:
        entries = {{colour_table_size(the_nplanes), lacking[capability]}};
        break;
    case qvNUMBER_ZBUFFER_BIT_PLANES:
        entries = {{the_number_zbuffer_bit_planes, lacking[capability]}};
        break;
    case qvCAN_DITHER:
        // Asks the other operator(), so that both forms agree on when the device dithers.
        entries = {(*this)(capability) ? Entry{1, "qvCAN_DITHER"} : Entry{0, lacking[capability]}};
        break;
    case qvHAS_XOR_MODE:
        entries = {the_has_xor_mode_flag ? Entry{1, "qvHAS_XOR_MODE"}
                                         : Entry{0, lacking[capability]}};
        break;
    case qvHAS_BITMAP_RENDERING:
        entries = {the_has_bitmap_rendering_flag ? Entry{1, "qvHAS_BITMAP_RENDERING"}
                                                 : Entry{0, lacking[capability]}};
        break;
    default:
        // A capability that reaches this line needs a text in lacking; those marked null there
        // must have a case of their own above.
        entries = {{0, lacking[capability]}};
        break;
    }
    *list = new gsCapability[entries.size()];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        (*list)[i].value(entries[i].first);
        (*list)[i].descriptor(entries[i].second);
    }
    // The array comes from new[] and passes to the caller, who must release it with delete[]. Its
    // texts are copies made by descriptor().
    return int(entries.size());
}

const char* qvDriver::get_string(qvDriverString) {
    // The base driver has no strings to offer and returns null whatever is asked, so callers must
    // test the result.
    return nullptr;
}
