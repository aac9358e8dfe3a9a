#pragma once

#include "render/picking_network.h"
#include "render/recording_driver.h"

#include <qvs/driver/pick_details.h>
#include <qvs/render/camera.h>

/// A renderer of 200 by 200 pixels whose camera sees world x and y from -100 to 100 along -z,
/// between the planes z = 100 and z = -100: in parallel, world (x, y) is seen at pixel
/// (x + 100, y + 100). Its test driver cannot pick, so picks go through the pick driver.
class PickingTest : public RendererTest {
public:
    static constexpr double half = 100;

protected:
    PickingTest() { aim(*renderer, camera); }

    /// Gives the renderer the view of this fixture through the camera, which it then holds.
    static void aim(qvRenderer& renderer, qvCamera* camera) {
        picking_network::aim(renderer, camera);
    }

    /// A square aperture of 4 pixels round where world (x, y) is seen in parallel.
    static gsDCPickAperture around(double x, double y) {
        return gsDCPickAperture(giPoint2(x + half, y + half), 4.0);
    }

    qvCamera* camera = new qvCamera(1, 0);
};
