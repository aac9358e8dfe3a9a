/*
 * Supplies, prints and compares an attribute made of five point cloud switches; the printed lines
 * and the comparison cover the same five.
 */
#include <qvs/element/point_cloud_attributes.h>

qvGraphicalAttribute* qvPointCloudAtts::static_default_value() {
    return new qvPointCloudAtts;
}

void qvPointCloudAtts::print(std::ostream& out) const {
    qvPrintFrame(out, "qvPointCloudAtts")
        .line("  show_scanlines: ", the_show_scanlines)
        .line("  show_webs: ", the_show_webs)
        .line("  create_icp: ", the_create_icp)
        .line("  draw_for_icp: ", the_draw_for_icp)
        .line("  enable_conventional_picking: ", the_conventional_picking);
}

// One differing switch is enough to make two attributes unequal, so a change in conventional
// picking alone still counts as a change.
int qvPointCloudAtts::are_equal(const qvGraphicalAttribute& other) const {
    const qvPointCloudAtts& that = peer(other);
    return the_show_scanlines == that.the_show_scanlines && the_show_webs == that.the_show_webs &&
           the_create_icp == that.the_create_icp && the_draw_for_icp == that.the_draw_for_icp &&
           the_conventional_picking == that.the_conventional_picking;
}
