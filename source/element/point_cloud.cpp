/*
 * Takes a point cloud's box from its accessor, or a default box without one, and releases its
 * vertex buffer on destruction.
 */
#include <qvs/element/point_cloud.h>

#include <qvs/platform/window/vbo.h>
#include <qvs/texture/point_cloud_acc.h>

giBox3 qvPointCloud::bounding_box() const {
    return the_accessor ? the_accessor->box() : giBox3();
}

qvPointCloud::~qvPointCloud() {
    delete_vbo();
}

void qvPointCloud::delete_vbo() const {
    jxDisplistMan::delete_vbo(&the_vbo);
}
