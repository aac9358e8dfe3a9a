#pragma once

#include <qvs/element/control_elements.h>
#include <qvs/element/structure.h>

/// Puts a structure's cursor back where it was when the walk began.
class qvSavedCursor {
public:
    explicit qvSavedCursor(qvStructure& structure)
        : the_structure(structure), the_position(structure.position()) {}
    qvSavedCursor(const qvSavedCursor&) = delete;
    qvSavedCursor& operator=(const qvSavedCursor&) = delete;
    ~qvSavedCursor() { the_structure.position(the_position); }

private:
    qvStructure& the_structure;
    int the_position;
};

/// The structure that an element calls, or null when it is no structure call.
inline qvStructure* qv_called_structure(const qvGraphicalElement* element) {
    return element && element->type() == qvSTRUCTURE_CALL
               ? static_cast<const qvStructureCall*>(element)->structure()
               : nullptr;
}

/// A new call to `structure` with the property bits of `model`.
qvStructureCall* qv_call_like(const qvStructureCall& model, qvStructure* structure);
