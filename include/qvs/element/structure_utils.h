#pragma once

/// \file
/// Searches of structures for application data and for the n-th element of a type.

#include <qvs/base/element_type.h>
#include <qvs/base/structure_enums.h>

class qvApplicationData;
class qvGraphicalElement;
class qvStructure;

/// Moves the cursor to application data of the same owner and sub-owner as `data` and, unless
/// `match` is `qvNO_MATCH_DATA`, the same datum. Returns its index, or -1; the cursor then moves on
/// by `offset`, clamped. With `qvPEEK` and `qvREWIND` it first looks `offset` elements back from
/// the cursor, where the previous call of the same kind left its match.
int qv_point_at_application_data(qvStructure* structure, const qvApplicationData& data, int offset,
                                 qvRewind rewind, qvPeek peek, qvMatchData match);
/// The same for any application data of the owner.
int qv_point_at_application_data(qvStructure* structure, int owner, int offset, qvRewind rewind,
                                 qvPeek peek);

struct gsStructureUtils {
    /// The number of the element in the structure, counting from 1, or -1 when it is not there.
    /// The cursor is left on the element, or else on the last one.
    static int element_index(const qvGraphicalElement& element, qvStructure& structure);
    /// The `n`-th element of the type from index `start` on, with the cursor left on it, or null
    /// when there are fewer. For `n` below 1, the element at `start`.
    static qvGraphicalElement* find(qvStructure* structure, int n, qvGraphicalElementType type,
                                    int start = 0);
};
