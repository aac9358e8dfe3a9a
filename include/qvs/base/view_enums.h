#pragma once

/// \file
/// Cameras, views and the passes of a renderer.

#include <iosfwd>

/// The coordinate systems between the world and the device.
enum qvCoord : int {
    qvWORLD,
    qvVIEW,
    qvVIEWPLANE,
    qvNPC, ///< The view volume is -1 to 1 in x and y, and -1 (back) to 0 in z.
    qvDC,  ///< Pixels; z is minus that of `qvNPC`.
};
std::ostream& operator<<(std::ostream& out, qvCoord value);

/// The transforms that a camera keeps between its coordinate systems.
enum qvCoordXform : int { qvWORLD2VIEW, qvVIEW2NPC, qvNPC2DC };
std::ostream& operator<<(std::ostream& out, qvCoordXform value);

/// What a camera's window becomes when its viewport is set: the viewport in device or normalised
/// coordinates, as it lies or moved to the origin.
enum qvResetViewType : int {
    qvVIEW_AS_DC,
    qvVIEW_AS_NPC,
    qvVIEW_AS_ZEROED_DC,
    qvVIEW_AS_ZEROED_NPC,
};
std::ostream& operator<<(std::ostream& out, qvResetViewType value);

/// A side or corner of a view.
enum qvPosType : int {
    qvPOS_RIGHT,
    qvPOS_LEFT,
    qvPOS_TOP,
    qvPOS_BOTTOM,
    qvPOS_TOP_RIGHT,
    qvPOS_TOP_LEFT,
    qvPOS_BOTTOM_RIGHT,
    qvPOS_BOTTOM_LEFT,
};
std::ostream& operator<<(std::ostream& out, qvPosType value);

/// Reads a name such as "qvPOS_TOP_LEFT" or "top_left" and returns 1. For any other it stores
/// `qvPOS_BOTTOM_LEFT` and returns 0.
int qv_string_to_pos_type(const char* name, qvPosType& result);

/// What a renderer was begun for.
enum qvBeginState : int { qvBEGIN_RUBBER_BAND, qvBEGIN_PICK, qvBEGIN_DEFAULT, qvBEGIN_MAX };
std::ostream& operator<<(std::ostream& out, qvBeginState value);

/// Whether structures outside the view are skipped. It prints with a line end.
enum qvCullingMode : int {
    qvCULLING_DRAW_MODE_DISABLED,
    qvCULLING_DRAW_MODE_ENABLED,
    qvCULLING_DRAW_MODE_DEBUG,
};
std::ostream& operator<<(std::ostream& out, qvCullingMode value);
