#pragma once

/// \file
/// Drivers, their windows and what they can do.

#include <iosfwd>

/// The kinds of driver. X and PEX are recognised but cannot be made.
enum qvDriverType : int {
    qvX_DRIVER,
    qvGL_DRIVER,
    qvPEX_DRIVER,
    qvPICK_DRIVER,
    qvDRIVER,
    qvPLOT_DRIVER,
    qvASCII_PLOT_DRIVER,
    qvNATIVE_DRIVER,
    qvTEST_DRIVER,
    qvIMAGE_DRIVER,
    qvGDI_DRIVER,
    qvEXPLODE_DRIVER, ///< Not printed.
    qvMAX_DRIVER_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvDriverType value);

/// The kind with this enum name or class name ("qvGL_DRIVER", "qvGLDriver"), or -1. The explode
/// driver has no name.
int qv_driver_to_int(const char* name);

/// Copies the display name ("GL", "plot file") of a kind up to `qvNATIVE_DRIVER` and returns 1. For
/// a later kind or too small a buffer it writes nothing and returns 0.
int qv_driver_to_string(qvDriverType type, char* buffer, int size);

/// Reads a display name in any case, or "pex", "plot", "ascii plot", "test", "image" or "gdi", and
/// returns 1. For any other it stores nothing and returns 0.
int qv_string_to_driver(const char* name, qvDriverType* result);

/// The fixed entries of a renderer's driver table; drivers that an application adds follow them.
enum qvDriverIndex : int {
    qvDEFAULT_DRIVER_INDEX,
    qvRB_DRIVER_INDEX,    ///< Rubber-bands over the default driver.
    qvDB_DRIVER_INDEX,    ///< Draws double-buffered.
    qvDB_RB_DRIVER_INDEX, ///< Rubber-bands over the double-buffered driver. Not printed.
    qvPLOT_DRIVER_INDEX,
    qvMAX_DRIVER_INDEX,
};
std::ostream& operator<<(std::ostream& out, qvDriverIndex value);

/// What a driver can be asked about itself.
enum qvDriverCapability : int {
    qvCAN_PICK,
    qvCAN_TURN_OFF_NEAR_FAR_CLIPPING,
    qvHAS_LINE_STYLE,
    qvHAS_SHADING_METHOD,
    qvHAS_HARDWARE_NURB_CURVE,
    qvHAS_HARDWARE_BEZ_CURVE,
    qvHAS_HARDWARE_NURB_SURF,
    qvHAS_HARDWARE_BEZ_SURF,
    qvHAS_HARDWARE_CONIC_CURVE,
    qvNUMBER_OF_PLANES,
    qvCOLOUR_TABLE_SIZE,
    qvCAN_DOUBLE_BUFFER,
    qvHAS_HARDWARE_MARKERS,
    qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING,
    qvCAN_DITHER,
    qvHAS_HARDWARE_ZBUFFER,
    qvCAN_READ_WRITE_HARDWARE_ZBUFFER,
    qvNUMBER_ZBUFFER_BIT_PLANES,
    qvHAS_PIXEL_RECTS,
    qvHAS_DEPTH_CUEING,
    qvCAN_ANTIALIAS_LINES,
    qvHAS_XOR_MODE,
    qvHAS_LINE_WIDTHS,
    qvCAN_DO_TWO_PASS_TRANSPARENCY,
    qvHAS_BITMAP_RENDERING,
    qvIS_VECTOR_DEVICE,
    qvHAS_ARB_MULTITEXTURE,
    qvHAS_ARB_TEXTURE_BORDER_CLAMP,
    qvHAS_WGL_SWAP_INTERVAL_EXT,
    qvSUB_DRIVER_ID,
    qvHAS_DRAW_BACKGROUND,
    qvHAS_WGL_PBUFFER,
    qvHAS_FBO,
    qvHAS_ARB_TEXTURE_FLOAT,
    qvHAS_EXT_TEXTURE_ARRAY,
    qvMAX_DRIVER_CAPABILITY,
};
std::ostream& operator<<(std::ostream& out, qvDriverCapability value);

/// What a driver is asked to send to its device again: 0 the shading state, 1 the materials, 2 the
/// surface attributes. Other values have no name.
enum qvSyncAttributesType : int { qvSYNC_SHADING, qvSYNC_MATERIALS, qvSYNC_SURFACE };

/// The texts by which an OpenGL implementation describes itself.
enum qvDriverString : int { qvGL_VENDOR, qvGL_RENDERER, qvGL_VERSION, qvGL_EXTENSIONS };
std::ostream& operator<<(std::ostream& out, qvDriverString value);

/// The OpenGL vendors that the driver tells apart. It prints with a line end.
enum qvGLVendor : int {
    qvGL_SGI_VENDOR,
    qvGL_SUN_VENDOR,
    qvGL_HP_VENDOR,
    qvGL_NT_VENDOR,
    qvGL_UNKNOWN_VENDOR,
};
std::ostream& operator<<(std::ostream& out, qvGLVendor value);

/// The classes of window.
enum qvWindowType : int {
    qvWIDGET_WINDOW,
    qvPLOT_WINDOW,
    qvTEST_WINDOW,
    qvPEX_STRUCTURE_STORE_WINDOW,
    qvEXPLODE_WINDOW, ///< Not printed.
    qvMAX_WINDOW_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvWindowType value);

/// One of the two buffers of a window.
enum qvDoubleBuffer : int { qvBUFFER_FRONT, qvBUFFER_BACK };
std::ostream& operator<<(std::ostream& out, qvDoubleBuffer value);

/// Whether the back buffer is erased after a swap.
enum qvDoubleBufferSwap : int { qvERASE_BACK_BUFFER, qvDO_NOT_ERASE_BACK_BUFFER };
std::ostream& operator<<(std::ostream& out, qvDoubleBufferSwap value);

/// Whether an erase clears depths as well as colours.
enum qvEraseZbuffer : int { qvDO_NOT_ERASE_ZBUFFER, qvERASE_ZBUFFER };
std::ostream& operator<<(std::ostream& out, qvEraseZbuffer value);

/// The kind of driver whose pixels a pixel rectangle holds.
enum qvPixelFormatType : int { qvPIXEL_FORMAT_GL, qvPIXEL_FORMAT_X };
std::ostream& operator<<(std::ostream& out, qvPixelFormatType value);

/// The order of the channels in a true-colour pixel. It prints with a line end.
enum qvXTrueColourPixelFormat : int {
    qvX_TCOL_PIXEL_FORMAT_UNKNOWN,
    qvX_TCOL_PIXEL_FORMAT_RRGGBB,
    qvX_TCOL_PIXEL_FORMAT_BBGGRR,
};
std::ostream& operator<<(std::ostream& out, qvXTrueColourPixelFormat value);

/// The ISO paper sizes of a plot.
enum qvPaperType : int { qvA0, qvA1, qvA2, qvA3, qvA4, qvA5, qvA_NOT_KNOWN };
std::ostream& operator<<(std::ostream& out, qvPaperType value);
