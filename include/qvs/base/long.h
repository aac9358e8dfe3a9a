#pragma once

#include <cstdint>

/// A pixel word, a depth value, a bit field or a label value: 32 bits on every platform, as the
/// stored formats and the depth ranges assume.
using qvLong = std::int32_t;
