/*
 * Builds type records and registers each one as it is constructed. The four public forms differ by
 * a leading tag, which only selects the overload; they all delegate to the first constructor,
 * which stores the fields and appends the record's address to a fixed array. Registration order is
 * thus construction order.
 */
#include <qvs/element/element_type_id.h>

#include <qvs/platform/utility/report.h>

// Constant initialisation puts the count and the array in place before any constructor runs, so
// records defined at namespace scope in any source file can register during start-up.
constinit int qvGraphicalElementTypeID::s_ntypes = 0;
constinit const qvGraphicalElementTypeID* qvGraphicalElementTypeID::s_types[] = {};

qvGraphicalElementTypeID::qvGraphicalElementTypeID(const char* class_name, const char* type_name,
                                                   qvGraphicalElementType type,
                                                   qvGraphicalElementParentType parent_type,
                                                   DefaultFunction make_default)
    : the_class_name(class_name), the_type_name(type_name), the_type(type),
      the_parent_type(parent_type), the_default_function(make_default) {
    // The address is stored, so a record has to stay where it was built. When the array is full
    // the record is still constructed, but it is reported and left out of the registry.
    if (s_ntypes < std::ssize(s_types))
        s_types[s_ntypes++] = this;
    else
        ut_report_assertion("the registry of element types is full");
}

qvGraphicalElementTypeID::qvGraphicalElementTypeID(qvGraphicalAttributeTypeMaker,
                                                   const char* class_name, const char* type_name,
                                                   qvGraphicalElementType type,
                                                   DefaultFunction make_default)
    : qvGraphicalElementTypeID(class_name, type_name, type, qvATTRIBUTE, make_default) {}

qvGraphicalElementTypeID::qvGraphicalElementTypeID(qvGraphicalPrimitiveTypeMaker,
                                                   const char* class_name, const char* type_name,
                                                   qvGraphicalElementType type)
    : qvGraphicalElementTypeID(class_name, type_name, type, qvPRIMITIVE, nullptr) {}

// Files the record under qvOTHER_ELEMENT, exactly as the qvGraphicalOtherTypeMaker form does.
qvGraphicalElementTypeID::qvGraphicalElementTypeID(qvGraphicalElementTypeMaker,
                                                   const char* class_name, const char* type_name,
                                                   qvGraphicalElementType type)
    : qvGraphicalElementTypeID(class_name, type_name, type, qvOTHER_ELEMENT, nullptr) {}

qvGraphicalElementTypeID::qvGraphicalElementTypeID(qvGraphicalOtherTypeMaker,
                                                   const char* class_name, const char* type_name,
                                                   qvGraphicalElementType type)
    : qvGraphicalElementTypeID(class_name, type_name, type, qvOTHER_ELEMENT, nullptr) {}
