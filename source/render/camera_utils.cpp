/*
 * Bounds a 3D box in device coordinates by its eight transformed corners, and finds the world
 * point behind the middle of the viewport, at the depth of a given box where that box is in view.
 */
#include <qvs/render/camera_utils.h>

#include <qvs/render/camera.h>

giBox2 qvCameraUtils::transform_to_device_box(const qvCamera& camera, const giBox3& box,
                                              qvCoord from) {
    giBox2 pixels;
    if (box.empty())
        return pixels;
    for (int corner = 0; corner < 8; ++corner)
        pixels.merge(camera.transform(box.corner(corner), from, qvDC).xy());
    return pixels;
}

giPoint3 qvCameraUtils::view_centre(const qvCamera& camera, const giBox3& box) {
    constexpr giBox3 view_volume(-1, -1, -1, 1, 1, 0);
    giPoint3 centre = camera.transform(camera.view_port_dc().centre().xyz(), qvDC, qvVIEW);
    const giBox3 seen = camera.qworld2view() * box;
    // Otherwise the centre keeps the view plane's depth, which the transform from qvDC gave it.
    if (view_volume.crosses(camera.qxform(qvVIEW2NPC) * seen, 1e-5))
        centre.z = seen.centre().z;
    return camera.transform(centre, qvVIEW, qvWORLD);
}
