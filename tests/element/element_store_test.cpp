/*
 * Checks the store that maps type codes to list positions, kinds, names, groups and default
 * attributes. A record defined at namespace scope adds one application type before main starts, so
 * the expected counts include it. The fixture's tests read a store that exists while the library
 * is open; the lifetime test stands outside the fixture because it has to begin with the library
 * closed.
 */
#include <qvs/element/element_store.h>
#include <qvs/element/local_transform.h>
#include <qvs/system/system.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// An application's own attribute type, registered as the library's are, when the program loads.
constexpr auto application_type = qvGraphicalElementType{qvAPP_ELEMENT + 1};
// Counts the calls of the function below, which lets a test see whether the store asks for a
// default once or repeatedly.
int defaults_made = 0;

qvGraphicalAttribute* make_application_default() {
    ++defaults_made;
    return new qvLocalTransform(qvXFORM_POST_CONCATENATE);
}

const qvGraphicalElementTypeID application_record(qvMAKE_ATTRIBUTE_TYPE, "AppAttribute",
                                                  "APP_ATTRIBUTE", application_type,
                                                  make_application_default);

class ElementStore : public OpenLibrary {
protected:
    // Bound after the OpenLibrary base is constructed. With the library closed element_store()
    // returns null, and this dereference would be invalid.
    const qvElementStore& store = *qvS::element_store();
};

/// The kind of each code of the library, by the ranges of the code table.
qvGraphicalElementParentType kind_of(int code) {
    // The code qvMAX_ATTRIBUTE itself passes neither test and comes out as qvOTHER_ELEMENT.
    if (code < qvMAX_ATTRIBUTE)
        return qvATTRIBUTE;
    if (code > qvMAX_ATTRIBUTE && code < qvLABEL)
        return qvPRIMITIVE;
    return qvOTHER_ELEMENT;
}

TEST_F(ElementStore, HoldsEveryRecordButTheBaseOnce) {
    // Codes 0 to 112 give 113 records and the application type makes 114. By kind that is 81 + 1
    // attributes, 24 primitives (82 to 105) and 8 others (106 to 112 and qvMAX_ATTRIBUTE).
    ASSERT_EQ(store.max_elements(), 114);
    EXPECT_EQ(store.max_attributes(), 82);
    EXPECT_EQ(store.max_primitives(), 24);
    EXPECT_EQ(store.max_other_elements(), 8);
    EXPECT_EQ(qvS::max_attributes(), store.max_attributes());

    // A set drops duplicates, so 114 positions can match the expected set only if no code turns up
    // twice.
    std::set<int> codes;
    for (int i = 0; i < store.max_elements(); ++i) {
        const qvGraphicalElementType type = store.element_type(i);
        EXPECT_EQ(store.element_index(type), i);
        codes.insert(type);
    }
    std::set<int> expected{application_type};
    for (int code = 0; code <= qvAPP_ELEMENT; ++code)
        expected.insert(code);
    EXPECT_EQ(codes, expected);
}

TEST_F(ElementStore, PlacesEachCodeInTheListOfItsKind) {
    // These count the codes met so far of each kind. A position is thus the rank of a code within
    // its kind: 82 is primitive 0, 83 is primitive 1. Codes of another kind must answer -1.
    int attributes = 0, primitives = 0, others = 0;
    for (int code = 0; code <= qvAPP_ELEMENT; ++code) {
        SCOPED_TRACE(code);
        const auto type = qvGraphicalElementType{code};
        const qvGraphicalElementParentType kind = kind_of(code);
        // qvMAX_ATTRIBUTE is the exception: its record names qvATTRIBUTE as the parent, yet the
        // store lists it with the other elements.
        EXPECT_EQ(store.parent_type(type), code == qvMAX_ATTRIBUTE ? qvATTRIBUTE : kind);
        EXPECT_EQ(store.attribute(type), kind == qvATTRIBUTE);
        EXPECT_EQ(store.attribute_index(type), kind == qvATTRIBUTE ? attributes++ : -1);
        EXPECT_EQ(store.primitive_index(type), kind == qvPRIMITIVE ? primitives++ : -1);
        EXPECT_EQ(store.other_element_index(type), kind == qvOTHER_ELEMENT ? others++ : -1);
        if (kind == qvATTRIBUTE) {
            EXPECT_EQ(store.attribute_type(store.attribute_index(type)), type);
        }

        const auto& record = qv_element_records.by_code[code];
        EXPECT_EQ(store.class_name(type), record.class_name());
        EXPECT_EQ(store.type_name(type), record.type_name());
    }
    // Code 81 comes before the labels and so takes position 0, which moves qvLABEL to position 1.
    EXPECT_EQ(store.other_element_index(qvMAX_ATTRIBUTE), 0);
    EXPECT_EQ(store.type_name(qvSHADER_LANGUAGE_PROGRAM), "qvSHADER_LANGUAGE_PROGRAM");
    EXPECT_EQ(store.class_name(qvSHADER_LANGUAGE_PROGRAM), "qvSLP");
    EXPECT_EQ(store.type_name(qvTEXTURE_FLAG3), "qvTEXTURE_FLAG3");
}

TEST_F(ElementStore, MakesDefaultsAndKnowsTheirGroups) {
    for (int code = 0; code <= qvAPP_ELEMENT; ++code) {
        const auto type = qvGraphicalElementType{code};
        // The caller owns the new default and deletes it below. An attribute without a default
        // gives null, and its group is then not checked.
        const qvGraphicalAttribute* standard = store.newed_default_attribute(type);
        if (kind_of(code) != qvATTRIBUTE) {
            EXPECT_EQ(standard, nullptr) << code;
            EXPECT_EQ(store.attribute_isa(type), qvOTHER_ATTRIBUTE) << code;
        } else if (standard) {
            EXPECT_EQ(standard->type(), type);
            EXPECT_EQ(store.attribute_isa(type), standard->att_type()) << code;
            delete standard;
        }
    }
    EXPECT_EQ(store.attribute_isa(qvLOCAL_TRANSFORM), qvTRANSFORM_ATTRIBUTE);
    EXPECT_EQ(store.attribute_isa(qvLINE_WIDTH), qvLINE_ATTRIBUTE);
}

TEST_F(ElementStore, LearnsAGroupFromOneDefault) {
    // The library's attributes fill positions 0 to 80, so the application's type follows at 81.
    ASSERT_EQ(store.attribute_index(application_type), 81);
    EXPECT_EQ(store.parent_type(application_type), qvATTRIBUTE);
    EXPECT_EQ(store.class_name(application_type), "AppAttribute");
    // Reset so that defaults made before this point do not count. Three questions may then make
    // one default: the store reads the group from it and keeps the answer.
    defaults_made = 0;
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(store.attribute_isa(application_type), qvTRANSFORM_ATTRIBUTE);
    EXPECT_EQ(defaults_made, 1);
}

TEST_F(ElementStore, AnswersNothingForACodeWithoutARecord) {
    // Covers codes below the table and beyond its end, including very large ones, which must not
    // be used as an index unchecked.
    for (const int code : {-1, -1000, 200, 1 << 30}) {
        SCOPED_TRACE(code);
        const auto type = qvGraphicalElementType{code};
        EXPECT_EQ(store.element_index(type), -1);
        EXPECT_EQ(store.attribute_index(type), -1);
        EXPECT_EQ(store.primitive_index(type), -1);
        EXPECT_EQ(store.other_element_index(type), -1);
        EXPECT_EQ(store.attribute(type), 0);
        EXPECT_EQ(store.attribute_isa(type), qvOTHER_ATTRIBUTE);
        EXPECT_EQ(store.parent_type(type), qvOTHER_ELEMENT);
        EXPECT_EQ(store.class_name(type), "");
        EXPECT_EQ(store.type_name(type), "");
        EXPECT_EQ(store.newed_default_attribute(type), nullptr);
    }
    // The positions just before the first and just after the last give qvGRAPHICAL_ELEMENT, which
    // serves as the answer for no type.
    for (const int index : {-1, store.max_elements()})
        EXPECT_EQ(store.element_type(index), qvGRAPHICAL_ELEMENT);
    EXPECT_EQ(store.attribute_type(store.max_attributes()), qvGRAPHICAL_ELEMENT);
}

TEST(ElementStoreLifetime, LivesFromTheFirstOpenToTheLastClose) {
    EXPECT_EQ(qvS::element_store(), nullptr);
    EXPECT_EQ(qvS::max_attributes(), 0);
    qvSopen();
    const qvElementStore* store = qvS::element_store();
    ASSERT_NE(store, nullptr);
    {
        // A second holder of the open library. The qvSclose inside the block ends the first
        // opening, and the store stays until this object is destroyed at the closing brace.
        const qvS second;
        EXPECT_EQ(qvS::element_store(), store);
        qvSclose();
        EXPECT_EQ(qvS::element_store(), store);
    }
    EXPECT_EQ(qvS::element_store(), nullptr);
}

} // namespace
