#pragma once

#include <string>
#include <string_view>

/// Text in a Windows code page as UTF-16. Code page 0, the system's, reads text that is valid
/// UTF-8 as UTF-8 and other text as code page 1252; 932, 936, 949 and 950 are the East Asian
/// double-byte pages, and text that is not valid in one of them is read as the system's.
std::u16string qv_code_page_to_utf16(std::string_view text, int code_page);

/// One UTF-16 unit in a code page: UTF-8 for the system's. A unit that the page lacks, or half
/// of a surrogate pair, gives "?".
std::string qv_utf16_to_code_page(char16_t unit, int code_page);
