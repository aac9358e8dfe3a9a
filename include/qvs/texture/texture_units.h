#pragma once

#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

/// The type record and default attribute of one class of texture attribute on one texture unit,
/// 1 to 9. Never made: such an element is of the class itself and reports its unit's type code,
/// so that renderers keep one attribute slot per class and unit.
template <class Attribute, int Unit>
class qvTextureUnitTag {
public:
    qvTextureUnitTag() = delete;

    static constexpr qvGraphicalElementType static_type =
        qvGraphicalElementType(Attribute::static_type + Unit);
    static constexpr const qvGraphicalElementTypeID& s_qv_type_id =
        qv_element_records.by_code[static_type];

    static const qvGraphicalElementTypeID& qv_dynamic_type() { return s_qv_type_id; }
    /// Such as "qvTexture3".
    static utString class_name() { return s_qv_type_id.class_name(); }
    /// Such as "qvTEXTURE3".
    static utString type_name() { return s_qv_type_id.type_name(); }
    /// The attribute's default on this unit; the caller owns it.
    static qvGraphicalAttribute* static_default_value() {
        return Attribute::static_base_default_value(Unit);
    }
    static qvGraphicalAttribute* default_value() { return static_default_value(); }
};

using qvTextureFlag1 = qvTextureUnitTag<qvTextureFlag, 1>;
using qvTextureFlag2 = qvTextureUnitTag<qvTextureFlag, 2>;
using qvTextureFlag3 = qvTextureUnitTag<qvTextureFlag, 3>;
using qvTextureFlag4 = qvTextureUnitTag<qvTextureFlag, 4>;
using qvTextureFlag5 = qvTextureUnitTag<qvTextureFlag, 5>;
using qvTextureFlag6 = qvTextureUnitTag<qvTextureFlag, 6>;
using qvTextureFlag7 = qvTextureUnitTag<qvTextureFlag, 7>;
using qvTextureFlag8 = qvTextureUnitTag<qvTextureFlag, 8>;
using qvTextureFlag9 = qvTextureUnitTag<qvTextureFlag, 9>;

using qvTextureCoordGen1 = qvTextureUnitTag<qvTextureCoordGen, 1>;
using qvTextureCoordGen2 = qvTextureUnitTag<qvTextureCoordGen, 2>;
using qvTextureCoordGen3 = qvTextureUnitTag<qvTextureCoordGen, 3>;
using qvTextureCoordGen4 = qvTextureUnitTag<qvTextureCoordGen, 4>;
using qvTextureCoordGen5 = qvTextureUnitTag<qvTextureCoordGen, 5>;
using qvTextureCoordGen6 = qvTextureUnitTag<qvTextureCoordGen, 6>;
using qvTextureCoordGen7 = qvTextureUnitTag<qvTextureCoordGen, 7>;
using qvTextureCoordGen8 = qvTextureUnitTag<qvTextureCoordGen, 8>;
using qvTextureCoordGen9 = qvTextureUnitTag<qvTextureCoordGen, 9>;

using qvTexture1 = qvTextureUnitTag<qvTexture, 1>;
using qvTexture2 = qvTextureUnitTag<qvTexture, 2>;
using qvTexture3 = qvTextureUnitTag<qvTexture, 3>;
using qvTexture4 = qvTextureUnitTag<qvTexture, 4>;
using qvTexture5 = qvTextureUnitTag<qvTexture, 5>;
using qvTexture6 = qvTextureUnitTag<qvTexture, 6>;
using qvTexture7 = qvTextureUnitTag<qvTexture, 7>;
using qvTexture8 = qvTextureUnitTag<qvTexture, 8>;
using qvTexture9 = qvTextureUnitTag<qvTexture, 9>;
