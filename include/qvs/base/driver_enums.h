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

/// The GL state that the OpenGL driver's parameter queries read, one for each state name that
/// `glGet` takes in OpenGL 1.1, in the alphabetical order of those names (two lights left out).
enum qvDriverParam : int {
    qvDP_NONE, ///< no state
    qvDP_ACCUM_ALPHA_BITS,
    qvDP_ACCUM_BLUE_BITS,
    qvDP_ACCUM_CLEAR_VALUE,
    qvDP_ACCUM_GREEN_BITS,
    qvDP_ACCUM_RED_BITS,
    qvDP_ALPHA_BIAS,
    qvDP_ALPHA_BITS,
    qvDP_ALPHA_SCALE,
    qvDP_ALPHA_TEST,
    qvDP_ALPHA_TEST_FUNC,
    qvDP_ALPHA_TEST_REF,
    qvDP_ATTRIB_STACK_DEPTH,
    qvDP_AUTO_NORMAL,
    qvDP_AUX_BUFFERS,
    qvDP_BLEND,
    qvDP_BLEND_DST,
    qvDP_BLEND_SRC,
    qvDP_BLUE_BIAS,
    qvDP_BLUE_BITS,
    qvDP_BLUE_SCALE,
    qvDP_CLIENT_ATTRIB_STACK_DEPTH,
    qvDP_CLIP_PLANE0,
    qvDP_CLIP_PLANE1,
    qvDP_CLIP_PLANE2,
    qvDP_CLIP_PLANE3,
    qvDP_CLIP_PLANE4,
    qvDP_CLIP_PLANE5,
    qvDP_COLOR_ARRAY,
    qvDP_COLOR_ARRAY_SIZE,
    qvDP_COLOR_ARRAY_STRIDE,
    qvDP_COLOR_ARRAY_TYPE,
    qvDP_COLOR_CLEAR_VALUE,
    qvDP_COLOR_LOGIC_OP,
    qvDP_COLOR_MATERIAL,
    qvDP_COLOR_MATERIAL_FACE,
    qvDP_COLOR_MATERIAL_PARAMETER,
    qvDP_COLOR_WRITEMASK,
    qvDP_CULL_FACE,
    qvDP_CULL_FACE_MODE,
    qvDP_CURRENT_COLOR,
    qvDP_CURRENT_INDEX,
    qvDP_CURRENT_NORMAL,
    qvDP_CURRENT_RASTER_COLOR,
    qvDP_CURRENT_RASTER_DISTANCE,
    qvDP_CURRENT_RASTER_INDEX,
    qvDP_CURRENT_RASTER_POSITION,
    qvDP_CURRENT_RASTER_POSITION_VALID,
    qvDP_CURRENT_RASTER_TEXTURE_COORDS,
    qvDP_CURRENT_TEXTURE_COORDS,
    qvDP_DEPTH_BIAS,
    qvDP_DEPTH_BITS,
    qvDP_DEPTH_CLEAR_VALUE,
    qvDP_DEPTH_FUNC,
    qvDP_DEPTH_RANGE,
    qvDP_DEPTH_SCALE,
    qvDP_DEPTH_TEST,
    qvDP_DEPTH_WRITEMASK,
    qvDP_DITHER,
    qvDP_DOUBLEBUFFER,
    qvDP_DRAW_BUFFER,
    qvDP_EDGE_FLAG,
    qvDP_EDGE_FLAG_ARRAY,
    qvDP_EDGE_FLAG_ARRAY_STRIDE,
    qvDP_FOG,
    qvDP_FOG_COLOR,
    qvDP_FOG_DENSITY,
    qvDP_FOG_END,
    qvDP_FOG_HINT,
    qvDP_FOG_INDEX,
    qvDP_FOG_MODE,
    qvDP_FOG_START,
    qvDP_FRONT_FACE,
    qvDP_GREEN_BIAS,
    qvDP_GREEN_BITS,
    qvDP_GREEN_SCALE,
    qvDP_INDEX_ARRAY,
    qvDP_INDEX_ARRAY_STRIDE,
    qvDP_INDEX_ARRAY_TYPE,
    qvDP_INDEX_BITS,
    qvDP_INDEX_CLEAR_VALUE,
    qvDP_INDEX_LOGIC_OP,
    qvDP_INDEX_MODE,
    qvDP_INDEX_OFFSET,
    qvDP_INDEX_SHIFT,
    qvDP_INDEX_WRITEMASK,
    qvDP_LIGHT0,
    qvDP_LIGHT1,
    qvDP_LIGHT2,
    qvDP_LIGHT3,
    qvDP_LIGHT4,
    qvDP_LIGHT5,
    qvDP_LIGHTING,
    qvDP_LIGHT_MODEL_AMBIENT,
    qvDP_LIGHT_MODEL_LOCAL_VIEWER,
    qvDP_LIGHT_MODEL_TWO_SIDE,
    qvDP_LINE_SMOOTH,
    qvDP_LINE_SMOOTH_HINT,
    qvDP_LINE_STIPPLE,
    qvDP_LINE_STIPPLE_PATTERN,
    qvDP_LINE_STIPPLE_REPEAT,
    qvDP_LINE_WIDTH,
    qvDP_LINE_WIDTH_GRANULARITY,
    qvDP_LINE_WIDTH_RANGE,
    qvDP_LIST_BASE,
    qvDP_LIST_INDEX,
    qvDP_LIST_MODE,
    qvDP_LOGIC_OP,
    qvDP_LOGIC_OP_MODE,
    qvDP_MAP1_COLOR_4,
    qvDP_MAP1_GRID_DOMAIN,
    qvDP_MAP1_GRID_SEGMENTS,
    qvDP_MAP1_INDEX,
    qvDP_MAP1_NORMAL,
    qvDP_MAP1_TEXTURE_COORD_1,
    qvDP_MAP1_TEXTURE_COORD_2,
    qvDP_MAP1_TEXTURE_COORD_3,
    qvDP_MAP1_TEXTURE_COORD_4,
    qvDP_MAP1_VERTEX_3,
    qvDP_MAP1_VERTEX_4,
    qvDP_MAP2_COLOR_4,
    qvDP_MAP2_GRID_DOMAIN,
    qvDP_MAP2_GRID_SEGMENTS,
    qvDP_MAP2_INDEX,
    qvDP_MAP2_NORMAL,
    qvDP_MAP2_TEXTURE_COORD_1,
    qvDP_MAP2_TEXTURE_COORD_2,
    qvDP_MAP2_TEXTURE_COORD_3,
    qvDP_MAP2_TEXTURE_COORD_4,
    qvDP_MAP2_VERTEX_3,
    qvDP_MAP2_VERTEX_4,
    qvDP_MAP_COLOR,
    qvDP_MAP_STENCIL,
    qvDP_MATRIX_MODE,
    qvDP_MAX_ATTRIB_STACK_DEPTH,
    qvDP_MAX_CLIENT_ATTRIB_STACK_DEPTH,
    qvDP_MAX_CLIP_PLANES,
    qvDP_MAX_EVAL_ORDER,
    qvDP_MAX_LIGHTS,
    qvDP_MAX_LIST_NESTING,
    qvDP_MAX_MODELVIEW_STACK_DEPTH,
    qvDP_MAX_NAME_STACK_DEPTH,
    qvDP_MAX_PIXEL_MAP_TABLE,
    qvDP_MAX_PROJECTION_STACK_DEPTH,
    qvDP_MAX_TEXTURE_SIZE,
    qvDP_MAX_TEXTURE_STACK_DEPTH,
    qvDP_MAX_VIEWPORT_DIMS,
    qvDP_MODELVIEW_MATRIX,
    qvDP_MODELVIEW_STACK_DEPTH,
    qvDP_NAME_STACK_DEPTH,
    qvDP_NORMALIZE,
    qvDP_NORMAL_ARRAY,
    qvDP_NORMAL_ARRAY_STRIDE,
    qvDP_NORMAL_ARRAY_TYPE,
    qvDP_PACK_ALIGNMENT,
    qvDP_PACK_LSB_FIRST,
    qvDP_PACK_ROW_LENGTH,
    qvDP_PACK_SKIP_PIXELS,
    qvDP_PACK_SKIP_ROWS,
    qvDP_PACK_SWAP_BYTES,
    qvDP_PERSPECTIVE_CORRECTION_HINT,
    qvDP_PIXEL_MAP_A_TO_A_SIZE,
    qvDP_PIXEL_MAP_B_TO_B_SIZE,
    qvDP_PIXEL_MAP_G_TO_G_SIZE,
    qvDP_PIXEL_MAP_I_TO_A_SIZE,
    qvDP_PIXEL_MAP_I_TO_B_SIZE,
    qvDP_PIXEL_MAP_I_TO_G_SIZE,
    qvDP_PIXEL_MAP_I_TO_I_SIZE,
    qvDP_PIXEL_MAP_I_TO_R_SIZE,
    qvDP_PIXEL_MAP_R_TO_R_SIZE,
    qvDP_PIXEL_MAP_S_TO_S_SIZE,
    qvDP_POINT_SIZE,
    qvDP_POINT_SIZE_GRANULARITY,
    qvDP_POINT_SIZE_RANGE,
    qvDP_POINT_SMOOTH,
    qvDP_POINT_SMOOTH_HINT,
    qvDP_POLYGON_MODE,
    qvDP_POLYGON_OFFSET_FACTOR,
    qvDP_POLYGON_OFFSET_FILL,
    qvDP_POLYGON_OFFSET_LINE,
    qvDP_POLYGON_OFFSET_POINT,
    qvDP_POLYGON_OFFSET_UNITS,
    qvDP_POLYGON_SMOOTH,
    qvDP_POLYGON_SMOOTH_HINT,
    qvDP_POLYGON_STIPPLE,
    qvDP_PROJECTION_MATRIX,
    qvDP_PROJECTION_STACK_DEPTH,
    qvDP_READ_BUFFER,
    qvDP_RED_BIAS,
    qvDP_RED_BITS,
    qvDP_RED_SCALE,
    qvDP_RENDER_MODE,
    qvDP_RGBA_MODE,
    qvDP_SCISSOR_BOX,
    qvDP_SCISSOR_TEST,
    qvDP_SHADE_MODEL,
    qvDP_STENCIL_BITS,
    qvDP_STENCIL_CLEAR_VALUE,
    qvDP_STENCIL_FAIL,
    qvDP_STENCIL_FUNC,
    qvDP_STENCIL_PASS_DEPTH_FAIL,
    qvDP_STENCIL_PASS_DEPTH_PASS,
    qvDP_STENCIL_REF,
    qvDP_STENCIL_TEST,
    qvDP_STENCIL_VALUE_MASK,
    qvDP_STENCIL_WRITEMASK,
    qvDP_STEREO,
    qvDP_SUBPIXEL_BITS,
    qvDP_TEXTURE_1D,
    qvDP_TEXTURE_2D,
    qvDP_TEXTURE_BINDING_1D,
    qvDP_TEXTURE_BINDING_2D,
    qvDP_TEXTURE_COORD_ARRAY,
    qvDP_TEXTURE_COORD_ARRAY_SIZE,
    qvDP_TEXTURE_COORD_ARRAY_STRIDE,
    qvDP_TEXTURE_COORD_ARRAY_TYPE,
    qvDP_TEXTURE_GEN_Q,
    qvDP_TEXTURE_GEN_R,
    qvDP_TEXTURE_GEN_S,
    qvDP_TEXTURE_GEN_T,
    qvDP_TEXTURE_MATRIX,
    qvDP_TEXTURE_STACK_DEPTH,
    qvDP_UNPACK_ALIGNMENT,
    qvDP_UNPACK_LSB_FIRST,
    qvDP_UNPACK_ROW_LENGTH,
    qvDP_UNPACK_SKIP_PIXELS,
    qvDP_UNPACK_SKIP_ROWS,
    qvDP_UNPACK_SWAP_BYTES,
    qvDP_VERTEX_ARRAY,
    qvDP_VERTEX_ARRAY_SIZE,
    qvDP_VERTEX_ARRAY_STRIDE,
    qvDP_VERTEX_ARRAY_TYPE,
    qvDP_VIEWPORT,
    qvDP_ZOOM_X,
    qvDP_ZOOM_Y,
    qvDP_MAX,
};

/// Whether swaps wait for the display's vertical blank.
enum qvVerticalSyncState : int { qvVSYNC_ON, qvVSYNC_OFF, qvVSYNC_UNAVAILABLE };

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
