#pragma once

#include <string_view>

/// The glyph name that the standard encoding of Type 1 fonts gives a code, empty for a code that
/// it leaves empty and for codes outside 0 to 255.
std::string_view qv_standard_encoding_name(int code);

/// The glyph name of an ANSI (Windows code page 1252) code, empty for a code without one. Code
/// 173 is "minus" and 176 "ring", which is how the glyph list has always named them.
std::string_view qv_ansi_name(int code);

/// The ANSI code of a glyph name, or -1 when no code has it.
int qv_ansi_code(std::string_view name);
