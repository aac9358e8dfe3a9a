#pragma once

#include <qvs/element/graphical_element.h>

/// The base of an attribute that holds one value, which is compared exactly.
template <class Self, qvGraphicalElementType Type, qvGraphicalAttributeType Group, class Value>
class qvValueAttributeOf : public qvAttributeOf<Self, Type, Group> {
public:
    explicit qvValueAttributeOf(Value value) : the_value(value) {}

protected:
    Value the_value;

private:
    int are_equal(const qvGraphicalAttribute& other) const override {
        return the_value == this->peer(other).the_value;
    }
};
