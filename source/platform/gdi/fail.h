#pragma once

/// Records why a call of the device-context layer failed, for `gd_last_error`.
void gd_fail(int code);
