/*
 * Prints the picking enums, along with those for accumulation, highlighting, filters and name
 * sets, by the names of their constants. It works in one direction only: no parser is defined
 * here, and the tables are local to this source file.
 */
#include <qvs/base/pick_enums.h>

#include "base/enum_table.h"

QV_PRINT_NAMES(qvPickOneMethod, "qvPickOneMethod type unknown", qvPICK_FIRST, qvPICK_LAST,
               qvPICK_CLOSEST_Z, qvPICK_VISIBLE_ANY, qvPICK_VISIBLE_CLOSEST);

QV_PRINT_NAMES(qvPickAllMethod, "qvPickAllMethod type unknown", qvPICK_ALL, qvPICK_ALL_VISIBLE);

// qvMAX_PICK_STATUS is listed like the rest and prints its own name; only a value outside the list
// gives the fallback text.
QV_PRINT_NAMES(qvPickStatus, "qvPickStatus type unknown", qvOK_PICK, qvNO_PICK, qvABORTED_PICK,
               qvMAX_PICK_STATUS);

QV_PRINT_NAMES(qvPickMoreStatus, "qvPickMoreStatus type unknown", qvMORE_HITS, qvNO_MORE_HITS,
               qvMAY_BE_MORE_HITS, qvMAX_PICK_MORE_STATUS);

QV_PRINT_NAMES(qvPickModeType, "qvPickModeType type unknown", qvPICK_FIRST_TIME, qvPICK_SECOND_TIME,
               qvPICK_OFF);

// With a single constant listed, any other value prints as unknown.
QV_PRINT_NAMES(qvPickApertureType, "qvPickApertureType type unknown", qvDC_PICK_APERTURE);

QV_PRINT_NAMES(qvAccumulateMode, "qvAccumulateMode type unknown", qvACCUMULATE_TO_PRIMITIVE,
               qvACCUMULATE_TO_STRUCTURE);

QV_PRINT_NAMES(qvHighlightMode, "qvHighlightMode type unknown", qvHIGHLIGHT_PRIMITIVE,
               qvHIGHLIGHT_STRUCTURE);

QV_PRINT_NAMES(qvFilterType, "qvFilterType type unknown", qvHIGHLIGHT_FILTER, qvINVISIBILITY_FILTER,
               qvPICK_FILTER);

// A new constant has to be added to its list by hand; nothing here fails to build if it is
// forgotten, and it would print as unknown.
QV_PRINT_NAMES(qvNameSetType, "qvNameSetType type unknown", qvINCLUSION_SET, qvEXCLUSION_SET);
