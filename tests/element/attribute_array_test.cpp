#include <qvs/base/handle.h>
#include <qvs/base/leak_checker.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/system/system.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <vector>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

/// The attribute types whose default the registry can make.
std::vector<qvGraphicalElementType> types_with_defaults() {
    std::vector<qvGraphicalElementType> types;
    for (int code = 0; code < qvMAX_ATTRIBUTE; ++code) {
        if (qv_element_records.by_code[code].default_attribute_func_ptr())
            types.push_back(qvGraphicalElementType{code});
    }
    return types;
}

qvCHandle<qvGraphicalAttribute> registry_default(qvGraphicalElementType type) {
    return qv_element_records.by_code[type].default_attribute_func_ptr()();
}

/// Stands in for a texture flag of unit 3, whose type has a slot of its own.
class UnitThreeFlag : public qvAttributeOf<UnitThreeFlag, qvTEXTURE_FLAG3, qvSHADING_ATTRIBUTE> {
public:
    static qvGraphicalAttribute* static_default_value() { return new UnitThreeFlag; }
    void print(std::ostream& out) const override { qvPrintFrame(out, "UnitThreeFlag"); }

private:
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
};

using AttributeArray = OpenLibrary;

TEST_F(AttributeArray, OfTheSystemHoldsEveryDefaultInBothItsSlots) {
    const qvAttributeArray& array = *qvS::attribute_array();
    EXPECT_EQ(array.reference_count(), 1);
    // Every built-in class but those of textures.
    EXPECT_GE(types_with_defaults().size(), 51U);
    for (const qvGraphicalElementType type : types_with_defaults()) {
        SCOPED_TRACE(printed(type));
        const qvGraphicalAttribute* attribute = array.query(type);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->type(), type);
        EXPECT_TRUE(attribute->equal(*registry_default(type)));
        EXPECT_EQ(attribute->reference_count(), 2);
    }
    EXPECT_EQ(array.query(qvMAX_ATTRIBUTE), nullptr);
    EXPECT_EQ(array.query(qvLINE), nullptr);
}

TEST_F(AttributeArray, AnswersTheDefaultsThatThePartsGive) {
    const qvAttributeArray& array = *qvS::attribute_array();
    EXPECT_TRUE(array.line_colour().equal(qvLineColour(1)));
    EXPECT_EQ(array.line_width().line_width(), 1.0);
    EXPECT_EQ(array.char_height().height(), 0.01);
    EXPECT_EQ(array.char_up_vector().upvector(), giVector2(0, 1));
    EXPECT_EQ(array.text_precision().max_bitmap_height(), 20);
    EXPECT_EQ(array.text_curve_approx().max_lines_per_char(), 250);
    EXPECT_EQ(array.achar_height().height(), 8.0);
    EXPECT_EQ(array.achar_height().units(), qvA_CHAR_HEIGHT_UNITS_MM);
    EXPECT_EQ(array.marker_scale().units(), qvA_CHAR_HEIGHT_UNITS_PIXELS);
    EXPECT_TRUE(array.surf_colour().equal(qvSurfColour(1.0, 1.0, 1.0)));
    EXPECT_EQ(array.reflection_attributes().specular_concentration(), 100.0);
    EXPECT_EQ(array.zbuffer_flag().on(), 1);
    EXPECT_EQ(array.interior_style().interior_type(), qvINTERIOR_HOLLOW);
    EXPECT_EQ(array.polygon_mode().honour_tri_cols(), 1);
    EXPECT_EQ(array.point_cloud_atts().enable_conventional_picking(), 1);
    EXPECT_EQ(array.slp().program_id(), -1);
    EXPECT_EQ(array.curve_approx().max_lines_per_curve(), 5000);
    EXPECT_TRUE(array.surf_draw_style().visible(qvSURF_CURVE_LOOP));
    EXPECT_EQ(array.surf_approx().u_value(), 50.0);
    EXPECT_EQ(array.colour_approximation_index().index(), 0);
    EXPECT_EQ(array.camera_index().index(), 0);
    EXPECT_TRUE(array.remove_from_name_set().equal(qvRemoveFromNameSet(0)));
    EXPECT_EQ(array.local_transform().xform_type(), qvXFORM_REPLACE);
    EXPECT_EQ(&array.local_transform(), array.query(qvLOCAL_TRANSFORM));
}

TEST_F(AttributeArray, WithoutDefaultsMakesEachOnceAndHoldsIt) {
    for (const int counted : {0, 1}) {
        SCOPED_TRACE(counted);
        const qvAttributeArray array(0, counted);
        for (const qvGraphicalElementType type : types_with_defaults()) {
            const qvGraphicalAttribute* attribute = array.query(type);
            ASSERT_NE(attribute, nullptr);
            EXPECT_TRUE(attribute->equal(*registry_default(type)));
            EXPECT_EQ(array.query(type), attribute);
            EXPECT_EQ(attribute->reference_count(), 1);
        }
        // A typed getter falls back on the object that the array answers.
        EXPECT_EQ(&array.line_style(), array.query(qvLINE_STYLE));
        EXPECT_EQ(&array.light_state(), array.query(qvLIGHT_STATE));
    }
}

TEST_F(AttributeArray, SettingMovesBothReferencesFromTheOldObjectToTheNew) {
    qvAttributeArray& array = *qvS::attribute_array();
    const qvCHandle<qvLineWidth> old = &array.line_width();
    const qvHandle<qvLineWidth> wider = new qvLineWidth(2.0);

    array.set(wider.get());
    EXPECT_EQ(old->reference_count(), 1);
    EXPECT_EQ(wider->reference_count(), 3);
    EXPECT_EQ(&array.line_width(), wider.get());
    EXPECT_EQ(array.query(qvLINE_WIDTH), wider.get());

    array.set(wider.get());
    array.line_width(wider.get());
    array.set(nullptr);
    EXPECT_EQ(wider->reference_count(), 3);
}

TEST_F(AttributeArray, GivesEachTextureUnitASlotOfItsOwn) {
    qvAttributeArray array(1, 1);
    const qvHandle<UnitThreeFlag> flag = new UnitThreeFlag;
    array.set(flag.get());
    EXPECT_EQ(array.query(qvTEXTURE_FLAG3), flag.get());
    for (const auto other :
         {qvTEXTURE_FLAG, qvTEXTURE_FLAG2, qvTEXTURE_FLAG4, qvTEXTURE_COORD_GEN3})
        EXPECT_NE(array.query(other), flag.get()) << printed(other);
    EXPECT_EQ(flag->reference_count(), 3);
}

TEST_F(AttributeArray, ACopySharesTheObjectsButNotTheSlots) {
    const qvAttributeArray& system = *qvS::attribute_array();
    qvAttributeArray copy(system, 1);
    for (const qvGraphicalElementType type : types_with_defaults()) {
        EXPECT_EQ(copy.query(type), system.query(type));
        EXPECT_EQ(system.query(type)->reference_count(), 4);
    }

    const qvGraphicalAttribute* const colour = system.query(qvLINE_COLOUR);
    copy.copy(copy, 0);
    EXPECT_EQ(copy.query(qvLINE_COLOUR), colour);
    EXPECT_EQ(colour->reference_count(), 4);

    copy.set(new qvLineColour(3));
    EXPECT_EQ(&system.line_colour(), colour);
    EXPECT_EQ(colour->reference_count(), 2);
    EXPECT_TRUE(copy.line_colour().equal(qvLineColour(3)));
}

TEST_F(AttributeArray, PrintsTheAttributeOfEveryTypeInCodeOrder) {
    const std::string dump = printed(qvAttributeArray(0, 0));
    EXPECT_THAT(dump, StartsWith("qvAttributearray{\nqvLineColour {\n"));
    EXPECT_THAT(dump, EndsWith("}\n}"));
    std::size_t at = 0;
    for (const qvGraphicalElementType type : types_with_defaults()) {
        const std::string header = printed(*registry_default(type)).substr(0, 20);
        at = dump.find(header, at);
        ASSERT_NE(at, std::string::npos) << header;
    }
}

TEST(AttributeArrayLifetime, IsBuiltByTheFirstSystemObjectAndReleasedByTheLast) {
    EXPECT_EQ(qvS::attribute_array(), nullptr);
    {
        const qvS first;
        qvAttributeArray* const array = qvS::attribute_array();
        ASSERT_NE(array, nullptr);
        {
            const qvS second;
            EXPECT_EQ(qvS::attribute_array(), array);
        }
        EXPECT_EQ(qvS::attribute_array(), array);
        EXPECT_GT(qvLineColour::ic_count(), 0);
    }
    EXPECT_EQ(qvS::attribute_array(), nullptr);
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 0);
}

TEST(AttributeLockMask, LocksAttributeTypesAndListsThem) {
    gsAttributeLockMask mask;
    EXPECT_EQ(mask.size(), qvMAX_ATTRIBUTE);
    EXPECT_TRUE(mask.all_unlocked());

    mask.lock(qvLINE_COLOUR);
    for (const auto other : {qvLINE, qvLABEL, qvMAX_ATTRIBUTE, qvGRAPHICAL_ELEMENT})
        mask.lock(other);
    EXPECT_TRUE(mask.locked(qvLINE_COLOUR));
    EXPECT_FALSE(mask.locked(qvLINE));
    EXPECT_FALSE(mask.all_unlocked());

    const std::string dump = printed(mask);
    EXPECT_THAT(dump, StartsWith("gsAttributeLockMask {\ngsMask {\n  the_size = 81\n"));
    EXPECT_THAT(dump, HasSubstr("the_mask[0] = 0x1\n"));
    EXPECT_THAT(dump, EndsWith("  }\n}\n  The following graphical attributes are locked {\n"
                               "    qvLINE_COLOUR\n  }\n}\n"));

    mask.unlock(qvLINE_COLOUR);
    EXPECT_TRUE(mask.all_unlocked());
}

TEST(AttributeLockMask, LocksAllAndCopiesItsBits) {
    gsAttributeLockMask mask;
    mask.lock_all();
    EXPECT_TRUE(mask.locked(qvLOCAL_TRANSFORM));
    EXPECT_FALSE(mask.locked(qvLINE));

    mask.unlock(qvPICK_ID);
    gsAttributeLockMask copy(utCOPY, mask);
    EXPECT_FALSE(copy.locked(qvPICK_ID));
    EXPECT_TRUE(copy.locked(qvLINE_WIDTH));

    mask.unlock_all();
    copy.become(utCOPY, mask);
    EXPECT_TRUE(copy.all_unlocked());
}

} // namespace
