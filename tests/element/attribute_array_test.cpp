/*
 * Checks the array that holds one current attribute per attribute type, and the mask that locks
 * attribute types. In an open library the system's array keeps a built-in attribute in two slots,
 * one behind its typed getter and setter and one behind query() and set(), so many tests read
 * reference counts to see that both slots move together. Types that the application registers have
 * just the generic slot, and an array made while the library is closed has just the typed ones.
 * The system's own array lives from the first qvS object to the last.
 */
#include <qvs/base/handle.h>
#include <qvs/base/leak_checker.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/element/element_store.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/system/system.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <vector>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

/// The attribute types whose default the registry can make: all that are built in.
std::vector<qvGraphicalElementType> types_with_defaults() {
    std::vector<qvGraphicalElementType> types;
    // Codes are visited in ascending order, which the test of the printed order relies on.
    for (int code = 0; code < qvMAX_ATTRIBUTE; ++code) {
        if (qv_element_records.by_code[code].default_attribute_func_ptr())
            types.push_back(qvGraphicalElementType{code});
    }
    return types;
}

/// The attribute type that these tests' program registers beyond the library's own.
qvGraphicalElementType application_type() {
    // The argument is an index and not a code: the type found here has an attribute in the array,
    // while the code qvMAX_ATTRIBUTE itself answers null. The element store is null while the
    // library is closed, so call this only while it is open.
    return qvS::element_store()->attribute_type(qvMAX_ATTRIBUTE);
}

// Walks the table of registered types from its start. The loop has no end test, so the type must
// be a registered one.
const qvGraphicalElementTypeID& record_of(qvGraphicalElementType type) {
    for (int i = 0;; ++i) {
        if (qvGraphicalElementTypeID::s_types[i]->type() == type)
            return *qvGraphicalElementTypeID::s_types[i];
    }
}

/// An attribute of the application's type, as an application would write one.
class ApplicationAttribute : public qvGraphicalAttribute {
public:
    const qvGraphicalElementTypeID& qv_dynamic_type() const override {
        return record_of(application_type());
    }
    qvGraphicalElementType type() const override { return application_type(); }
    qvGraphicalElement* copy() const override { return new ApplicationAttribute; }
    qvGraphicalAttribute* default_value() const override { return new ApplicationAttribute; }
    void print(std::ostream& out) const override { qvPrintFrame(out, "ApplicationAttribute"); }

private:
    // These attributes carry no data, so two of them are always equal.
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
};

qvCHandle<qvGraphicalAttribute> registry_default(qvGraphicalElementType type) {
    // The first call fetches the maker from the record and the second runs it. The handle holds
    // the new object, which is released at the end of the expression that uses it.
    return qv_element_records.by_code[type].default_attribute_func_ptr()();
}

using AttributeArray = OpenLibrary;

TEST_F(AttributeArray, OfTheSystemHoldsEveryDefaultInBothItsSlots) {
    const qvAttributeArray& array = *qvS::attribute_array();
    EXPECT_EQ(array.reference_count(), 1);
    // Each code below qvMAX_ATTRIBUTE must have a default, so the loops over this list leave no
    // built-in type out.
    EXPECT_EQ(types_with_defaults().size(), std::size_t{qvMAX_ATTRIBUTE});
    for (const qvGraphicalElementType type : types_with_defaults()) {
        SCOPED_TRACE(printed(type));
        const qvGraphicalAttribute* attribute = array.query(type);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->type(), type);
        EXPECT_TRUE(attribute->equal(*registry_default(type)));
        // One reference comes from the typed slot and one from the generic slot.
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
            // The count is 1 for either value of the second argument, against 2 in the system's
            // array.
            EXPECT_EQ(attribute->reference_count(), 1);
        }
        // A typed getter falls back on the object that the array answers.
        EXPECT_EQ(&array.line_style(), array.query(qvLINE_STYLE));
        EXPECT_EQ(&array.light_state(), array.query(qvLIGHT_STATE));
    }
}

TEST_F(AttributeArray, SettingMovesBothReferencesFromTheOldObjectToTheNew) {
    qvAttributeArray& array = *qvS::attribute_array();
    // This handle keeps the old object alive once the array lets go of it, so that its count can
    // still be read.
    const qvCHandle<qvLineWidth> old = &array.line_width();
    const qvHandle<qvLineWidth> wider = new qvLineWidth(2.0);

    array.set(wider.get());
    // From 3 to 1: both slots have let go and the handle is left. The new object goes the other
    // way, from 1 to 3.
    EXPECT_EQ(old->reference_count(), 1);
    EXPECT_EQ(wider->reference_count(), 3);
    EXPECT_EQ(&array.line_width(), wider.get());
    EXPECT_EQ(array.query(qvLINE_WIDTH), wider.get());

    // Setting the object that is already held, by either setter, or setting null must leave the
    // slots and counts alone.
    array.set(wider.get());
    array.line_width(wider.get());
    array.set(nullptr);
    EXPECT_EQ(wider->reference_count(), 3);
}

TEST_F(AttributeArray, AnswersTheDefaultOfEachTextureUnitThroughItsGetters) {
    const qvAttributeArray& array = *qvS::attribute_array();
    for (int unit = 0; unit < qvTexture::max_units; ++unit) {
        SCOPED_TRACE(unit);
        const qvTextureFlag& flag = array.texture_flag(unit);
        // The codes of the units follow one another, so unit 3 has the code qvTEXTURE_FLAG + 3,
        // which is qvTEXTURE_FLAG3.
        EXPECT_EQ(&flag, array.query(qvGraphicalElementType(qvTEXTURE_FLAG + unit)));
        EXPECT_EQ(flag.texture_unit(), unit);
        EXPECT_EQ(flag.value(), 0);

        const qvTexture& texture = array.texture(unit);
        EXPECT_EQ(&texture, array.query(qvGraphicalElementType(qvTEXTURE + unit)));
        EXPECT_EQ(texture.texture_unit(), unit);
        EXPECT_EQ(texture.image(), qvS::default_texture_image());
        EXPECT_EQ(texture.texture_image_format(), qvTEXTURE_IMAGE_RGB);
        EXPECT_EQ(texture.filter(), qvTEXTURE_FILTER_NEAREST);
        EXPECT_EQ(texture.wrap(), qvTEXTURE_REPEAT);
        EXPECT_EQ(texture.composition(), qvTEXTURE_COMPOSITION_DECAL);
        EXPECT_EQ(texture.combine_factor(), 0.5);

        const auto& plane =
            dynamic_cast<const qvTextureCoordGenPlane&>(array.texture_coord_gen(unit));
        EXPECT_EQ(&plane, array.query(qvGraphicalElementType(qvTEXTURE_COORD_GEN + unit)));
        EXPECT_EQ(plane.texture_unit(), unit);
        EXPECT_EQ(plane.width(), 10.0);
        EXPECT_EQ(plane.height(), 10.0);
        EXPECT_EQ(plane.get_texture_xform(), nullptr);
    }
}

TEST_F(AttributeArray, GivesEachTextureUnitASlotOfItsOwn) {
    qvAttributeArray array(1, 1);
    const qvHandle<qvTextureFlag> flag = new qvTextureFlag(1, 3);
    array.texture_flag(flag.get());
    EXPECT_EQ(&array.texture_flag(3), flag.get());
    EXPECT_EQ(array.query(qvTEXTURE_FLAG3), flag.get());
    // The units on either side of unit 3 and the first unit keep the default value 0, so the new
    // flag, whose value is 1, did not spill into them.
    for (const int unit : {0, 2, 4})
        EXPECT_EQ(array.texture_flag(unit).value(), 0) << unit;
    EXPECT_EQ(array.texture_coord_gen(3).type(), qvTEXTURE_COORD_GEN3);
    EXPECT_EQ(flag->reference_count(), 3);
}

/// Such an attribute claims the code of another type, or of none: a flag of unit 10 that of the
/// generator of unit 0, a texture of unit -1 that of the generator of unit 9.
TEST_F(AttributeArray, IgnoresATextureAttributeOfAUnitOutsideTheTen) {
    qvAttributeArray array(1, 1);
    // These pointers are kept to show later that the slots whose codes the strays claim still hold
    // the very same objects.
    const qvGraphicalAttribute* const generator = array.query(qvTEXTURE_COORD_GEN);
    const qvGraphicalAttribute* const last_generator = array.query(qvTEXTURE_COORD_GEN9);
    const qvHandle<qvTextureFlag> flag = new qvTextureFlag(1, 10);
    const qvHandle<qvTexture> texture =
        new qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_REPEAT,
                      qvTEXTURE_COMPOSITION_DECAL, -1, 0.5);
    const qvHandle<qvTextureFlag> far_flag = new qvTextureFlag(1, 1000);
    for (qvGraphicalAttribute* stray :
         std::initializer_list<qvGraphicalAttribute*>{flag.get(), texture.get(), far_flag.get()}) {
        array.set(stray);
        // The one reference is the handle's: the array took none.
        EXPECT_EQ(stray->reference_count(), 1) << printed(stray->type());
    }
    // The typed setter is another way in and must turn the unit away too.
    array.texture(texture.get());
    EXPECT_EQ(texture->reference_count(), 1);

    EXPECT_EQ(array.query(qvTEXTURE_COORD_GEN), generator);
    EXPECT_EQ(&array.texture_coord_gen(0), generator);
    EXPECT_EQ(array.query(qvTEXTURE_COORD_GEN9), last_generator);
    EXPECT_EQ(array.texture_flag(0).texture_unit(), 0);
}

TEST_F(AttributeArray, GivesAnApplicationsTypeAGenericSlot) {
    const qvGraphicalElementType type = application_type();
    ASSERT_GE(type, qvMAX_ATTRIBUTE) << "the program registers an attribute type of its own";
    qvAttributeArray& system = *qvS::attribute_array();
    const qvGraphicalAttribute* const standard = system.query(type);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(system.query(type), standard);
    // An application's type has no typed slot, so a single reference is held.
    EXPECT_EQ(standard->reference_count(), 1);

    const qvHandle<ApplicationAttribute> own = new ApplicationAttribute;
    // The new array shares the standard object at first, which brings its count to 2; setting
    // another object gives that reference back, so it ends at 1.
    qvAttributeArray array(system, 1);
    EXPECT_EQ(array.query(type), standard);
    array.set(own.get());
    EXPECT_EQ(array.query(type), own.get());
    EXPECT_EQ(own->reference_count(), 2);
    EXPECT_EQ(standard->reference_count(), 1);
    EXPECT_EQ(system.query(type), standard);
}

TEST_F(AttributeArray, ACopySharesTheObjectsButNotTheSlots) {
    const qvAttributeArray& system = *qvS::attribute_array();
    qvAttributeArray copy(system, 1);
    for (const qvGraphicalElementType type : types_with_defaults()) {
        EXPECT_EQ(copy.query(type), system.query(type));
        // Two arrays with two slots each make 4.
        EXPECT_EQ(system.query(type)->reference_count(), 4);
    }

    const qvGraphicalAttribute* const colour = system.query(qvLINE_COLOUR);
    // Copying an array onto itself must not touch slots or counts, even with 0 as the second
    // argument. The fall from 4 to 2 further down shows that the copy still gives back both of its
    // references.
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
        // The search starts at the last match and not past it, so types whose dumps begin with the
        // same 20 characters may match at one place. An attribute printed ahead of its turn would
        // be missed.
        at = dump.find(header, at);
        ASSERT_NE(at, std::string::npos) << header;
    }
}

/// Without an element store there are no generic slots, and the typed ones answer alone.
TEST(AttributeArrayLifetime, MadeWhileTheLibraryIsClosedStillAnswersEveryBuiltInType) {
    // No fixture opens the library here, and the test is meaningless if something else has left it
    // open.
    ASSERT_EQ(qvS::element_store(), nullptr);
    for (const int defaults : {0, 1}) {
        for (const int counted : {0, 1}) {
            SCOPED_TRACE(testing::Message() << defaults << counted);
            const qvAttributeArray array(defaults, counted);
            EXPECT_EQ(array.line_width().line_width(), 1.0);
            EXPECT_EQ(&array.line_width(), array.query(qvLINE_WIDTH));
            EXPECT_EQ(array.texture_flag(4).texture_unit(), 4);
            EXPECT_EQ(array.query(qvLINE), nullptr);
            // With no generic slot the object is held once, where the system's array holds it
            // twice.
            EXPECT_EQ(array.line_width().reference_count(), 1);
        }
    }
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 0);
}

TEST(AttributeArrayLifetime, IsBuiltByTheFirstSystemObjectAndReleasedByTheLast) {
    EXPECT_EQ(qvS::attribute_array(), nullptr);
    {
        const qvS first;
        qvAttributeArray* const array = qvS::attribute_array();
        ASSERT_NE(array, nullptr);
        {
            const qvS second;
            // A further qvS object finds the array already built, and its end must not release
            // what the first still needs.
            EXPECT_EQ(qvS::attribute_array(), array);
        }
        EXPECT_EQ(qvS::attribute_array(), array);
        EXPECT_GT(qvLineColour::ic_count(), 0);
    }
    EXPECT_EQ(qvS::attribute_array(), nullptr);
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 0);
}

using AttributeLockMask = OpenLibrary;

TEST_F(AttributeLockMask, LocksAttributeTypesAndListsThem) {
    gsAttributeLockMask mask;
    EXPECT_EQ(mask.size(), qvS::max_attributes());
    EXPECT_TRUE(mask.all_unlocked());

    mask.lock(qvLINE_COLOUR);
    // None of these codes is an attribute type, so locking them must set no bit; the list in the
    // dump below would show it.
    for (const auto other : {qvLINE, qvLABEL, qvMAX_ATTRIBUTE, qvGRAPHICAL_ELEMENT})
        mask.lock(other);
    EXPECT_TRUE(mask.locked(qvLINE_COLOUR));
    EXPECT_FALSE(mask.locked(qvLINE));
    EXPECT_FALSE(mask.all_unlocked());

    const std::string dump = printed(mask);
    const std::string size = std::to_string(qvS::max_attributes());
    EXPECT_THAT(dump, StartsWith("gsAttributeLockMask {\ngsMask {\n  the_size = " + size + "\n"));
    // 0x1 is the lowest bit of the first word: qvLINE_COLOUR has index 0.
    EXPECT_THAT(dump, HasSubstr("the_mask[0] = 0x1\n"));
    EXPECT_THAT(dump, EndsWith("  }\n}\n  The following graphical attributes are locked {\n"
                               "    qvLINE_COLOUR\n  }\n}\n"));

    mask.unlock(qvLINE_COLOUR);
    EXPECT_TRUE(mask.all_unlocked());
}

TEST_F(AttributeLockMask, LocksAllAndCopiesItsBits) {
    gsAttributeLockMask mask;
    mask.lock_all();
    EXPECT_TRUE(mask.locked(qvLOCAL_TRANSFORM));
    // The mask covers max_attributes() types, so it reaches past the built-in ones to the
    // application's.
    EXPECT_TRUE(mask.locked(application_type()));
    EXPECT_FALSE(mask.locked(qvLINE));

    mask.unlock(qvPICK_ID);
    gsAttributeLockMask copy(utCOPY, mask);
    EXPECT_FALSE(copy.locked(qvPICK_ID));
    EXPECT_TRUE(copy.locked(qvLINE_WIDTH));

    mask.unlock_all();
    // become() replaces the bits instead of adding to them: the source is empty now, so the locks
    // that the copy still has must go.
    copy.become(utCOPY, mask);
    EXPECT_TRUE(copy.all_unlocked());
}

} // namespace
