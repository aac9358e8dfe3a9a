#pragma once

/// \file
/// Picking, highlighting and name-set filters.

#include <iosfwd>

/// Which of several hits a single pick returns.
enum qvPickOneMethod : int {
    qvPICK_FIRST,
    qvPICK_LAST,
    qvPICK_CLOSEST_Z,
    qvPICK_VISIBLE_ANY,
    qvPICK_VISIBLE_CLOSEST,
};
std::ostream& operator<<(std::ostream& out, qvPickOneMethod value);

/// Whether a pick of everything includes hidden primitives.
enum qvPickAllMethod : int { qvPICK_ALL, qvPICK_ALL_VISIBLE };
std::ostream& operator<<(std::ostream& out, qvPickAllMethod value);

/// The outcome of a pick.
enum qvPickStatus : int { qvOK_PICK, qvNO_PICK, qvABORTED_PICK, qvMAX_PICK_STATUS };
std::ostream& operator<<(std::ostream& out, qvPickStatus value);

/// Whether a pick hit more than it returned.
enum qvPickMoreStatus : int {
    qvMORE_HITS,
    qvNO_MORE_HITS,
    qvMAY_BE_MORE_HITS,
    qvMAX_PICK_MORE_STATUS,
};
std::ostream& operator<<(std::ostream& out, qvPickMoreStatus value);

/// The pass of a pick that a driver is in.
enum qvPickModeType : int { qvPICK_FIRST_TIME, qvPICK_SECOND_TIME, qvPICK_OFF };
std::ostream& operator<<(std::ostream& out, qvPickModeType value);

/// The classes of pick aperture.
enum qvPickApertureType : int { qvDC_PICK_APERTURE };
std::ostream& operator<<(std::ostream& out, qvPickApertureType value);

/// How far along a pick path its attributes are replayed.
enum qvAccumulateMode : int { qvACCUMULATE_TO_PRIMITIVE, qvACCUMULATE_TO_STRUCTURE };
std::ostream& operator<<(std::ostream& out, qvAccumulateMode value);

/// Whether a picked primitive or its whole structure is highlighted.
enum qvHighlightMode : int { qvHIGHLIGHT_PRIMITIVE, qvHIGHLIGHT_STRUCTURE };
std::ostream& operator<<(std::ostream& out, qvHighlightMode value);

/// What a pair of name sets decides.
enum qvFilterType : int { qvHIGHLIGHT_FILTER, qvINVISIBILITY_FILTER, qvPICK_FILTER };
std::ostream& operator<<(std::ostream& out, qvFilterType value);

/// The two name sets of a filter.
enum qvNameSetType : int { qvINCLUSION_SET, qvEXCLUSION_SET };
std::ostream& operator<<(std::ostream& out, qvNameSetType value);
