/*
 * Creates the default texture flag attribute, with flag 0 on the given unit (unit 0 by default),
 * and prints flag and unit.
 */
#include <qvs/texture/texture_flag.h>

qvGraphicalAttribute* qvTextureFlag::static_default_value() {
    return static_base_default_value(0);
}

qvGraphicalAttribute* qvTextureFlag::static_base_default_value(int unit) {
    return new qvTextureFlag(0, unit);
}

void qvTextureFlag::print(std::ostream& out) const {
    qvPrintFrame(out, "qvTextureFlag", *this)
        .field("the_flag: ", the_flag)
        .field("texture_unit: ", the_unit);
}
