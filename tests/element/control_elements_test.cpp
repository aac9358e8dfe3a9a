/*
 * Checks labels, structure calls, locks, application data, unique values and application elements,
 * mostly by comparing their dumps with exact text. A dump nests: the derived class opens its
 * frame, the base class prints inside it, and the innermost part gives the reference count, which
 * base_part spells out for the normal form and terse_base_part for the terse one. An object on the
 * stack that no handle holds prints a count of 0. The print callback is shared state, so the test
 * that sets it has to clear it again.
 */
#include <qvs/element/control_elements.h>

#include "element/structure_fixtures.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using ControlElements = OpenLibrary;

/// The dump of the counted part of an object.
std::string base_part(int count = 0) {
    return "qvBase {\n  reference count is " + std::to_string(count) + "\n}\n";
}
const std::string terse_base_part = "qvBase {\n0\n}\n";

TEST_F(ControlElements, LabelsCopyTheirValueAndName) {
    const qvStringLabel named(-3, "start");
    const qvHandle<qvGraphicalElement> copy = named.copy();
    const auto& copied = dynamic_cast<const qvStringLabel&>(*copy);
    EXPECT_EQ(copied.value(), -3);
    EXPECT_EQ(copied.name(), "start");
    EXPECT_EQ(copied.type(), qvLABEL);
    EXPECT_EQ(copied.class_name(), "qvLabel");
    EXPECT_EQ(copied.type_name(), "qvLABEL");
    // Both the original and its copy are string labels, yet they count as live qvLabel objects,
    // which gives 2.
    EXPECT_EQ(qvLabel::ic_count(), 2);

    EXPECT_EQ(printed(named),
              "qvStringLabel {\n  name start\nqvLabel {\n" + base_part() + "  value is -3\n}\n}\n");
    EXPECT_EQ(printed_tersely(qvLabel(8)), "qvLabel {\n" + terse_base_part + "8\n}\n");
    EXPECT_EQ(named.isa(qvOTHER_ELEMENT), 1);
    EXPECT_EQ(named.isa(qvPRIMITIVE), 0);
}

TEST_F(ControlElements, AStructureCallHoldsItsStructureAndPropertyBits) {
    const auto structure = new_structure();
    structure->add(new qvLabel(5));
    {
        // The call takes a reference of its own, so the count goes from 1, held by the handle, to
        // 2.
        qvStructureCall call(structure.get());
        EXPECT_EQ(call.structure(), structure.get());
        EXPECT_EQ(structure->reference_count(), 2);
        call.set_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN, 1);
        // A non-zero value is kept as a plain flag: 7 goes in here and get_property gives 1 back
        // further down.
        call.set_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST, 7);
        EXPECT_THAT(outer_lines(printed(call)),
                    ElementsAre("qvStructureCall {", "qvBase {", "  structure is @ = ",
                                "qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN property set",
                                "qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST property set",
                                "qvClientStructure {", "}"));
        EXPECT_THAT(outer_lines(printed_tersely(call)),
                    ElementsAre("qvStructureCall {", "qvBase {",
                                "qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN property set",
                                "qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST property set",
                                "qvClientStructure {", "}"));
        EXPECT_THAT(printed(call), HasSubstr("is a qvOTHER_ELEMENT of type qvLABEL\n}\n}\n"));

        call.set_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN, 0);
        EXPECT_EQ(call.get_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN), 0);
        EXPECT_EQ(call.get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);
        // The numbers 32 and -1 name no property. Reading one gives 0, and setting one must leave
        // the stored flags alone, which the checks on the copy below confirm.
        EXPECT_EQ(call.get_property(qvStructureCallProperty{32}), 0);
        call.set_property(qvStructureCallProperty{-1}, 1);

        const qvHandle<qvGraphicalElement> copy = call.copy();
        const auto& copied = dynamic_cast<const qvStructureCall&>(*copy);
        EXPECT_EQ(copied.structure(), structure.get());
        EXPECT_EQ(copied.get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);
        EXPECT_EQ(copied.get_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN), 0);
        // The handle, the call and the copy hold one reference each, 1 + 1 + 1 = 3, because the
        // copy shares the structure. Both elements release theirs at the closing brace.
        EXPECT_EQ(structure->reference_count(), 3);
    }
    EXPECT_EQ(structure->reference_count(), 1);
    EXPECT_EQ(qvStructureCall(nullptr).structure(), nullptr);
}

TEST_F(ControlElements, LocksNameTheirType) {
    EXPECT_EQ(printed(qvLockAttribute(qvLINE_WIDTH)),
              "qvLockAttribute {\n" + base_part() + "  qvLINE_WIDTH\n}\n");
    // A lock on the shader program prints qvSLP, the class name of that type, while the line width
    // above prints its type name.
    EXPECT_EQ(printed(qvUnlockAttribute(qvSHADER_LANGUAGE_PROGRAM)),
              "qvUnlockAttribute {\n" + base_part() + "  qvSLP\n}\n");
    EXPECT_EQ(qvLockAttribute(qvTEXT_COLOUR).locked_type(), qvTEXT_COLOUR);
    EXPECT_EQ(qvUnlockAttribute(qvTEXT_COLOUR).unlocked_type(), qvTEXT_COLOUR);
    EXPECT_EQ(printed(qvNewPlot()), "qvNewPlot {\n" + base_part() + "}\n");
}

// The array has six bytes with its terminator. The tests pass a size of 5, so the terminator is
// not part of the data.
char bytes[] = "hello";

TEST_F(ControlElements, ApplicationDataOwnsACopyOfItsBytes) {
    qvApplicationData data(qvAPPLICATION_OWNER_VELL, 3, bytes, 5);
    EXPECT_NE(data.data(), bytes);
    EXPECT_EQ(std::memcmp(data.data(), bytes, 5), 0);

    qvApplicationData copy(data);
    EXPECT_NE(copy.data(), data.data());
    EXPECT_EQ(std::memcmp(copy.data(), bytes, 5), 0);
    EXPECT_EQ(copy.owner(), qvAPPLICATION_OWNER_VELL);
    EXPECT_EQ(copy.sub_owner(), 3);
    EXPECT_EQ(printed_tersely(copy), "qvApplicationData {\n" + terse_base_part +
                                         "qvAPPLICATION_OWNER_VELL\n3\n5\nhello}\n");

    // Storing an integer replaces the bytes. data() then returns the number 7 as an address, which
    // must not be dereferenced.
    copy.int_data(7);
    EXPECT_EQ(copy.int_data(), 7);
    EXPECT_EQ(copy.data(), reinterpret_cast<void*>(7));
    EXPECT_EQ(printed(copy), "qvApplicationData {\n" + base_part() +
                                 "  owner is qvAPPLICATION_OWNER_VELL\n"
                                 "  sub_owner is 3\n  integer data is 7\n}\n");
}

TEST_F(ControlElements, ApplicationDataCanTakeItsOwnBytesAgain) {
    qvApplicationData data(qvAPPLICATION_OWNER_QVS, 0, bytes, 5);
    // The source lies inside the buffer that is being replaced, so its bytes have to be copied out
    // before that buffer is released.
    data.data(data.data(), 3);
    EXPECT_EQ(std::memcmp(data.data(), "hel", 3), 0);
    EXPECT_THAT(printed(data), HasSubstr("  size is 3\n"));

    // Covers two forms of no data: a null pointer with size 4, then a real pointer with size 0.
    // Both leave the integer 0.
    for (void* const nothing : {static_cast<void*>(nullptr), static_cast<void*>(bytes)}) {
        data.data(nothing, nothing ? 0 : 4);
        EXPECT_EQ(data.int_data(), 0);
        EXPECT_THAT(printed(data), HasSubstr("  integer data is 0\n"));
    }
}

// The callback captures nothing, so it passes the address it was given to the test through this
// variable.
const qvApplicationData* printed_data = nullptr;

TEST_F(ControlElements, ApplicationDataPrintsThroughTheApplicationsCallback) {
    qvS::set_application_data_print_callback([](std::ostream& out, const qvApplicationData& data) {
        printed_data = &data;
        out << "mine\n";
    });
    const qvApplicationData data(qvAPPLICATION_OWNER_QVS, 1, 12);
    EXPECT_THAT(printed(data), HasSubstr("  integer data is 12\nmine\n}\n"));
    EXPECT_EQ(printed_data, &data);
    // A callback left in place could add its line to later dumps and break their exact
    // comparisons.
    qvS::set_application_data_print_callback(nullptr);
}

TEST_F(ControlElements, UniqueValuesCountUpFromZero) {
    // The test needs a fresh counter: a value drawn earlier would make the first one here greater
    // than 0.
    const int first = qvunique_value();
    EXPECT_EQ(first, 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(qvunique_value(), first + i);
}

// Overrides neither copying nor printing, so it shows what a subclass inherits: copy gives back
// the same object, and the dump has the base class's frame with Marker as the RTTI type.
class Marker : public qvAppElement {
public:
    UT_DECLARE_TYPE(Marker, qvAppElement);
};

TEST_F(ControlElements, ApplicationElementsAreSharedByCopies) {
    const qvHandle<qvAppElement> element = new Marker;
    EXPECT_EQ(element->copy(), element.get());
    EXPECT_EQ(Marker::ut_dynamic_cast(element.get()), element.get());
    EXPECT_EQ(element->ut_is_kind_of(qvAppElement::ut_static_type()), 1);
    EXPECT_EQ(element->ut_is_kind_of(qvGraphicalElement::ut_static_type()), 1);
    EXPECT_EQ(printed(*element), "qvAppElement {\n" + base_part(1) + "RTTI Type: Marker\n}\n");
    EXPECT_EQ(element->type_name(), "qvAPP_ELEMENT");

    const qvClearZbufferAppElement clear;
    const qvHandle<qvGraphicalElement> copy = clear.copy();
    EXPECT_NE(copy.get(), &clear);
    EXPECT_EQ(typeid(*copy), typeid(qvClearZbufferAppElement));
    EXPECT_EQ(printed(clear), "qvClearZbufferAppElement {\nqvAppElement {\n" + base_part() +
                                  "RTTI Type: qvAppElement\n}\n}\n");
    // Marker, clear and the copy of clear are alive. Copying the Marker added no object.
    EXPECT_EQ(qvAppElement::ic_count(), 3);
}

} // namespace
