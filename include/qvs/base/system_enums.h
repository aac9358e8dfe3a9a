#pragma once

/// \file
/// Settings of the library as a whole.

#include <iosfwd>

/// The switches of `qvS::debug_flag`.
enum qvDebugFlagType : int {
    qvDB_FLAG_INSTANCE_COUNTING,
    qvDB_FLAG_TRACE_EVENTS,
    qvMAX_DEBUG_FLAG_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvDebugFlagType value);

/// The makes of workstation.
enum qvMachine : int { qvSGI, qvHP, qvIBM, qvSUN, qvUNKNOWN_MACHINE };
std::ostream& operator<<(std::ostream& out, qvMachine value);
