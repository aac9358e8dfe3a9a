/*
 * Builds, unpacks and streams a record of triangle strips, leaving the coding itself to
 * `gsTriStripper`. The stream has no field names, so `write` and `read` must keep the same order
 * and the same integer formats.
 */
#include <qvs/tblock/stripped_tris.h>

#include <qvs/base/stream_utils.h>

#include <istream>

gsStrippedTris::gsStrippedTris(const giTriArr& triangles, const pmLinkArr* links,
                               int max_strip_length) {
    // Triangles go first: this call replaces the whole record, and the links are coded along the
    // strips it leaves there.
    gsTriStripper::strip_tris(triangles, *this, max_strip_length);
    if (links)
        gsTriStripper::strip_links(*links, *this);
}

void gsStrippedTris::unstrip(giTriArr& triangles, pmLinkArr& links) const {
    gsTriStripper::unstrip_tris(*this, triangles);
    gsTriStripper::unstrip_links(*this, links);
}

std::ostream& gsStrippedTris::write(std::ostream& out) const {
    gsStreamUtils::write_int(out, the_max_strip_length);
    the_strip_lengths.write(out);
    the_sides.write_int32_fixed_width(out);
    the_nodes.a.write(out);
    the_nodes.b.write(out);
    // The flag precedes the link arrays because `read` decides by it whether they follow.
    gsStreamUtils::write_bool(out, the_has_links);
    if (the_has_links) {
        the_links.a.write(out);
        the_links.b.write(out);
        the_bad_strips.write(out);
        the_bad_links.write(out);
    }
    return out;
}

std::istream& gsStrippedTris::read(std::istream& in) {
    // Once the stream has failed, every further array is left invalid.
    *this = gsStrippedTris();
    gsStreamUtils::read_int(in, the_max_strip_length);
    the_strip_lengths.read(in);
    // Must stay the fixed-width form, to match what `write` puts out for the sides.
    the_sides.read_int32_fixed_width(in);
    the_nodes.a.read(in);
    the_nodes.b.read(in);
    gsStreamUtils::read_bool(in, the_has_links);
    if (the_has_links) {
        the_links.a.read(in);
        the_links.b.read(in);
        the_bad_strips.read(in);
        the_bad_links.read(in);
    }
    return in;
}
