/*
 * Takes points and vectors from one coordinate system to another by way of NPC: to_npc brings a
 * point in from its own system and from_npc carries it out to the target. World and view convert
 * directly, without that detour. The products and inverses of the three stored matrices are worked
 * out together when derived() finds its cache empty and are reused after that, so a change to a
 * stored matrix has to empty the cache.
 */
#include <qvs/render/camera.h>

#include <qvs/base/error.h>

namespace {

bool known(qvCoord system) {
    // Holds only while the enumerators for the systems run without gaps from qvWORLD to qvDC.
    return system >= qvWORLD && system <= qvDC;
}

} // namespace

const giXform3& qvCamera::qxform(qvCoordXform which) const {
    switch (which) {
    case qvWORLD2VIEW:
        return the_world2view;
    case qvVIEW2NPC:
        return the_view2npc;
    case qvNPC2DC:
        return the_npc2dc;
    }
    // An unknown selector is reported, yet the caller still gets a valid reference.
    qvSerr(qvERR_CAMERA_XFORM_UNKNOWN);
    return the_npc2dc;
}

const qvCamera::Derived& qvCamera::derived() const {
    if (!the_derived) {
        const giXform3 world2npc = the_view2npc * the_world2view;
        the_derived = {world2npc, the_npc2dc * world2npc, the_world2view.inverse(),
                       the_view2npc.inverse(), the_npc2dc.inverse()};
    }
    return *the_derived;
}

giPoint3 qvCamera::transform(const giPoint3& point, qvCoord from, qvCoord to) const {
    // An unknown system gives a default point without reporting an error.
    if (!known(from) || !known(to))
        return {};
    if (from == to)
        return point;
    if (from == qvWORLD && to == qvVIEW)
        return the_world2view * point;
    if (from == qvVIEW && to == qvWORLD)
        return view2world() * point;
    return from_npc(to_npc(point, from), to);
}

giPoint3 qvCamera::transform_from_dc(const giPoint3& point, qvCoord to) const {
    // Entering as NPC keeps the point's own depth; going through to_npc from qvDC would move it to
    // the view plane.
    return transform(derived().dc2npc * point, qvNPC, to);
}

giVector3 qvCamera::transform(const giVector3& vector, qvCoord from, qvCoord to) const {
    const auto image = [&](const giPoint3& point) {
        return from == qvDC ? transform_from_dc(point, to) : transform(point, from, to);
    };
    // Subtracting the image of the origin cancels translations. Under perspective the result holds
    // for a vector that starts at the origin of `from`.
    return image(giPoint3(vector)) - image(giORIGIN);
}

giPoint3 qvCamera::to_npc(const giPoint3& point, qvCoord from) const {
    const Mapping& m = the_mapping;
    switch (from) {
    case qvWORLD:
        return world2npc() * point;
    case qvVIEW:
        return the_view2npc * point;
    case qvVIEWPLANE:
        // The window maps to -1..1 and the depth to 0 at the front plane and -1 at the back. With
        // a window of x 10..30, x = 25 gives 2 * 15 / 20 - 1 = 0.5. A window without extent, or
        // equal front and back planes, would divide by zero.
        return {2 * (point.x - m.window.min.x) / m.window.width() - 1,
                2 * (point.y - m.window.min.y) / m.window.height() - 1,
                (m.view_plane + point.z - m.front) / (m.front - m.back)};
    case qvDC:
        // The device depth is dropped and the NPC depth of the view plane takes its place.
        return (derived().dc2npc * point).xy().xyz((the_view2npc * giPoint3(0, 0, m.view_plane)).z);
    default:
        return point;
    }
}

giPoint3 qvCamera::from_npc(const giPoint3& point, qvCoord to) const {
    switch (to) {
    case qvWORLD:
        return view2world() * (derived().npc2view * point);
    case qvVIEW:
        return derived().npc2view * point;
    case qvVIEWPLANE: {
        giPoint3 on_view_plane = point;
        convert_npc_to_viewplane(on_view_plane);
        return on_view_plane;
    }
    case qvDC:
        return the_npc2dc * point;
    default:
        return point;
    }
}

void qvCamera::convert_npc_to_viewplane(giPoint3& point) const {
    const Mapping& m = the_mapping;
    // Undoes the qvVIEWPLANE case of to_npc, so the two must change together.
    point = m.window.point((point.x + 1) / 2, (point.y + 1) / 2)
                .xyz((m.front - m.back) * point.z + m.front - m.view_plane);
}

bool qvCamera::eye_on_axis() const {
    return std::abs(the_mapping.eye.x) <= tolerance && std::abs(the_mapping.eye.y) <= tolerance;
}

giPoint3 qvCamera::eye_point() const {
    giPoint3 eye = reference_point() + the_mapping.eye.z * the_world2view.row(giAxisZ);
    if (!eye_on_axis()) {
        for (const gi_Axis axis : {giAxisX, giAxisY})
            eye += the_mapping.eye[axis] * the_world2view.row(axis);
    }
    return eye;
}

giVector3 qvCamera::normal(const giPoint3& point) const {
    if (!perspective())
        return normal();
    const giPoint2 seen_at = to_npc(point, qvWORLD).xy();
    // Both points lie on one line of sight, at the front and back depths, so the difference points
    // from back to front.
    return (from_npc(seen_at.xyz(0), qvWORLD) - from_npc(seen_at.xyz(-1), qvWORLD)).unit();
}
