#pragma once

#include <qvs/base/handle.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>

#include "support/open_library.h"

#include <vector>

/// A primitive of any type that takes up a fixed box, in place of the library's own primitives.
template <qvGraphicalElementType Type>
class TestPrimitive : public qvPrimitiveOf<TestPrimitive<Type>, Type, qvLINE_PRIMITIVE> {
public:
    TestPrimitive() = default;
    TestPrimitive(const giPoint3& p, const giPoint3& q) : the_box(p, q) {}

    giBox3 bounding_box() const override { return the_box; }
    void print(std::ostream& out) const override { qvPrintFrame(out, "TestPrimitive"); }

private:
    giBox3 the_box;
};

using Segment = TestPrimitive<qvLINE>;

/// The elements of a structure, in order.
inline std::vector<const qvGraphicalElement*> elements_of(const qvClientStructure& structure) {
    std::vector<const qvGraphicalElement*> elements;
    for (qvClientStructureIterator it(structure, 0); ++it;)
        elements.push_back(it());
    return elements;
}

/// The types of the elements of a structure, in order.
inline std::vector<int> types_of(const qvClientStructure& structure) {
    std::vector<int> types;
    for (const qvGraphicalElement* element : elements_of(structure))
        types.push_back(element ? element->type() : qvGRAPHICAL_ELEMENT);
    return types;
}

/// A structure that the test holds, which starts empty.
inline qvHandle<qvClientStructure> new_structure() {
    return new qvClientStructure;
}
