#pragma once

/// \file
/// Every enum that prints by name. A value that has no name, or is marked "not printed", writes a
/// text that says it is unknown. The functions that read names take a null pointer for no match.

#include <qvs/base/attribute_enums.h>
#include <qvs/base/colour_enums.h>
#include <qvs/base/draw_quality_enums.h>
#include <qvs/base/driver_enums.h>
#include <qvs/base/element_names.h>
#include <qvs/base/element_type.h>
#include <qvs/base/pick_enums.h>
#include <qvs/base/shading_enums.h>
#include <qvs/base/structure_enums.h>
#include <qvs/base/system_enums.h>
#include <qvs/base/text_enums.h>
#include <qvs/base/texture_enums.h>
#include <qvs/base/view_enums.h>
