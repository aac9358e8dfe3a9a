#pragma once

#include <cstdint>

// The bytes of the scene fuzzer, shared with the program that writes its seeds. The first byte
// gives the number of structures (1 to 4) and the settings of the renderers; then each operation
// byte, `op % scene_op_count`, adds one element to the structure being filled, followed by the
// bytes it reads. Numbers are one byte each: a few stand for zero, the extremes, infinities and
// NaN, one for the next eight bytes taken as a double, the rest for small values.
enum SceneOp : std::uint8_t {
    scene_next_structure, // the next structure is filled from here on
    scene_null,           // a null element
    scene_call,           // structure index, property bits
    scene_default,        // the default attribute of one type: attribute index
    scene_transform,      // transform kind, xform type, three numbers
    scene_view_shift,     // three numbers
    scene_line_colour,    // three numbers, as every colour
    scene_marker_colour,
    scene_text_colour,
    scene_surf_colour,
    scene_line_width, // one number, as every width and scale
    scene_line_style, // one byte
    scene_marker_type,
    scene_marker_scale,
    scene_char_height,
    scene_interior_style,
    scene_polyline, // point count (0 to 4), points
    scene_line,     // two points
    scene_markers,  // point count, points
    scene_text,     // a point, two vectors, empty or not
    scene_annotation,
    scene_triangle_block, // node count, nodes, triangle count, corners as bytes
    scene_conic,          // three points, one number
    scene_nurb_curve,     // order, count, points, knots
    scene_bezier,         // point count, points
    scene_point_cloud,    // point count, points
    scene_box,            // two points
    scene_label,          // one byte
    scene_lock,           // attribute index
    scene_unlock,
    scene_add_names,    // one name
    scene_remove_names, // one name
    scene_pick_id,      // one byte
    scene_application_data,
    scene_edit,      // the cursor of the structure being filled: position, then insert, replace or
                     // delete at it, all applied once the scene has been drawn
    scene_zone,      // two points: the zone of the structure being filled
    scene_text2d,    // a point, empty or not
    scene_box2,      // two points in the plane, as x and y of two numbers each
    scene_polyline3, // point count, points
    scene_polymark3, // point count, points
    scene_float_polyline3,  // point count, points
    scene_float_polymark3,  // point count, points
    scene_bez_surf,         // counts of points each way (0 to 3), points
    scene_nurb_surf,        // orders and counts each way, points, knots
    scene_app_primitive,    // a box: two points
    scene_displist_element, // a box: two points
    scene_left_out,         // a primitive type that the measures leave out: one byte
    scene_attribute,        // an attribute of any class: one byte for the class, then what its
                            // constructor reads, a number or a byte for each of its arguments
    scene_kernel, // a kernel's shape: kind (curve, surface, curve on surface, face), a Bezier
                  // curve's degree (-1 to 3) and points, then a surface as `scene_nurb_surf`
    scene_op_count,
};

/// Bits of the byte after the structure count; bit 0 starts in perspective, bit 1 with culling,
/// and with culling on, the debug mode in place of plain culling.
enum SceneSettings : std::uint8_t {
    scene_highlight_names = 1 << 2, // a name in the highlight inclusion set
    scene_invisible_names = 1 << 3, // a name in the invisibility inclusion set
    scene_pick_names_only = 1 << 4, // picks go by name sets instead of picking everything
    scene_only_first_in_structure = 1 << 5,
    scene_null_picked = 1 << 6, // the picked element is made null before it is highlighted
    scene_cull_debug = 1 << 7,
};

/// Special numbers: the byte values below `scene_small_numbers`.
enum SceneNumber : std::uint8_t {
    scene_zero,
    scene_nan,
    scene_infinity,
    scene_minus_infinity,
    scene_huge,
    scene_minus_huge,
    scene_tiny,
    scene_raw_double, // followed by eight bytes
    scene_small_numbers,
};
