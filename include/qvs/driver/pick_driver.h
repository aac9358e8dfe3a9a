#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/pick_details.h>

#include <span>
#include <vector>

/// The software picker: it draws nothing, but runs every primitive through the software line
/// pipeline and tests the device segments that come out against the pick aperture.
///
/// A renderer installs it for one pick pass in place of a driver that cannot pick; it draws on a
/// test window of its own. The pass is `set_aperture` and `pick_on`, then for each element its
/// draw calls and one `picked`, and at the end `pick_off`. Only the first segment of an element
/// that meets the aperture is recorded.
class qvPickDriver : public qvDriver {
public:
    QV_COUNT_INSTANCES(qvPickDriver);

    qvPickDriver();

    /// So that sizes in millimetres come out in the pixels of the device that it stands in for.
    void set_pixels_per_mm(double pixels) { the_pixels_per_mm = pixels; }
    /// Whether hits gather depths; on at first.
    void set_get_zvalues(int on) { the_get_zvalues_flag = on; }

    /// Re-arms for the next element: no hit, no line detail and an empty z range.
    void pick_on() override;
    /// The hit flag as it stood, with the detail of the hit segment and the depths of the hit, in
    /// NPC z (larger is nearer). Re-arms the driver. `sub_items` is left alone.
    int picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range,
               intcoPageArr& sub_items) override;
    void pick_off() override;

    /// Stops at the first hit segment, whose detail it records.
    void polyline(const csPolyline3& polyline) override;
    void line(const giPoint3& from, const giPoint3& to) override;
    using qvDriver::line;
    /// Markers are tested as the polyline that joins them in their order, not as their symbols;
    /// a single marker as a segment without length, whose hit has the proportions 0.
    void markers3d(const qvMarkers& markers) override;

    /// The detail of a hit on the segment from p to q, in modelling coordinates: the world points
    /// at the proportions, or the world end points when the whole segment is inside or has no
    /// length.
    static void set_line_clip_details(const giPoint3& p, const giPoint3& q,
                                      const giXform3& modelling, giClipStatus status, double prop0,
                                      double prop1, gsPickDetLineClip& out);

protected:
    /// Clips the segment's x and y to the aperture; depth plays no part.
    void line_dc(giPoint3& from, giPoint3& to) override;
    /// Notes the homogeneous ends of each clipped piece, so that a hit on it can be placed on the
    /// whole segment.
    void line_npc(giPoint4& from, giPoint4& to) override;
    /// Leaves a segment that lies wholly to one side of the aperture without clipping it.
    void npc_polyline_draw_to(const giPoint3& point) override;

    /// Hit when a triangle meets the aperture box between the z-buffer's depths. While depths are
    /// gathered, every triangle is tested and the z range describes the hit one whose clipped part
    /// lies nearest on average, in negated depths from -1 at the back to 0 at the front; otherwise
    /// the first hit ends the test. In perspective a triangle is tested by its part in front of the
    /// eye. A block without positions or triangles is not hit.
    void triangle_block_soft(const qvTriangleBlock& block) override;

    /// Merges the NPC depths of the detail's start and end into the range.
    void add_zvalues(const gsPickDetLineClip& details, gsPickDetZRange& z_range) const;

private:
    /// Whether the segment between two homogeneous NPC points is seen wholly beside the aperture
    /// in x or y: both ends lie beyond the same side, which then holds for the whole segment.
    bool beside_aperture(const giPoint4& from, const giPoint4& to) const;
    /// Forgets the hit of the element before.
    void disarm();
    /// A polyline on the route in force, up to the end of its first hit segment; nothing for
    /// fewer than two points or once the element has hit.
    void draw_until_hit(std::span<const giPoint3> points);
    /// Draws the segment from `from` to `to` on the route in force and, on a hit, records its
    /// detail. The polyline is begun already.
    void draw_segment_to(const giPoint3& from, const giPoint3& to);
    /// The status and proportions of the hit on the whole segment from `start` to `end`, given
    /// in homogeneous NPC: those found on a piece that the NPC route clipped and divided by w are
    /// carried back onto it.
    void hit_on_segment(const giPoint4& start, const giPoint4& end, giClipStatus& status,
                        double& prop0, double& prop1) const;

    giClipStatus the_hit_clip_status = giClipOutside;
    double the_hit_prop0 = 0.0;
    double the_hit_prop1 = 0.0;
    gsPickDetLineClip the_line_clip_details;
    gsPickDetZRange the_z_range;
    int the_hit_flag = 0;
    int the_get_zvalues_flag = 1;

    /// The homogeneous ends of the piece that `line_npc` passes on, kept once that piece hits.
    giPoint4 the_piece_from;
    giPoint4 the_piece_to;
    /// Whether the piece that reaches `line_dc` comes through `line_npc`.
    int the_piece_is_npc = 0;

    /// For each node of the block being tested, the sides of the aperture's box that it lies
    /// beyond in DC, a bit each; kept from block to block, so that it grows only for a larger one.
    std::vector<unsigned char> the_dc_sides;
};
