/*
 * Looks up an element of a structure by application data, by address or by type, reading through
 * the structure's own cursor. The searches leave that cursor moved, so a caller that needs the old
 * position must save it first. Both lookups by application data share one search and differ only
 * in the test they hand to it.
 */
#include <qvs/element/structure_utils.h>

#include <qvs/element/control_elements.h>
#include <qvs/element/structure.h>

namespace {

/// The application data that `matches` an element, or null.
template <class Matches>
const qvApplicationData* application_data(const qvGraphicalElement* element, Matches matches) {
    if (!element || element->type() != qvAPPLICATION_DATA)
        return nullptr;
    const auto& data = static_cast<const qvApplicationData&>(*element);
    return matches(data) ? &data : nullptr;
}

// Returns the index of the match, not of where the cursor ends: a match at 4 with offset 1 returns
// 4 and asks for the cursor to stand on 5.
template <class Matches>
int point_at(qvStructure& structure, Matches matches, int offset, qvRewind rewind, qvPeek peek) {
    // Where the previous search left its match, when it moved on by the same offset.
    if (peek == qvPEEK && rewind == qvREWIND && structure.position() >= offset) {
        // With the cursor on 5 and offset 1, element 4 is tried before a full search. A miss may
        // leave the cursor moved, which does no harm, as this path is taken only with a rewind.
        structure.position_relative(-offset);
        if (application_data(structure.read(), matches)) {
            const int found = structure.position();
            structure.position_relative(offset);
            return found;
        }
    }
    if (structure.nelements() < 1)
        return -1;
    // Without a rewind the element under the cursor is tested too, so repeating a search with
    // offset 0 finds the same match again.
    if (rewind != qvNO_REWIND || structure.position() < 0)
        structure.first();
    do {
        if (application_data(structure.read(), matches)) {
            const int found = structure.position();
            if (offset)
                structure.position_relative(offset);
            return found;
        }
    } while (structure.next());
    return -1;
}

} // namespace

int qv_point_at_application_data(qvStructure* structure, const qvApplicationData& data, int offset,
                                 qvRewind rewind, qvPeek peek, qvMatchData match) {
    const auto matches = [&](const qvApplicationData& other) {
        return other.owner() == data.owner() && other.sub_owner() == data.sub_owner() &&
               (match == qvNO_MATCH_DATA || other.int_data() == data.int_data());
    };
    return point_at(*structure, matches, offset, rewind, peek);
}

int qv_point_at_application_data(qvStructure* structure, int owner, int offset, qvRewind rewind,
                                 qvPeek peek) {
    const auto matches = [&](const qvApplicationData& other) { return other.owner() == owner; };
    return point_at(*structure, matches, offset, rewind, peek);
}

// Counts from 1, unlike the cursor: the element at position 0 gives 1, and one that is not found
// gives -1.
int gsStructureUtils::element_index(const qvGraphicalElement& element, qvStructure& structure) {
    // The walk holds no reference, so that a structure that nobody holds survives the question.
    for (int i = 0; i < structure.nelements(); ++i) {
        structure.position(i);
        if (structure.read() == &element)
            return i + 1;
    }
    return -1;
}

qvGraphicalElement* gsStructureUtils::find(qvStructure* structure, int n,
                                           qvGraphicalElementType type, int start) {
    structure->position(start);
    if (n < 1)
        return structure->read();
    for (int found = 0;;) {
        if (structure->search(type, qvFORWARD) == -1)
            return nullptr;
        if (++found == n)
            return structure->read();
        // Steps off the match so that it is not counted twice; a match on the last element ends
        // the search when more are wanted.
        if (!structure->next())
            return nullptr;
    }
}
