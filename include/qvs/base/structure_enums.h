#pragma once

/// \file
/// Editing, searching, copying and filtering structures.

#include <iosfwd>

/// Where the structures of a store are kept. Only client stores can be made.
enum qvStructureType : int { qvCLIENT, qvSERVER };
std::ostream& operator<<(std::ostream& out, qvStructureType value);

/// Whether a new element replaces the one at the cursor or follows it.
enum qvEditMode : int { qvREPLACE, qvINSERT };
std::ostream& operator<<(std::ostream& out, qvEditMode value);

/// The place in a structure from which an offset counts.
enum qvBasePosition : int { qvBEGINNING, qvEND, qvCURRENT };
std::ostream& operator<<(std::ostream& out, qvBasePosition value);

/// The direction of a search.
enum qvDirection : int { qvFORWARD, qvBACKWARD };
std::ostream& operator<<(std::ostream& out, qvDirection value);

/// Whether a search starts at the first element or at the cursor.
enum qvRewind : int { qvREWIND, qvNO_REWIND };
std::ostream& operator<<(std::ostream& out, qvRewind value);

/// Whether a search first looks where the previous one would have found its match.
enum qvPeek : int { qvPEEK, qvNO_PEEK };
std::ostream& operator<<(std::ostream& out, qvPeek value);

/// Whether a search for application data compares the data as well as its owner.
enum qvMatchData : int { qvMATCH_DATA, qvNO_MATCH_DATA };
std::ostream& operator<<(std::ostream& out, qvMatchData value);

/// How much of a structure network a copy duplicates and how much it shares.
enum qvStructureCopy : int {
    qvSTRUCTURE_COPY_SHALLOW,
    qvSTRUCTURE_COPY_DEEP,
    qvSTRUCTURE_COPY_VERY_DEEP,
};
std::ostream& operator<<(std::ostream& out, qvStructureCopy value);

/// Whether an operation descends into called structures.
enum qvRecursive : int { qvRECURSIVE, qvNOT_RECURSIVE };
std::ostream& operator<<(std::ostream& out, qvRecursive value);

/// Whether a holder takes a reference on what it is given.
enum qvReferenceMode : int { qvREFERENCE, qvNO_REFERENCE };
std::ostream& operator<<(std::ostream& out, qvReferenceMode value);

/// Who put an application-data element into a structure.
enum qvApplicationOwner : int {
    qvAPPLICATION_OWNER_UNKNOWN,
    qvAPPLICATION_OWNER_QVS,
    qvAPPLICATION_OWNER_QVS_FTN,
    qvAPPLICATION_OWNER_VELL,
    qvAPPLICATION_OWNER_MAX,
};
std::ostream& operator<<(std::ostream& out, qvApplicationOwner value);

/// The part of an owner that an application-data element belongs to.
enum qvApplicationSubOwner : int {
    qvAPPLICATION_SUB_OWNER_UNKNOWN,
    qvAPPLICATION_SUB_OWNER_HIGHLIGHT_STRUCTURE,
};
std::ostream& operator<<(std::ostream& out, qvApplicationSubOwner value);

/// How a renderer's mask and a structure's visibility mask decide whether the structure is drawn.
/// It prints with a line end.
enum qvVisFilterOp : int {
    qvVIS_FILTER_NONE, ///< Always.
    qvVIS_FILTER_OR,   ///< When either mask has a bit set.
    qvVIS_FILTER_AND,  ///< When the masks share a bit.
    // 3 draws when both masks are 0 and 4 when they share no bit; neither has a name.
    qvVIS_FILTER_XOR = 5,  ///< When the masks differ.
    qvVIS_FILTER_CALLBACK, ///< When the application's function says so.
};
std::ostream& operator<<(std::ostream& out, qvVisFilterOp value);

/// One bit for each condition under which a structure is visible; the application gives them their
/// meaning.
using qvVisMask = unsigned int;

/// Writes a mask in binary, hexadecimal and decimal, and leaves the stream in decimal.
void print_qvVisMask(std::ostream& out, qvVisMask mask);
