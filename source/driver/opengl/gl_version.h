#pragma once

#include <string_view>

/// The major and minor numbers of a GL_VERSION text that starts "major.minor", the major at least
/// 1; false, leaving both alone, for a null text or any other.
bool parse_gl_version(const char* text, int& major, int& minor);

/// Whether GL_RESCALE_NORMAL is there: by extension, or in every version from 1.2 on.
bool has_rescale_normal(std::string_view extensions, int major, int minor);
