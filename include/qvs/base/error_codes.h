#pragma once

/// The codes that the library reports through `qvSerr`.
enum qvErrorCode : int {
    qvERR_DESTROYED_WHILE_REFERENCED = 100,
    qvERR_REFERENCE_COUNT_NEGATIVE = 110,
};
