#pragma once

#include <qvs/element/graphical_element.h>

/// Switches texturing on or off for one of the ten texture units. Its type is
/// `qvTEXTURE_FLAG` plus the unit. By default every unit is off.
class qvTextureFlag : public qvAttributeOf<qvTextureFlag, qvTEXTURE_FLAG, qvSHADING_ATTRIBUTE> {
public:
    /// Any non-zero `flag` is on.
    qvTextureFlag(int flag, int unit) : the_flag(flag), the_unit(unit) {}

    /// The default of unit 0.
    static qvGraphicalAttribute* static_default_value();
    /// A flag that is off, on the unit.
    static qvGraphicalAttribute* static_base_default_value(int unit);

    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(qvTEXTURE_FLAG + the_unit);
    }
    qvGraphicalAttribute* default_value() const override {
        return static_base_default_value(the_unit);
    }

    int value() const { return the_flag; }
    int texture_unit() const { return the_unit; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    /// Compares the value as stored, so that 1 and 2 differ.
    int are_equal(const qvGraphicalAttribute& other) const override {
        return the_flag == peer(other).the_flag && the_unit == peer(other).the_unit;
    }

    int the_flag;
    int the_unit;
};
