/*
 * Supplies the default, printing and comparison of a local transform, which is a matrix plus a
 * type and a coordinate system.
 */
#include <qvs/element/local_transform.h>

qvGraphicalAttribute* qvLocalTransform::static_default_value() {
    return new qvLocalTransform(qvXFORM_REPLACE);
}

// Outside view coordinates the answer is a zero vector, so a caller can add it without testing the
// coordinate system.
giVector3 qvLocalTransform::view_space_transform() const {
    return the_coordinate_system == qvLOCAL_TRANSFORM_COORD_SYS_VIEW ? translation()
                                                                     : giVector3(0, 0, 0);
}

void qvLocalTransform::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLocalTransform", *this)
        .enum_field("  qvXformType is ", the_xform_type)
        .field("  qvLocalTransformCoordSys is ", static_cast<int>(the_coordinate_system))
        .field("  giXform3 is ", static_cast<const giXform3&>(*this));
}

int qvLocalTransform::are_equal(const qvGraphicalAttribute& other) const {
    const qvLocalTransform& that = peer(other);
    // The type and coordinate system must match exactly; only the matrices are allowed to differ
    // within the tolerance.
    return the_xform_type == that.the_xform_type &&
           the_coordinate_system == that.the_coordinate_system &&
           matrix().equal(that.matrix(), tolerance);
}
