#pragma once

#include <qvs/element/graphical_element.h>

/// How the point clouds that follow are drawn and picked.
class qvPointCloudAtts
    : public qvAttributeOf<qvPointCloudAtts, qvPOINT_CLOUD_ATTS, qvOTHER_ATTRIBUTE> {
public:
    /// The default: conventional picking and nothing else.
    qvPointCloudAtts() = default;
    qvPointCloudAtts(int show_scanlines, int show_webs, int create_icp,
                     int enable_conventional_picking)
        : the_show_scanlines(show_scanlines), the_show_webs(show_webs), the_create_icp(create_icp),
          the_conventional_picking(enable_conventional_picking) {}
    static qvGraphicalAttribute* static_default_value();

    int show_scanlines() const { return the_show_scanlines; }
    int show_webs() const { return the_show_webs; }
    /// Whether each point is also given a colour that encodes its index, for picking by colour.
    int create_icp() const { return the_create_icp; }
    /// Whether points are drawn in those colours.
    int draw_for_icp() const { return the_draw_for_icp; }
    void draw_for_icp(int on) { the_draw_for_icp = on; }
    int enable_conventional_picking() const { return the_conventional_picking; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    int the_show_scanlines = 0;
    int the_show_webs = 0;
    int the_create_icp = 0;
    int the_draw_for_icp = 0;
    int the_conventional_picking = 1;
};
