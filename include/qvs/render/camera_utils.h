#pragma once

#include <qvs/base/view_enums.h>
#include <qvs/platform/geometry/box.h>

class qvCamera;

/// Measures a model as a camera sees it.
class qvCameraUtils {
public:
    /// The rectangle of pixels around the corners of a box.
    static giBox2 transform_to_device_box(const qvCamera& camera, const giBox3& box, qvCoord from);

    /// The world point under the centre of the viewport, at the depth of the centre of `box`; on
    /// the view plane when that box is empty or out of sight.
    static giPoint3 view_centre(const qvCamera& camera, const giBox3& box);
};
