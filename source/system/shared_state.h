#pragma once

#include "system/registry.h"

#include <qvs/base/handle.h>
#include <qvs/base/table.h>
#include <qvs/driver/line_fount.h>
#include <qvs/element/element_store.h>
#include <qvs/font/font_base.h>
#include <qvs/shading/reflectance_map_handler.h>
#include <qvs/texture/image.h>

#include <memory>

class qvAttributeArray;
class qvRenderer;
class qvView;

/// The objects that exist from the first `qvS` to the last. Outside that time every member is null
/// or empty.
///
/// Building one object may use those built before it, and releasing one may use those released
/// after it, so both orders are spelt out instead of being left to the order of the members.
struct qvSharedState {
    void build();
    void release();

    std::unique_ptr<qvElementStore> element_store;
    qvRegistry<qvRenderer> renderers;
    qvRegistry<qvView> views;
    /// Text font i at entry i; the system holds one reference to the table and one to the marker
    /// font.
    qvHandle<qvTable> font_table;
    qvHandle<qvMarkerFont> marker_font;
    qvHandle<qvReflectanceMapHandler> reflectance_map_handler;
    /// A 2 by 2 checker, black where x equals y. The default textures need it.
    qvHandle<qvVellImage> default_texture_image;
    qvAttributeArray* attribute_array = nullptr;
    std::unique_ptr<gsLineFount> line_fount;

private:
    static std::unique_ptr<gsLineFount> software_line_styles();
    static void read_default_fonts();
    static qvVellImage* make_default_texture_image();
};

/// Never destroyed: a library that is still open when the process ends is left as it is.
qvSharedState& qv_shared_state();
