/*
 * Derives an element's transformed bounding box from its plain bounding_box().
 */
#include <qvs/element/graphical_element.h>

#include <qvs/platform/geometry/xform.h>

giBox3 qvGraphicalElement::bounding_box_with_xform(const giXform3& xform) const {
    return xform * bounding_box();
}
