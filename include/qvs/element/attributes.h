#pragma once

/// \file
/// The attributes that are plain values.

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/element/point_cloud_attributes.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
