// The dump of a client structure, with the elements of the structures it calls numbered on from
// those before them.

#include <qvs/element/client_structure.h>

#include <qvs/base/print.h>
#include <qvs/system/system.h>

#include "element/structure_dump.h"
#include "element/structure_walk.h"

#include <ostream>

namespace {

/// The level of the latest dump, which a level of -1 asks for.
int the_previous_level = 0;
/// The number of elements dumped so far by the dump that is running.
int the_element_count = 0;

/// The level that is laid out as level 0 with a few words on each element, and that a structure
/// call passes on as it is.
constexpr int level_with_information = 10;

} // namespace

void qvClientStructure::print(std::ostream& out, int level, int recurse) const {
    the_element_count = 0;
    print_private(out, level, recurse);
}

void qv_print_called_structure(std::ostream& out, const qvStructure& structure) {
    if (const auto* client = dynamic_cast<const qvClientStructure*>(&structure))
        client->print_private(out, -1, 1);
    else
        structure.print(out, -1, 1);
}

void qvClientStructure::print_private(std::ostream& out, int level, int recurse) const {
    // A network that calls itself is dumped as deep as a renderer draws it.
    const qvWalkLevel<struct Dump> nested;
    if (!nested.entered())
        return;
    if (level == -1)
        level = the_previous_level;
    else
        the_previous_level = level;
    const bool with_information = level == level_with_information;
    if (with_information)
        level = 0;

    qvPrintFrame frame(out, "qvClientStructure", *this);
    if (the_zone.empty())
        frame.line("zone box is invalid");
    else
        frame.line("zone box is ", the_zone);
    if (level >= 3) {
        const giBox3 box = bounding_box();
        if (box.empty()) {
            frame.line("Structure bounding box is invalid");
        } else {
            frame.line("Structure bounding box is ", box);
            if (!the_zone.empty()) {
                const bool inside =
                    the_zone.contains(box.min, 1e-5) && the_zone.contains(box.max, 1e-5);
                frame.line(inside ? "Zone box contains structure bounding box"
                                  : "Warning: Zone box does not contain structure bounding box");
            }
        }
    }
    qvStructure::print(out, level, recurse);
    if (qvSprint_verbose())
        frame.line("  contains ", nelements(), " graphical elements ");
    else
        frame.line(nelements());
    print_elements(out, level, with_information, recurse);
}

void qvClientStructure::print_elements(std::ostream& out, int level, bool with_information,
                                       int recurse) const {
    utString information;
    // A loop of its own, since a null element is dumped too.
    for (int i = 0; i < nelements(); ++i) {
        const qvGraphicalElement* element = this->element(i);
        const int count = the_element_count++;
        if (!element) {
            out << "element " << i << " count " << count << " is null\n";
            continue;
        }
        const qvGraphicalElementType type = element->type();
        if (level == 0) {
            out << "element " << i << " count " << count << " is a " << element->isa()
                << " of type " << type;
            if (with_information) {
                qvS::get_element_info(*element, information);
                if (!information.empty())
                    out << " - " << information;
            }
            out << '\n';
            if (recurse && qv_called_structure(element))
                qv_print_called_structure(out, *qv_called_structure(element));
        } else if (level == 1 && element->isa(qvPRIMITIVE)) {
            out << "element " << i << ", count " << count << ", is a " << element->isa()
                << " of type " << type;
            if (type == qvAPPLICATION_PRIMITIVE || type == qvAPP_ELEMENT)
                out << " ( rtti name is " << element->ut_dynamic_type().name() << " )";
            out << '\n';
        } else {
            out << "element " << i << ", count " << count;
            if (level == 1 || qvSprint_verbose())
                out << ", contains";
            out << '\n';
            element->print(out);
        }
    }
}
