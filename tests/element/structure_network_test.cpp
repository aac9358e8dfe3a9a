/*
 * Checks what a client structure does with the structures it calls: searching, comparing, copying,
 * measuring and printing a whole network. A structure call is an element that refers to another
 * structure, so a walk goes down at each call and comes back to the element after it. The tests
 * build small networks by hand, then check the result, the cursors and the reference counts of
 * every structure they care about. Copies are told apart by identity, since a shared element has
 * the same address and a duplicated one a new address. The last test lets a structure call itself
 * and checks that the walks still end.
 */
#include <qvs/base/leak_checker.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/structure_store.h>
#include <qvs/render/renderer.h>

#include "element/structure_fixtures.h"
#include "element/structure_walk.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using StructureNetwork = OpenLibrary;

/// A call to the structure, with these property bits set.
qvStructureCall* call(qvStructure* structure, std::initializer_list<int> properties = {}) {
    // Nothing holds the new call yet; the structure that it is added to takes it over.
    auto* call = new qvStructureCall(structure);
    for (const int property : properties)
        call->set_property(qvStructureCallProperty{property}, 1);
    return call;
}

const qvStructureCall& call_at(const qvStructure& structure, int index) {
    // The cast to a reference throws if the element is no call, so a wrong index fails the test
    // here instead of giving wrong results later. The structure must be a client structure,
    // because the inner cast is not checked.
    return dynamic_cast<const qvStructureCall&>(
        *static_cast<const qvClientStructure&>(structure).element(index));
}

qvClientStructure& called_by(const qvStructure& structure, int index) {
    return dynamic_cast<qvClientStructure&>(*call_at(structure, index).structure());
}

TEST_F(StructureNetwork, FindLooksIntoCalledStructuresAndLeavesTheirCursors) {
    const auto root = new_structure(), child = new_structure(), grandchild = new_structure();
    grandchild->add(new qvNewPlot);
    grandchild->add(new Segment);
    grandchild->add(new qvLabel(1));
    // The cursors of the called structures are put where a search would not leave them by itself,
    // so that the checks below notice if they are moved.
    grandchild->position(0);
    child->add(new qvLabel(2));
    child->add(call(grandchild.get()));
    root->add(new qvLabel(3));
    root->add(call(child.get()));
    root->add(new Segment);
    child->first();

    root->first();
    // The search goes through the call at index 1 into the child and on into the grandchild. The
    // cursor of the root stays on the call that led to the match.
    EXPECT_EQ(root->find(qvLINE, qvFORWARD, 1), grandchild->element(1));
    EXPECT_EQ(root->position(), 1);
    EXPECT_EQ(child->position(), 0);
    EXPECT_EQ(grandchild->position(), 0);

    root->first();
    // With 0 the called structures are passed over, so the match is the segment of the root
    // itself.
    EXPECT_EQ(root->find(qvLINE, qvFORWARD, 0), root->element(2));
    // A call can be the match itself. The search starts at index 2, where the one before ended.
    EXPECT_EQ(root->find(qvSTRUCTURE_CALL, qvBACKWARD, 1), root->element(1));
    root->last();
    // Going backward, a called structure is searched from its last element, whatever its cursor
    // says. The label at the end of the grandchild therefore comes before the one in the child.
    EXPECT_EQ(root->find(qvLABEL, qvBACKWARD, 1), grandchild->element(2));
    EXPECT_EQ(root->find(qvTEXT, qvFORWARD, 1), nullptr);
    EXPECT_EQ(new_structure()->find(qvLABEL, qvFORWARD, 1), nullptr);
}

TEST_F(StructureNetwork, EqualTypesComparesElementByElement) {
    const auto build = [](std::function<void(qvClientStructure&)> fill) {
        auto structure = new_structure();
        fill(*structure);
        return structure;
    };
    // This structure and the next have the same length and begin with a line colour. They differ
    // in the type of the second element.
    const auto colour_and_line = build([](qvClientStructure& s) {
        s.add(new qvLineColour(gsColour(1)));
        s.add(new Segment);
    });
    const auto colour_and_polyline = build([](qvClientStructure& s) {
        s.add(new qvLineColour(gsColour(0.5)));
        s.add(new TestPrimitive<qvPOLYLINE>);
    });
    EXPECT_EQ(colour_and_line->equal_types(colour_and_polyline.get()), 0);
    EXPECT_EQ(new_structure()->equal_types(new_structure().get()), 1);
    EXPECT_EQ(colour_and_line->equal_types(new_structure().get()), 0);

    const auto calls_line =
        build([&](qvClientStructure& s) { s.add(call(colour_and_line.get())); });
    const auto calls_polyline =
        build([&](qvClientStructure& s) { s.add(call(colour_and_polyline.get())); });
    // Cursors at different places must not influence the comparison, which looks at the structures
    // from their first elements and leaves the cursors as they were.
    calls_line->first();
    colour_and_line->last();
    // With 1 the called structures are compared too, and their second elements differ. With 0 two
    // calls are equal whatever they call.
    EXPECT_EQ(calls_line->equal_types(calls_polyline.get(), 1), 0);
    EXPECT_EQ(calls_line->equal_types(calls_polyline.get(), 0), 1);
    EXPECT_EQ(calls_line->equal_types(calls_line.get()), 1);
    EXPECT_EQ(colour_and_line->position(), 1);
}

/// A network of a root that holds a label and calls a child, which holds a segment, with user data
/// and a visibility mask.
class Copies : public StructureNetwork {
protected:
    Copies() {
        child->add(new Segment(giPoint3(0, 0, 0), giPoint3(1, 1, 1)));
        root->add(new qvLabel(4));
        // The property is set to see whether each kind of copy carries it over to the new call.
        root->add(call(child.get(), {qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST}));
        root->add(application_element.get());
        root->add(new qvClearZbufferAppElement);
        // Set to a place in the middle, so that a copy that moved the cursor of its source would
        // be noticed.
        root->position(1);
        root->user_data(data.get());
        root->vis_mask(6);
    }

    class Data : public qvUserData {};

    // The store makes the new structures of a copy. A client store can do so, while the server
    // store in a test below cannot.
    const qvHandle<qvStructureStore> store = new qvStructureStore(qvCLIENT, nullptr);
    const qvHandle<Data> data = new Data;
    // Held here so that a test can recognise this element by its address in a copy.
    const qvHandle<qvAppElement> application_element = new qvAppElement;
    const qvHandle<qvClientStructure> root = new_structure(), child = new_structure();
};

TEST_F(Copies, ARecursiveCopyDuplicatesTheWholeNetwork) {
    // The 1 asks for the called structures to be copied as well. The result is held by a handle,
    // which deletes the copy at the end of the test.
    const qvHandle<qvStructure> copy = root->copy(store.get(), 1);
    ASSERT_TRUE(copy);
    // The user data is not duplicated: the copy points to the same object.
    EXPECT_EQ(copy->user_data(), data.get());
    EXPECT_EQ(copy->vis_mask(), 6u);
    EXPECT_EQ(root->position(), 1);
    EXPECT_EQ(copy->equal_types(root.get()), 1);

    const auto& copied = static_cast<const qvClientStructure&>(*copy);
    EXPECT_NE(copied.element(0), root->element(0));
    EXPECT_NE(&called_by(copied, 1), child.get());
    EXPECT_NE(called_by(copied, 1).element(0), child->element(0));
    EXPECT_EQ(call_at(copied, 1).get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);
    // A property that was not set must not appear in the copy.
    EXPECT_EQ(call_at(copied, 1).get_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN), 0);
    // Application elements are shared, except for the one that clears the depth buffer.
    EXPECT_EQ(copied.element(2), application_element.get());
    EXPECT_NE(copied.element(3), root->element(3));
    // Both application elements report the same element type, so equal_types cannot tell them
    // apart. The typeid shows that the duplicate kept its class.
    EXPECT_EQ(typeid(*copied.element(3)), typeid(qvClearZbufferAppElement));
}

TEST_F(Copies, AFlatCopySharesTheCalledStructures) {
    const qvHandle<qvStructure> copy = root->copy(store.get(), 0);
    const auto& copied = static_cast<const qvClientStructure&>(*copy);
    // The call is a new element even here, although it leads to the same child.
    EXPECT_NE(&call_at(copied, 1), &call_at(*root, 1));
    EXPECT_EQ(&called_by(copied, 1), child.get());
    EXPECT_EQ(call_at(copied, 1).get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);
    // One reference each from the handle of the fixture, the call in the root and the call in the
    // copy.
    EXPECT_EQ(child->reference_count(), 3);
}

TEST_F(Copies, AShallowCopySharesAllButTheCalls) {
    const qvHandle<qvStructure> copy = root->copy_shallow_and_structure_calls(store.get());
    const auto& copied = static_cast<const qvClientStructure&>(*copy);
    EXPECT_EQ(copied.element(0), root->element(0));
    EXPECT_EQ(copied.element(3), root->element(3));
    EXPECT_NE(&call_at(copied, 1), &call_at(*root, 1));
    // Calls and the structures they call are made anew at every level, but what these hold is
    // shared: the copied child is another structure with the same segment in it.
    EXPECT_NE(&called_by(copied, 1), child.get());
    EXPECT_EQ(called_by(copied, 1).element(0), child->element(0));
    EXPECT_EQ(call_at(copied, 1).get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);
    EXPECT_EQ(copy->user_data(), data.get());
}

TEST_F(Copies, AStoreThatMakesNoStructureGivesNoCopy) {
    // Making the store already reports 140. Asking it for a structure then reports 150 and gives
    // null, and err gives the code of the latest failure.
    const qvHandle<qvStructureStore> server = new qvStructureStore(qvSERVER, nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(140));
    EXPECT_EQ(server->err(), 140);
    EXPECT_EQ(server->new_structure(), nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(150));
    EXPECT_EQ(server->err(), 150);

    EXPECT_EQ(root->copy(server.get(), 1), nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(150));
    EXPECT_EQ(root->copy(server.get(), 0), nullptr);
    // The flat copy reports 1890 before it asks the store, which adds its own 150. The recursive
    // copy above reports 150 alone.
    EXPECT_THAT(errors.take(), ElementsAre(1890, 150));
    EXPECT_EQ(root->copy_shallow_and_structure_calls(server.get()), nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(150));
    EXPECT_EQ(root->copy(nullptr, 1), nullptr);
    // The handle and the root hold the data. The attempts that failed have kept no reference to
    // it.
    EXPECT_EQ(data->reference_count(), 2);

    const qvHandle<qvStructure> made = store->new_structure();
    EXPECT_EQ(store->err(), 0);
    EXPECT_EQ(made->type(), qvCLIENT);
}

TEST_F(Copies, CopyElementsAddsAfterTheCursorInEachMode) {
    const auto target = new_structure();
    target->add(new qvNewPlot);
    target->add(new qvNewPlot);
    target->position(0);
    target->edit_mode(qvREPLACE);
    // The end of 100 is cut down to the last element. The four elements go in behind the cursor at
    // 0, in their order, so they stand at 1 to 4 and the second mark moves to 5. In replace mode
    // they would have overwritten one another, hence the change to insert mode, which stays
    // afterwards.
    target->copy_elements(qvSTRUCTURE_COPY_SHALLOW, root.get(), 0, 100);
    EXPECT_EQ(target->edit_mode(), qvINSERT);
    EXPECT_THAT(types_of(*target), ElementsAre(qvNEW_PLOT, qvLABEL, qvSTRUCTURE_CALL, qvAPP_ELEMENT,
                                               qvAPP_ELEMENT, qvNEW_PLOT));
    // A shallow copy of elements shares even the call, unlike the shallow copy of a whole
    // structure.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target->element(i + 1), root->element(i));
    EXPECT_EQ(root->position(), 1);
    EXPECT_EQ(target->position(), 4);

    const auto deep = new_structure();
    // Without a mode the elements are duplicated, but the new call still leads to the same child.
    // Both ends of the range are included, so 1 to 2 gives two elements.
    deep->copy_elements(root.get(), 1, 2);
    EXPECT_THAT(types_of(*deep), ElementsAre(qvSTRUCTURE_CALL, qvAPP_ELEMENT));
    EXPECT_NE(deep->element(0), root->element(1));
    EXPECT_EQ(&called_by(*deep, 0), child.get());
    EXPECT_EQ(call_at(*deep, 0).get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST), 1);

    const auto very_deep = new_structure();
    // In this mode the called structure is duplicated as well: equal in types, but another
    // structure with another segment.
    very_deep->copy_elements(qvSTRUCTURE_COPY_VERY_DEEP, root.get(), 1, 1);
    EXPECT_NE(&called_by(*very_deep, 0), child.get());
    EXPECT_EQ(called_by(*very_deep, 0).equal_types(child.get()), 1);
    EXPECT_NE(called_by(*very_deep, 0).element(0), child->element(0));
    EXPECT_EQ(call_at(*very_deep, 0).get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST),
              1);

    const auto unknown_mode = new_structure();
    // A value that is none of the modes copies nothing.
    unknown_mode->copy_elements(qvStructureCopy{3}, root.get(), 0, 4);
    EXPECT_EQ(unknown_mode->nelements(), 0);
}

TEST_F(Copies, CopyElementsClampsANegativeStart) {
    const auto target = new_structure();
    // The range from -2 to 5 covers the whole root, so all four elements arrive. The next call
    // covers it again and makes eight.
    target->copy_elements(qvSTRUCTURE_COPY_SHALLOW, root.get(), -2, 5);
    EXPECT_EQ(elements_of(*target), elements_of(*root));
    target->copy_elements(qvSTRUCTURE_COPY_SHALLOW, root.get(), -5, 100);
    EXPECT_EQ(target->nelements(), 8);
    target->copy_elements(qvSTRUCTURE_COPY_DEEP, new_structure().get(), -1, 2);
    EXPECT_EQ(target->nelements(), 8);
    // Only index 3 of the range from 3 to 5 exists, so one element is added.
    target->copy_elements(qvSTRUCTURE_COPY_DEEP, root.get(), 3, 5);
    EXPECT_EQ(target->nelements(), 9);
}

// Transforms written out by hand: the translations by (1, 0, 0) and (0, 0, 5), the scale by 2 and
// the quarter turn about z.
giPoint3 shift_x(giPoint3 p) {
    return {p.x + 1, p.y, p.z};
}
giPoint3 lift(giPoint3 p) {
    return {p.x, p.y, p.z + 5};
}
giPoint3 twice(giPoint3 p) {
    return {2 * p.x, 2 * p.y, 2 * p.z};
}
giPoint3 turn(giPoint3 p) {
    // Takes (1, 0, 0) to (0, 1, 0) and (0, 1, 0) to (-1, 0, 0).
    return {-p.y, p.x, p.z};
}

/// The box of the eight corners of `box` carried by `map`.
giBox3 image(const giBox3& box, const std::function<giPoint3(giPoint3)>& map) {
    giBox3 result;
    // These maps keep straight lines straight, so the extremes of the image lie at corners and
    // eight points are enough. The result starts empty, and the first corner merged gives it its
    // place.
    for (int corner = 0; corner < 8; ++corner)
        result.merge(map(box.corner(corner)));
    return result;
}

void expect_near(const giBox3& box, const giBox3& expected) {
    // The tolerance is needed because a turn by 90 degrees is computed through sine and cosine,
    // which do not come out as exactly 1 and 0.
    EXPECT_TRUE(box.coincident(expected, 1e-12)) << box << " is not " << expected;
}

/// Keeps every box that it is given, and a total as the default merger would.
class RecordingMerger : public qvBoundingBoxMerger {
public:
    void merge_boxes(giBox3& total, const giBox3& box) override {
        boxes.push_back(box);
        total.merge(box);
    }
    std::vector<giBox3> boxes;
};

TEST_F(StructureNetwork, BoxesFollowNestedTransforms) {
    const giBox3 unit(giPoint3(0, 0, 0), giPoint3(1, 1, 1)),
        flat(giPoint3(1, 0, 0), giPoint3(2, 1, 0));
    const giBox3 rod(giPoint3(0, 0, 0), giPoint3(0, 0, 1));
    const auto root = new_structure(), child = new_structure();
    root->add(new qvLocalTransform(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_PRE_CONCATENATE));
    // A transform in view space plays no part in the boxes. If it did, every box after it would be
    // off by 7 along each axis.
    root->add(new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, giVector3(7, 7, 7)));
    root->add(new Segment(unit.min, unit.max));
    root->add(call(child.get()));
    root->add(new Segment(rod.min, rod.max));
    // Applied after everything in force so far: x from 1 to 2 becomes 2 to 4, and z from 5 to 6
    // becomes 10 to 12.
    child->add(new qvLocalTransform(giXform3(giXformScale, 2, 2, 2), qvXFORM_POST_CONCATENATE));
    child->add(new Segment(unit.min, unit.max));
    // Replaces everything before it, including the transform given by the caller, so the next
    // segment is turned but neither shifted nor lifted.
    child->add(new qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ),
                                    qvXFORM_REPLACE));
    child->add(new Segment(flat.min, flat.max));
    child->add(new TestPrimitive<qvPOLYLINE>);

    RecordingMerger merger;
    const giBox3 total = root->bounding_box(giXform3(giXformTranslate, 0, 0, 5),
                                            qvGraphicalElementTypecoSet(4, 50), merger);
    const auto in_root = [](giPoint3 p) { return lift(shift_x(p)); };
    const auto scaled = [&](giPoint3 p) { return twice(in_root(p)); };
    // The unit segment covers (2, 0, 10) to (4, 2, 12) and the flat one (-1, 1, 0) to (0, 2, 0).
    // Together they give (-1, 0, 0) to (4, 2, 12).
    const giBox3 child_box = image(unit, scaled).merge(image(flat, turn));
    // In the order of the walk: the boxes inside the child come first, then the box of the child
    // as a whole, which is merged into that of the root. The rod comes last and is only shifted
    // and lifted, since the transforms of the child end with the call. The empty polyline adds no
    // box.
    const std::vector<giBox3> expected = {image(unit, in_root), image(unit, scaled),
                                          image(flat, turn), child_box, image(rod, in_root)};
    ASSERT_EQ(merger.boxes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expect_near(merger.boxes[i], expected[i]);
    expect_near(total, giBox3(-1, 0, 0, 4, 2, 12));
    // The merger of the library gives the same total as the recording one.
    expect_near(root->bounding_box(giXform3(giXformTranslate, 0, 0, 5)), total);
}

TEST_F(StructureNetwork, BoxesLeaveOutTheListedTypesAndTheAttributes) {
    const auto structure = new_structure();
    structure->add(new qvLineColour(gsColour(1)));
    EXPECT_TRUE(structure->bounding_box().empty());

    structure->add(new qvLocalTransform(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_REPLACE));
    structure->add(new Segment(giPoint3(0, 0, 0), giPoint3(1, 1, 1)));
    expect_near(structure->bounding_box(), giBox3(1, 0, 0, 2, 1, 1));
    // The set names the types to leave out. With lines in it nothing remains, while the set with
    // text below leaves the segment in.
    const qvGraphicalElementTypecoSet lines{qvLINE};
    EXPECT_TRUE(structure->bounding_box(giXform3(giXformIdentity), lines).empty());
    const qvGraphicalElementTypecoSet text{qvTEXT};
    expect_near(structure->bounding_box(giXform3(giXformIdentity), text), giBox3(1, 0, 0, 2, 1, 1));

    structure->position(1);
    // The transform at index 1 is replaced in place, so the segment after it returns to where it
    // was made. The mode stays on for the next add, which replaces index 1 again.
    structure->edit_mode(qvREPLACE);
    structure->add(new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, giVector3(1, 0, 0)));
    expect_near(structure->bounding_box(), giBox3(0, 0, 0, 1, 1, 1));

    // The 7 is no known way to combine transforms. It is reported as 1620 and the transform has no
    // effect on the box.
    structure->add(new qvLocalTransform(giXform3(giXformTranslate, 1, 0, 0), qvXformType{7}));
    expect_near(structure->bounding_box(), giBox3(0, 0, 0, 1, 1, 1));
    EXPECT_THAT(errors.take(), ElementsAre(1620));
}

TEST_F(StructureNetwork, EveryCounterReturnsToZeroWhenAStructureOutlivesTheLibrary) {
    // Declared outside the block, so that after it the root alone keeps the child alive, through
    // its call.
    qvHandle<qvClientStructure> root = new_structure();
    {
        const auto child = new_structure();
        child->add(new qvLine({0, 0, 0}, {1, 2, 3}));
        child->add(new qvApplicationData(qvAPPLICATION_OWNER_VELL, 1, nullptr, 0));
        root->add(call(child.get()));
        root->add(new qvStringLabel(1, "one"));
        root->add(new qvClearZbufferAppElement);
        root->add(new qvLocalTransform(qvXFORM_REPLACE));
    }
    // Shows that the counters do count, without which the 0 at the end would prove nothing.
    EXPECT_GT(gsLeakChecker::all_instance_counts(), 0);
    qvSclose();
    // The elements are deleted after the library was closed, so their destructors must manage
    // without it.
    root = nullptr;
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 0);
    // Leaves the library open again, as the test found it.
    qvSopen();
}

TEST_F(StructureNetwork, DumpNumbersTheElementsOfTheWholeNetwork) {
    const auto root = new_structure(), child = new_structure();
    child->add(new qvLabel(9));
    root->add(call(child.get()));
    root->add(new qvNewPlot);
    std::ostringstream level_0;
    root->print(level_0, 0, 1);
    const std::string text = level_0.str();
    // The element number starts anew in each structure, while the count runs on through the
    // network: the call is 0, the label in the child 1 and the new-plot mark 2, though it is
    // element 1 of the root.
    EXPECT_THAT(text, HasSubstr("  contains 2 graphical elements \n"
                                "element 0 count 0 is a qvOTHER_ELEMENT of type qvSTRUCTURE_CALL\n"
                                "qvClientStructure {\n"));
    EXPECT_THAT(text, HasSubstr("element 0 count 1 is a qvOTHER_ELEMENT of type qvLABEL\n}\n"
                                "element 1 count 2 is a qvOTHER_ELEMENT of type qvNEW_PLOT\n}\n"));
    EXPECT_EQ(printed(*root), text);

    // The segment reaches to x = 2 and the zone only to 1, which brings up the warning.
    root->zone(giBox3(0, 0, 0, 1, 1, 1));
    root->add(new Segment(giPoint3(0, 0, 0), giPoint3(2, 1, 1)));
    std::ostringstream level_3;
    root->print(level_3, 3, 0);
    EXPECT_THAT(level_3.str(), HasSubstr("Structure bounding box is "));
    EXPECT_THAT(level_3.str(),
                HasSubstr("\nWarning: Zone box does not contain structure bounding box\n"));
    EXPECT_THAT(level_3.str(), HasSubstr("element 2, count 3, contains\nTestPrimitive {\n"));

    std::ostringstream level_1;
    root->print(level_1, 1, 0);
    // Level 1 prints what the new-plot mark contains but gives just the type of the primitive.
    // Level 3 prints the contents of the primitive as well.
    EXPECT_THAT(level_1.str(), HasSubstr("element 1, count 2, contains\nqvNewPlot {\n"));
    EXPECT_THAT(level_1.str(),
                HasSubstr("element 2, count 3, is a qvPRIMITIVE of type qvLINE\n}\n"));
}

TEST_F(StructureNetwork, DetailedDumpSaysAFewWordsOnEachElement) {
    const auto root = new_structure(), child = new_structure();
    child->add(new qvLineColour(1, 0.5, 0));
    root->add(new qvLabel(9));
    root->add(call(child.get()));
    root->add(new qvNewPlot);
    root->add(new Segment(giPoint3(0, 0, 0), giPoint3(1, 1, 1)));
    std::ostringstream detailed;
    root->print(detailed, 10, 1);
    const std::string text = detailed.str();
    // After the dash stands the value of the label, and below that the three components of the
    // colour. An element with nothing to say, like the new-plot mark, has no dash.
    EXPECT_THAT(text, HasSubstr("element 0 count 0 is a qvOTHER_ELEMENT of type qvLABEL - 9\n"
                                "element 1 count 1 is a qvOTHER_ELEMENT of type "
                                "qvSTRUCTURE_CALL\nqvClientStructure {\n"));
    EXPECT_THAT(text, HasSubstr("element 0 count 2 is a qvATTRIBUTE of type qvLINE_COLOUR - "
                                "1 0.5 0\n}\n"
                                "element 2 count 3 is a qvOTHER_ELEMENT of type qvNEW_PLOT\n"));
    EXPECT_THAT(text, Not(HasSubstr("bounding box"))) << "laid out as level 0";
    // Printing without a level uses the one given last, here 10.
    EXPECT_EQ(printed(*root), text) << "the level of the previous dump";
}

/// How many structures deep a chain of calls goes, each structure calling the next as its last
/// element; a structure that calls none counts when it holds something.
int chain_depth(const qvStructure& structure) {
    int depth = 0;
    // Ends when the last element calls nothing or the structure is empty, which also keeps the
    // index below from being -1. A network that still called itself would keep this loop running
    // for ever.
    for (const qvStructure* at = &structure; at && !at->empty();) {
        ++depth;
        const auto& client = static_cast<const qvClientStructure&>(*at);
        at = qv_called_structure(client.element(client.nelements() - 1));
    }
    return depth;
}

TEST_F(StructureNetwork, EveryWalkOfANetworkThatCallsItselfEndsWhereTheRendererStops) {
    // Each level moves the unit segment one further along x, and holds a null element.
    const auto itself = new_structure();
    itself->add(static_cast<qvGraphicalElement*>(nullptr));
    itself->add(new qvLocalTransform(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_PRE_CONCATENATE));
    itself->add(new Segment(giPoint3(0, 0, 0), giPoint3(1, 1, 1)));
    itself->add(call(itself.get()));
    // The renderer draws the structures at its depths 1 to the maximum - 1.
    const int levels = qvRenderer::max_stack_depth() - 1;
    const giBox3 drawn(1, 0, 0, levels + 1, 1, 1);

    expect_near(itself->bounding_box(), drawn);
    // There is no label in the network, so the search has to go all the way down before it can
    // give up.
    EXPECT_EQ(itself->find(qvLABEL, qvFORWARD, 1), nullptr);
    EXPECT_EQ(itself->equal_types(itself.get()), 1);
    std::ostringstream dump;
    itself->print(dump, 0, 1);
    const std::string text = dump.str();
    int dumped = 0;
    // Each structure printed begins with this heading, so the number of headings is the number of
    // levels visited. Starting one character on keeps the same heading from being found twice.
    for (auto at = text.find("qvClientStructure {"); at != std::string::npos;
         at = text.find("qvClientStructure {", at + 1))
        ++dumped;
    EXPECT_EQ(dumped, levels);

    // Each copy unrolls the network as far as it is drawn: the same picture, and no cycle left.
    const qvHandle<qvStructureStore> store = new qvStructureStore(qvCLIENT, nullptr);
    const qvHandle<qvClientStructure> very_deep = new_structure();
    // The target itself counts as the first level, so the chain below it is one shorter than the
    // number of levels. The end of 4 lies beyond the last element, 3.
    very_deep->copy_elements(qvSTRUCTURE_COPY_VERY_DEEP, itself.get(), 0, 4);
    const qvHandle<qvStructure> copies[] = {itself->copy(store.get(), 1),
                                            itself->copy_shallow_and_structure_calls(store.get()),
                                            very_deep.get()};
    for (const qvHandle<qvStructure>& copy : copies) {
        EXPECT_EQ(chain_depth(*copy), levels);
        // A null element is copied as null and keeps its place.
        EXPECT_EQ(static_cast<const qvClientStructure&>(*copy).element(0), nullptr);
        expect_near(copy->bounding_box(), drawn);
    }
    // Without this the reference from its own call would keep the structure alive after the handle
    // is gone.
    itself->remove_range(3, 3); // the network holds itself
}

} // namespace
