#pragma once

#include <iosfwd>

class qvStructure;

/// Dumps a structure inside the dump of an element, at the level of the dump that is running and
/// with its count of elements going on.
void qv_print_called_structure(std::ostream& out, const qvStructure& structure);
