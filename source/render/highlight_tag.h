#pragma once

#include <qvs/element/control_elements.h>

#include <cstdint>

/// The application data that marks what a highlighter inserted into a structure: owner
/// `qvAPPLICATION_OWNER_QVS`, sub-owner 1, and a value of the highlighter's own.
inline qvApplicationData qv_highlight_tag(std::intptr_t datum) {
    return {qvAPPLICATION_OWNER_QVS, 1, datum};
}
