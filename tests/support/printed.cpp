/*
 * Copies a dump's outermost frame line by line, following the depth of braces and masking
 * addresses.
 */
#include "support/printed.h"

#include <regex>

std::vector<std::string> outer_lines(const std::string& dump) {
    static const std::regex address("0x[0-9a-f]+");
    std::vector<std::string> lines;
    std::istringstream in(dump);
    int depth = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t last = line.find_last_not_of(' ');
        const bool opens = last != std::string::npos && line[last] == '{', closes = line == "}";
        // Tested before the depth moves, so the outer frame's closing brace, still at depth 1, is
        // kept.
        if (depth == 1 || (depth == 0 && opens))
            lines.push_back(std::regex_replace(line, address, "@"));
        depth += opens ? 1 : closes ? -1 : 0;
    }
    return lines;
}
