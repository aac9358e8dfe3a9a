#pragma once

#include <qvs/base/element_names.h>
#include <qvs/platform/utility/string.h>

#include <iterator>

class qvGraphicalAttribute;

enum qvGraphicalAttributeTypeMaker : int { qvMAKE_ATTRIBUTE_TYPE };
enum qvGraphicalPrimitiveTypeMaker : int { qvMAKE_PRIMITIVE_TYPE };
enum qvGraphicalElementTypeMaker : int { qvMAKE_ELEMENT_TYPE };
enum qvGraphicalOtherTypeMaker : int { qvMAKE_OTHER_TYPE };

/// What the library knows of one element type. A record enters the registry when it is made, and
/// it and its texts must live as long as the process.
class qvGraphicalElementTypeID {
public:
    using DefaultFunction = qvGraphicalAttribute* (*)();

    qvGraphicalElementTypeID(qvGraphicalAttributeTypeMaker, const char* class_name,
                             const char* type_name, qvGraphicalElementType type,
                             DefaultFunction make_default);
    qvGraphicalElementTypeID(qvGraphicalPrimitiveTypeMaker, const char* class_name,
                             const char* type_name, qvGraphicalElementType type);
    qvGraphicalElementTypeID(qvGraphicalElementTypeMaker, const char* class_name,
                             const char* type_name, qvGraphicalElementType type);
    qvGraphicalElementTypeID(qvGraphicalOtherTypeMaker, const char* class_name,
                             const char* type_name, qvGraphicalElementType type);
    qvGraphicalElementTypeID(const qvGraphicalElementTypeID&) = delete;
    qvGraphicalElementTypeID& operator=(const qvGraphicalElementTypeID&) = delete;

    /// Such as "qvLineColour".
    utString class_name() const { return the_class_name; }
    /// Such as "qvLINE_COLOUR".
    utString type_name() const { return the_type_name; }
    qvGraphicalElementType type() const { return the_type; }
    qvGraphicalElementParentType parent_type() const { return the_parent_type; }
    /// Makes the type's default value; null unless the type is an attribute.
    DefaultFunction default_attribute_func_ptr() const { return the_default_function; }

    /// The registry: every record, in the order in which they were made.
    static int s_ntypes;
    static const qvGraphicalElementTypeID* s_types[1024];

private:
    qvGraphicalElementTypeID(const char* class_name, const char* type_name,
                             qvGraphicalElementType type, qvGraphicalElementParentType parent_type,
                             DefaultFunction make_default);

    const char* the_class_name;
    const char* the_type_name;
    qvGraphicalElementType the_type;
    qvGraphicalElementParentType the_parent_type;
    DefaultFunction the_default_function;
};

/// The records of the library's own element types.
struct qvElementRecords {
    qvGraphicalElementTypeID base;
    qvGraphicalElementTypeID by_code[std::size(qv_element_names)];
};
extern const qvElementRecords qv_element_records;
