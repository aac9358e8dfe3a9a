/*
 * Prints element types, whose names come from the element name lists, and the related category
 * enums, whose names come from tables made here. Types registered at run time therefore print as
 * well, with no change to this code.
 */
#include <qvs/base/element_type.h>

#include <qvs/base/element_names.h>

#include "base/enum_table.h"

std::ostream& operator<<(std::ostream& out, qvGraphicalElementType type) {
    const qvElementNames* names = qv_find_element_names(type);
    // Covers an unknown type as well as an entry whose type_name is null or empty; a null pointer
    // must not be streamed.
    if (!names || qv_text_or_empty(names->type_name).empty())
        return out << "ERROR : qvGraphicalElementType unknown";
    // qvSHADER_LANGUAGE_PROGRAM is the one type that prints its class_name; the rest print their
    // type_name.
    return out << (type == qvSHADER_LANGUAGE_PROGRAM ? names->class_name : names->type_name);
}

QV_PRINT_NAMES(qvGraphicalElementParentType, "ERROR : qvGraphicalElementParentType unknown",
               qvATTRIBUTE, qvPRIMITIVE, qvOTHER_ELEMENT);

QV_PRINT_NAMES(qvGraphicalAttributeType, "qvGraphicalAttributeType type unknown", qvLINE_ATTRIBUTE,
               qvTEXT_ATTRIBUTE, qvMARKER_ATTRIBUTE, qvSHADING_ATTRIBUTE, qvSURF_ATTRIBUTE,
               qvOTHER_ATTRIBUTE, qvNAME_SET_ATTRIBUTE, qvTRANSFORM_ATTRIBUTE,
               qvMAX_ATTRIBUTE_TYPE);

QV_PRINT_NAMES(qvGraphicalPrimitiveType, "qvGraphicalPrimitiveType type unknown", qvLINE_PRIMITIVE,
               qvPOLYLINE_PRIMITIVE, qvTEXT_PRIMITIVE, qvMARKER_PRIMITIVE, qvCURVE_PRIMITIVE,
               qvSURF_PRIMITIVE, qvTRIANGLE_PRIMITIVE, qvAPPLICATION_PRIMITIVE_TYPE,
               qvMAX_PRIMITIVE_TYPE);
