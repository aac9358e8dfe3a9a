#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/graphical_element.h>

/// The dash pattern of the lines that follow. The default is solid.
class qvLineStyle : public qvAttributeOf<qvLineStyle, qvLINE_STYLE, qvLINE_ATTRIBUTE> {
public:
    explicit qvLineStyle(qvLineStyleType style) : the_style(style) {}
    static qvGraphicalAttribute* static_default_value();

    qvLineStyleType line_style_type() const { return the_style; }

    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvLineStyleType the_style;
};
