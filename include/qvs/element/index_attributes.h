#pragma once

#include <qvs/element/value_attribute.h>

/// The entry of the renderer's table that turns the colours that follow into pixel values. The
/// default is 0.
class qvColourApproximationIndex
    : public qvValueAttributeOf<qvColourApproximationIndex, qvCOLOUR_APPROXIMATION_INDEX,
                                qvOTHER_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int index() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The entry of the renderer's camera table through which the primitives that follow are seen. The
/// default is 0.
class qvCameraIndex
    : public qvValueAttributeOf<qvCameraIndex, qvCAMERA_INDEX, qvOTHER_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int index() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The number that a pick reports for the primitives that follow. The default is 0.
class qvPickID : public qvValueAttributeOf<qvPickID, qvPICK_ID, qvOTHER_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int get_pick_id() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
