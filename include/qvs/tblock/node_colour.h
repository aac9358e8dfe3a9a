#pragma once

#include <qvs/base/rgb_colour.h>
#include <qvs/platform/container/feature_pool.h>

/// The feature of a triangle block that holds one colour for each node.
struct gsNodeColour : coFeature<gsNodeColour, gsArrRGBColour> {};
