/*
 * Holds drawing settings, each with a value and a mark telling whether it was set, and merges,
 * prints and compares them. qvDrawQuality wraps such a set as an attribute.
 */
#include <qvs/element/draw_quality.h>

void gsDrawQuality::merge(const gsDrawQuality& other) {
    for (int setting = 0; setting < qvDQ_FLAG_MAX; ++setting) {
        // A setting the other has not set keeps its value and mark here. If the other has set a
        // single one, just that one is overwritten.
        if (other.the_is_set[setting])
            store(qvDrawQualityFlag{setting}, other.the_values[setting]);
    }
}

void gsDrawQuality::print_attrs(std::ostream& out) const {
    qvPrintFrame frame(out, "gsDrawQuality");
    frame.line("  hardware nurb curve: ", hardware_nurb_curve())
        .line("  hardware bez curve: ", hardware_bez_curve())
        .line("  hardware conic curve: ", hardware_conic_curve())
        .line("  hardware nurb surf: ", hardware_nurb_surf())
        .line("  hardware bez surf: ", hardware_bez_surf())
        .line("  triangle block rendering: ", triangle_block_rendering())
        .line("  hardware zbuffer: ", hardware_zbuffer())
        .line("  hardware texture: ", hardware_texture_quality())
        .line("  regenerate curve: ", regenerate_curve())
        .line("  regenerate surf: ", regenerate_surf())
        .line("  pixel rendering: ", pixel_rendering())
        .line("  vertex pixel rendering: ", vertex_pixel_rendering())
        .line("  curve polygonize method: ", curve_polygonize_method())
        .line("  text rendering style: ", text_rendering_style())
        .line("  text rendering bitmap_caching: ", text_rendering_bitmap_caching())
        .line("  text rendering outline_style: ", text_rendering_outline_style())
        .line("  Flags set:");
    // The values above are printed whether set or not; this list tells which of them were set.
    for (int setting = 0; setting < qvDQ_FLAG_MAX; ++setting) {
        if (the_is_set[setting])
            frame.line("    ", qvDrawQualityFlag{setting});
    }
}

qvGraphicalAttribute* qvDrawQuality::static_default_value() {
    // Makes a new object at each call, not a shared one.
    return new qvDrawQuality;
}

void qvDrawQuality::set(const gsDrawQuality& quality) {
    become(utCOPY, quality);
    // Comes after the copy, so that it acts on the new settings and not on those being replaced.
    set_flags(1);
}

void qvDrawQuality::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvDrawQuality");
    print_attrs(out);
}

int qvDrawQuality::are_equal(const qvGraphicalAttribute& other) const {
    // Names the base's operator, so the comparison covers the gsDrawQuality part.
    return gsDrawQuality::operator==(peer(other));
}

// The mark and the value are independent: gsRegenerate(0, 1) holds the regenerating values but
// marks them undefined. For text, a non-zero regenerate means bitmaps and zero means outlines.
gsRegenerate::gsRegenerate(int defined, int regenerate)
    : curve{defined != 0, regenerate ? qvDO_REGENERATE_CURVE : qvDO_NOT_REGENERATE_CURVE},
      surf{defined != 0, regenerate ? qvDO_REGENERATE_SURF : qvDO_NOT_REGENERATE_SURF},
      text{defined != 0,
           regenerate ? qvTEXT_RENDERING_USE_BITMAPS : qvTEXT_RENDERING_USE_OUTLINES} {}
