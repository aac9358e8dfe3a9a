/*
 * Looks up graphical element types and their names in two lists: the built-in qv_element_names,
 * and one that the program registers at run time. Both directions try the built-in list first, so
 * a registered entry can't override a built-in type or name.
 */
#include <qvs/base/element_names.h>

#include "base/enum_table.h"

namespace {

constexpr std::span<const qvElementNames> own_names = qv_element_names;
// Empty until names are registered, so the scans over it then find nothing.
constinit std::span<const qvElementNames> the_registered_names;

} // namespace

// Replaces the earlier list instead of adding to it. Only a view is kept, so the array must
// outlive every later lookup and every pointer that qv_find_element_names returned into it.
void qv_set_registered_element_names(std::span<const qvElementNames> names) {
    the_registered_names = names;
}

const qvElementNames* qv_find_element_names(qvGraphicalElementType type) {
    // Built-in entries are found by position, so each must stand at the index equal to its type's
    // value. Registered types can have any value and are searched for.
    if (type >= 0 && type < std::ssize(own_names))
        return &qv_element_names[type];
    for (const qvElementNames& names : the_registered_names) {
        if (names.type == type)
            return &names;
    }
    return nullptr;
}

int qv_element_to_int(const char* name) {
    const std::string_view wanted = qv_text_or_empty(name);
    // Entries may lack a name, and empty text would match the first of those.
    if (wanted.empty())
        return -1;
    for (const std::span<const qvElementNames> list : {own_names, the_registered_names}) {
        for (const qvElementNames& names : list) {
            if (wanted == qv_text_or_empty(names.class_name) ||
                wanted == qv_text_or_empty(names.type_name))
                return names.type;
        }
    }
    return -1;
}

utString qv_element_type_to_name(qvGraphicalElementType type) {
    const qvElementNames* names = qv_find_element_names(type);
    return names && !qv_text_or_empty(names->class_name).empty() ? names->class_name : "unknown";
}

int mca_strlen(const char* text) {
    return static_cast<int>(qv_text_or_empty(text).size());
}
