/*
 * Gives printed names to the enumerations for structures and their editing, with a text for values
 * that have none, and prints filter masks. A new enumerator has to be added to its list to be
 * printed by name.
 */
#include <qvs/base/structure_enums.h>

#include <qvs/base/print.h>

#include "base/enum_table.h"

#include <bitset>

QV_PRINT_NAMES(qvStructureType, "qvStructureType type unknown", qvCLIENT, qvSERVER);

QV_PRINT_NAMES(qvEditMode, "qvEditMode type unknown", qvREPLACE, qvINSERT);

QV_PRINT_NAMES(qvBasePosition, "qvBasePosition type unknown", qvBEGINNING, qvEND, qvCURRENT);

QV_PRINT_NAMES(qvDirection, "qvDirection type unknown", qvFORWARD, qvBACKWARD);

QV_PRINT_NAMES(qvRewind, "unknown qvRewind type", qvREWIND, qvNO_REWIND);

QV_PRINT_NAMES(qvPeek, "unknown qvPeek type", qvPEEK, qvNO_PEEK);

QV_PRINT_NAMES(qvMatchData, "unknown qvMatchData type", qvMATCH_DATA, qvNO_MATCH_DATA);

QV_PRINT_NAMES(qvStructureCopy, "qvStructureCopy type unknown", qvSTRUCTURE_COPY_SHALLOW,
               qvSTRUCTURE_COPY_DEEP, qvSTRUCTURE_COPY_VERY_DEEP);

QV_PRINT_NAMES(qvRecursive, "Unknown qvRecursive", qvRECURSIVE, qvNOT_RECURSIVE);

QV_PRINT_NAMES(qvReferenceMode, "Unknown qvReferenceMode", qvREFERENCE, qvNO_REFERENCE);

QV_PRINT_NAMES(qvApplicationOwner, "unknown qvApplicationOwner type", qvAPPLICATION_OWNER_UNKNOWN,
               qvAPPLICATION_OWNER_QVS, qvAPPLICATION_OWNER_QVS_FTN, qvAPPLICATION_OWNER_VELL,
               qvAPPLICATION_OWNER_MAX);

QV_PRINT_NAMES(qvApplicationSubOwner, "unknown qvApplicationSubOwner type",
               qvAPPLICATION_SUB_OWNER_UNKNOWN, qvAPPLICATION_SUB_OWNER_HIGHLIGHT_STRUCTURE);

QV_PRINT_NAME_LINES(qvVisFilterOp, "Unknown qvVisFilterOp", qvVIS_FILTER_NONE, qvVIS_FILTER_OR,
                    qvVIS_FILTER_AND, qvVIS_FILTER_XOR, qvVIS_FILTER_CALLBACK);

// Shows the low 32 bits in binary, then the mask in hexadecimal and in decimal; 5 ends in "101 0x5
// 5".
void print_qvVisMask(std::ostream& out, qvVisMask mask) {
    // Decimal is chosen before the frame takes the stream and again after the hexadecimal field,
    // so the last number does not depend on the caller's settings.
    out << std::dec;
    qvPrintFrame(out, "qvVisMask")
        .line("  ", std::bitset<32>(mask), " 0x", std::hex, mask, ' ', std::dec, mask);
}
