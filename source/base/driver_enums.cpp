/*
 * Prints the driver and window enums, and converts between driver types and the several names they
 * go by. One table, driver_names, holds the names beyond those of the constants, and three lookups
 * scan it. qv_driver_to_int takes a constant's name or a class name, while qv_string_to_driver
 * takes a display or short name, so the two accept different text. qv_driver_to_string gives back
 * the display name, which qv_string_to_driver can read again.
 */
#include <qvs/base/driver_enums.h>

#include <qvs/platform/utility/compare.h>

#include "base/enum_table.h"

#include <iterator>

// Besides printing, this table supplies the constants' names to qv_driver_to_int.
QV_PRINT_NAMES(qvDriverType, "ERROR : qvDriverType unknown", qvX_DRIVER, qvGL_DRIVER, qvPEX_DRIVER,
               qvPICK_DRIVER, qvDRIVER, qvPLOT_DRIVER, qvASCII_PLOT_DRIVER, qvNATIVE_DRIVER,
               qvTEST_DRIVER, qvIMAGE_DRIVER, qvGDI_DRIVER, qvMAX_DRIVER_TYPE);

namespace {

/// The names that a kind of driver goes by beside that of its constant.
struct DriverNames {
    qvDriverType type;
    // Matched exactly by qv_driver_to_int; empty where the driver has none.
    std::string_view class_name;
    // Written by qv_driver_to_string, which fails for a driver where this is empty.
    std::string_view display_name;
    // A second name for qv_string_to_driver to accept, empty where there is none.
    std::string_view short_name;
};

// An empty string means that the driver has no name of that kind, so each lookup has to keep empty
// text from matching. Rows are found by their type, not by position, so their order need not
// follow the enum. qvMAX_DRIVER_TYPE has no row and is unknown to all three lookups.
constexpr DriverNames driver_names[] = {
    {qvX_DRIVER, "qvXDriver", "X", ""},
    {qvGL_DRIVER, "qvGLDriver", "GL", ""},
    {qvPEX_DRIVER, "qvPEXDriver", "PEXlib", "pex"},
    {qvPICK_DRIVER, "qvPickDriver", "pick", ""},
    {qvDRIVER, "qvDriver", "base", ""},
    {qvPLOT_DRIVER, "qvPlotDriver", "plot file", "plot"},
    {qvASCII_PLOT_DRIVER, "", "ASCII plot file", "ascii plot"},
    {qvNATIVE_DRIVER, "", "native", ""},
    {qvTEST_DRIVER, "qvTestDriver", "", "test"},
    {qvIMAGE_DRIVER, "qvImageDriver", "", "image"},
    {qvGDI_DRIVER, "qvGDIDriver", "", "gdi"},
};

} // namespace

int qv_driver_to_int(const char* name) {
    // Without this check, "" would match the empty class_name of qvASCII_PLOT_DRIVER, and a null
    // name would reach the string comparison.
    if (qv_text_or_empty(name).empty())
        return -1;
    for (const DriverNames& driver : driver_names) {
        // Either form will do: "qvGL_DRIVER" and "qvGLDriver" both give qvGL_DRIVER.
        if (name == qvDriverType_table.name(driver.type) || name == driver.class_name)
            return driver.type;
    }
    return -1;
}

// Returns 1 once the name is written, or 0 with the buffer untouched when the type has no display
// name or the buffer is too small.
int qv_driver_to_string(qvDriverType type, char* buffer, int size) {
    for (const DriverNames& driver : driver_names) {
        const std::string_view name = driver.display_name;
        // The strict comparison leaves room for the terminator: "PEXlib" has six characters and
        // needs a size of at least 7.
        if (driver.type == type && !name.empty() && std::ssize(name) < size) {
            // copy() returns the number of characters written, which is where the terminator goes.
            buffer[name.copy(buffer, name.size())] = '\0';
            return 1;
        }
    }
    return 0;
}

// Sets *result only when it returns 1, so callers must not read it after a 0.
int qv_string_to_driver(const char* name, qvDriverType* result) {
    // Empty text would otherwise match the empty short_name in the first row and come out as
    // qvX_DRIVER.
    if (qv_text_or_empty(name).empty())
        return 0;
    for (const DriverNames& driver : driver_names) {
        // For example, "plot file" and "plot" both give qvPLOT_DRIVER, the first by display name
        // and the second by short name.
        if (qk_equal_ignoring_case(name, driver.display_name) ||
            qk_equal_ignoring_case(name, driver.short_name)) {
            *result = driver.type;
            return 1;
        }
    }
    return 0;
}

QV_PRINT_NAMES(qvDriverIndex, "qvDriverIndex type unknown", qvDEFAULT_DRIVER_INDEX,
               qvRB_DRIVER_INDEX, qvDB_DRIVER_INDEX, qvPLOT_DRIVER_INDEX, qvMAX_DRIVER_INDEX);

QV_PRINT_NAMES(qvDriverCapability, "qvDriverCapability type unknown", qvCAN_PICK,
               qvCAN_TURN_OFF_NEAR_FAR_CLIPPING, qvHAS_LINE_STYLE, qvHAS_SHADING_METHOD,
               qvHAS_HARDWARE_NURB_CURVE, qvHAS_HARDWARE_BEZ_CURVE, qvHAS_HARDWARE_NURB_SURF,
               qvHAS_HARDWARE_BEZ_SURF, qvHAS_HARDWARE_CONIC_CURVE, qvNUMBER_OF_PLANES,
               qvCOLOUR_TABLE_SIZE, qvCAN_DOUBLE_BUFFER, qvHAS_HARDWARE_MARKERS,
               qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING, qvCAN_DITHER, qvHAS_HARDWARE_ZBUFFER,
               qvCAN_READ_WRITE_HARDWARE_ZBUFFER, qvNUMBER_ZBUFFER_BIT_PLANES, qvHAS_PIXEL_RECTS,
               qvHAS_DEPTH_CUEING, qvCAN_ANTIALIAS_LINES, qvHAS_XOR_MODE, qvHAS_LINE_WIDTHS,
               qvCAN_DO_TWO_PASS_TRANSPARENCY, qvHAS_BITMAP_RENDERING, qvIS_VECTOR_DEVICE,
               qvHAS_ARB_MULTITEXTURE, qvHAS_ARB_TEXTURE_BORDER_CLAMP, qvHAS_WGL_SWAP_INTERVAL_EXT,
               qvSUB_DRIVER_ID, qvHAS_DRAW_BACKGROUND, qvHAS_WGL_PBUFFER, qvHAS_FBO,
               qvHAS_ARB_TEXTURE_FLOAT, qvHAS_EXT_TEXTURE_ARRAY, qvMAX_DRIVER_CAPABILITY);

QV_PRINT_NAMES(qvDriverString, "qvDriverString type unknown", qvGL_VENDOR, qvGL_RENDERER,
               qvGL_VERSION, qvGL_EXTENSIONS);

// With an empty fallback, an unlisted value writes nothing at all, not even the line end. A listed
// one ends its line and flushes the stream.
QV_PRINT_NAME_LINES(qvGLVendor, "", qvGL_SGI_VENDOR, qvGL_SUN_VENDOR, qvGL_HP_VENDOR,
                    qvGL_NT_VENDOR, qvGL_UNKNOWN_VENDOR);

QV_PRINT_NAMES(qvWindowType, "qvWindowType type unknown", qvWIDGET_WINDOW, qvPLOT_WINDOW,
               qvTEST_WINDOW, qvPEX_STRUCTURE_STORE_WINDOW, qvMAX_WINDOW_TYPE);

QV_PRINT_NAMES(qvDoubleBuffer, "unknown qvDoubleBuffer type", qvBUFFER_FRONT, qvBUFFER_BACK);

QV_PRINT_NAMES(qvDoubleBufferSwap, "unknown qvDoubleBufferSwap type", qvERASE_BACK_BUFFER,
               qvDO_NOT_ERASE_BACK_BUFFER);

QV_PRINT_NAMES(qvEraseZbuffer, "unknown qvEraseZbuffer type", qvDO_NOT_ERASE_ZBUFFER,
               qvERASE_ZBUFFER);

QV_PRINT_NAMES(qvPixelFormatType, "unknown qvPixelFormatType type", qvPIXEL_FORMAT_GL,
               qvPIXEL_FORMAT_X);

// Prints in whole lines, as qvGLVendor does, so a caller should not add a line end of its own.
QV_PRINT_NAME_LINES(qvXTrueColourPixelFormat, "", qvX_TCOL_PIXEL_FORMAT_UNKNOWN,
                    qvX_TCOL_PIXEL_FORMAT_RRGGBB, qvX_TCOL_PIXEL_FORMAT_BBGGRR);

QV_PRINT_NAMES(qvPaperType, "qvPaperType type unknown", qvA0, qvA1, qvA2, qvA3, qvA4, qvA5,
               qvA_NOT_KNOWN);
