#pragma once

/// \file
/// The classes that an application needs for everyday work.

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/enums.h>
#include <qvs/base/error.h>
#include <qvs/base/handle.h>
#include <qvs/base/leak_checker.h>
#include <qvs/base/name_set.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/structure_store.h>
#include <qvs/element/structure_utils.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/font_base.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>
