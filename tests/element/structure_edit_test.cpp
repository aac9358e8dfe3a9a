/*
 * Checks how a client structure is edited and searched through its cursor, and which references it
 * takes and gives back. The random test applies the same edits to a structure and to Model, a
 * plain vector with an index, and compares elements, cursor and reported errors after every round.
 * The other tests spell out single cases by hand, most of them on the short structures that marks
 * builds. Adding moves the cursor, so a test that searches from a certain place sets the cursor
 * first.
 */
#include <qvs/element/structure_utils.h>

#include "element/structure_fixtures.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Structure = OpenLibrary;

TEST_F(Structure, StartsEmptyInInsertMode) {
    const auto structure = new_structure();
    EXPECT_EQ(structure->nelements(), 0);
    EXPECT_EQ(structure->empty(), 1);
    // An empty structure has no current element, which the cursor shows as -1. The first element
    // added brings it to 0.
    EXPECT_EQ(structure->position(), -1);
    EXPECT_EQ(structure->read(), nullptr);
    EXPECT_EQ(structure->edit_mode(), qvINSERT);
    EXPECT_EQ(structure->vis_mask(), 0u);
    EXPECT_EQ(structure->user_data(), nullptr);
    EXPECT_EQ(structure->type(), qvCLIENT);
    EXPECT_TRUE(structure->zone().empty());
    EXPECT_THAT(printed(*structure), HasSubstr("zone box is invalid\n"));
}

TEST_F(Structure, AddsAfterTheCursorAndHoldsWhatItAdds) {
    const qvHandle<qvLabel> a = new qvLabel(1), b = new qvLabel(2), c = new qvLabel(3);
    const auto structure = new_structure();
    structure->add(a.get());
    structure->draw(b.get());
    // The structure holds a and b with the cursor on b. Moved back to 0, the cursor stands on a,
    // so c goes in at index 1 and the cursor follows it there.
    structure->position(0);
    structure->add(c.get());
    EXPECT_THAT(elements_of(*structure), ElementsAre(a.get(), c.get(), b.get()));
    EXPECT_EQ(structure->position(), 1);
    // One reference belongs to the handle in this test and one to the structure.
    for (const qvLabel* label : {a.get(), b.get(), c.get()})
        EXPECT_EQ(label->reference_count(), 2);

    // Added by reference, an element is copied.
    structure->draw(*a);
    EXPECT_EQ(structure->nelements(), 4);
    EXPECT_NE(structure->read(), a.get());
    EXPECT_EQ(static_cast<qvLabel*>(structure->read())->value(), 1);
    // Clearing gives up the reference of the structure, which leaves the one of the handle.
    structure->clear();
    EXPECT_EQ(structure->nelements(), 0);
    EXPECT_EQ(a->reference_count(), 1);
}

/// A structure as a vector and a cursor, edited as the structure should be.
struct Model {
    // Plain pointers, which may be null and may repeat. The pool in the test keeps the elements
    // alive.
    std::vector<const qvGraphicalElement*> elements;
    // It is -1 exactly when there are no elements, and otherwise a valid index.
    int cursor = -1;
    qvEditMode mode = qvINSERT;
    // Codes in the order in which they are reported. The test clears them after each round.
    std::vector<int> errors;

    int size() const { return static_cast<int>(elements.size()); }
    const qvGraphicalElement* at_cursor() const { return cursor < 0 ? nullptr : elements[cursor]; }
    // Clamps instead of failing: with three elements, 9 becomes 2 and -4 becomes 0.
    void position(int index) { cursor = size() == 0 ? -1 : std::clamp(index, 0, size() - 1); }

    // Keeps the cursor on the element it was on. With two elements and the cursor at 0, inserting
    // at 0 moves it to 1, while inserting at 2 leaves it. In an empty structure it goes from -1 to
    // 0, onto the new element.
    void insert(int index, const qvGraphicalElement* element) {
        elements.insert(elements.begin() + index, element);
        if (cursor < 0 || index <= cursor)
            ++cursor;
    }
    /// Replaces in REPLACE mode, and says so.
    bool replaced(int index, const qvGraphicalElement* element, int error_when_empty) {
        if (mode != qvREPLACE)
            return false;
        // This check comes before the index is used, because callers pass -1 for an empty
        // structure. The error is recorded and false returned, so the caller then inserts the
        // element after all.
        if (elements.empty()) {
            errors.push_back(error_when_empty);
            return false;
        }
        elements[index] = element;
        return true;
    }
    // Unlike insert, this moves the cursor onto the new element. With the cursor at -1 the element
    // goes in at index 0. A replacement leaves the cursor where it is.
    void add(const qvGraphicalElement* element) {
        if (!replaced(cursor, element, 1500)) {
            elements.insert(elements.begin() + cursor + 1, element);
            ++cursor;
        }
    }
    void add_first(const qvGraphicalElement* element) {
        if (!replaced(0, element, 1510))
            insert(0, element);
    }
    void add_last(const qvGraphicalElement* element) {
        if (!replaced(size() - 1, element, 1510))
            insert(size(), element);
    }
    // Both ends are included and are clamped to the elements there are; a range that is then empty
    // removes nothing, without an error.
    void remove_range(int from, int to, int error_when_empty) {
        if (elements.empty())
            return errors.push_back(error_when_empty);
        from = std::max(from, 0);
        to = std::min(to, size() - 1);
        if (from <= to)
            elements.erase(elements.begin() + from, elements.begin() + to + 1);
        // The cursor keeps its index, not its element. With five elements and the cursor at 3,
        // removing 1 to 2 leaves three elements and the cursor is clamped to 2. With the cursor at
        // 2, removing 0 leaves it at 2, now on the element that followed.
        position(cursor);
    }
    // Returns 1 if the cursor moved. At either end it stays and the result is 0, as it is for an
    // empty structure, where -1 + 1 = 0 is already not below the size.
    int step(int by) {
        if (cursor + by < 0 || cursor + by >= size())
            return 0;
        cursor += by;
        return 1;
    }
    // The element under the cursor is looked at first, so a match there gives 0 steps. Without a
    // match the cursor is left at the end that the search ran into. Null elements are passed over.
    int search(int type, qvDirection direction) {
        if (elements.empty())
            return -1;
        for (int steps = 0;; ++steps) {
            if (at_cursor() && at_cursor()->type() == type)
                return steps;
            if (!step(direction == qvFORWARD ? 1 : -1))
                return -1;
        }
    }
    // Returns the index of the label itself, although the cursor then moves on by the offset,
    // clamped to the structure. Without a match the cursor stays on the last element.
    int point_at_label(int value, int offset, int from_start) {
        if (elements.empty())
            return -1;
        if (from_start)
            cursor = 0;
        for (;; ++cursor) {
            // The cast gives null for a null element and for one that is no label, and it also
            // accepts a string label.
            const auto* label = dynamic_cast<const qvLabel*>(at_cursor());
            if (label && label->value() == value) {
                const int found = cursor;
                position(cursor + offset);
                return found;
            }
            if (cursor == size() - 1)
                return -1;
        }
    }
};

TEST_F(Structure, RandomEditsAgreeWithAVectorAndACursor) {
    // Two elements share the label value 2, so it matters which one a search meets first, and -5
    // lies outside the values searched for. The handles hold each element once for the whole test.
    const std::vector<qvHandle<qvGraphicalElement>> pool = {new qvLabel(0),
                                                            new qvLabel(1),
                                                            new qvStringLabel(2, "two"),
                                                            new qvLabel(2),
                                                            new qvNewPlot,
                                                            new Segment,
                                                            new qvLabel(-5),
                                                            new qvLockAttribute(qvLINE_COLOUR)};
    // The fixed seed repeats the same sequence of edits, so a round that fails can be run again.
    std::mt19937 random(20240611);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    const auto any_element = [&]() -> qvGraphicalElement* {
        // One choice more than the pool has elements: with eight of them, 8 stands for a null
        // element.
        const int choice = pick(0, static_cast<int>(pool.size()));
        return choice == static_cast<int>(pool.size()) ? nullptr : pool[choice].get();
    };

    const auto structure = new_structure();
    Model model;
    for (int round = 0; round < 4000; ++round) {
        // The size before the edit, from which the cases below derive indices just inside and just
        // outside the structure.
        const int n = model.size();
        switch (pick(0, 13)) {
        // Two of the fourteen choices add at the cursor, which helps the structure to grow against
        // the removals.
        case 0:
        case 1: {
            qvGraphicalElement* element = any_element();
            structure->add(element);
            model.add(element);
            break;
        }
        case 2: {
            qvGraphicalElement* element = any_element();
            structure->add_first(element);
            model.add_first(element);
            break;
        }
        case 3: {
            qvGraphicalElement* element = any_element();
            structure->add_last(element);
            model.add_last(element);
            break;
        }
        case 4: {
            const auto mode = pick(0, 3) == 0 ? qvREPLACE : qvINSERT;
            structure->edit_mode(mode);
            model.mode = mode;
            break;
        }
        case 5: {
            const int index = pick(-2, n + 2);
            structure->position(index);
            model.position(index);
            break;
        }
        case 6: {
            const int offset = pick(-3, 3);
            structure->position_relative(offset);
            model.position(model.cursor + offset);
            break;
        }
        case 7:
            EXPECT_EQ(structure->next(), model.step(1));
            break;
        case 8:
            EXPECT_EQ(structure->previous(), model.step(-1));
            break;
        case 9:
            structure->remove();
            model.remove_range(model.cursor, model.cursor, 1520);
            break;
        case 10: {
            // The end may be one less than the start, which gives an empty range, and both may lie
            // outside the structure.
            const int from = pick(-2, n), to = pick(from - 1, n + 1);
            structure->remove_range(from, to);
            model.remove_range(from, to, 1530);
            break;
        }
        case 11: {
            // No label in the pool has the value -1, so that choice exercises a search that fails.
            const int value = pick(-1, 2), offset = pick(-2, 2), from_start = pick(0, 1);
            EXPECT_EQ(structure->point_at_label(value, offset, from_start),
                      model.point_at_label(value, offset, from_start));
            break;
        }
        case 12: {
            const auto type = pick(0, 1) ? qvLABEL : qvNEW_PLOT;
            const auto direction = pick(0, 1) ? qvFORWARD : qvBACKWARD;
            EXPECT_EQ(structure->search(type, direction), model.search(type, direction));
            break;
        }
        case 13:
            // Clearing is kept rare, one in 21 of these rounds, so that long structures come up
            // too. The model records a 0 when it is already empty, so the errors of both sides are
            // dropped here and not compared.
            if (pick(0, 20) == 0) {
                structure->clear();
                model.remove_range(0, n - 1, 0);
                model.errors.clear();
                errors.take();
            }
            break;
        }
        // Assertions that stop the test are used because after one difference the later rounds
        // would differ as well.
        ASSERT_EQ(elements_of(*structure), model.elements) << "round " << round;
        ASSERT_EQ(structure->position(), model.cursor) << "round " << round;
        ASSERT_EQ(structure->read(), model.at_cursor());
        ASSERT_EQ(errors.take(), model.errors) << "round " << round;
        model.errors.clear();
    }
    for (const auto& element : pool) {
        const auto held = std::count(model.elements.begin(), model.elements.end(), element.get());
        // One reference from the pool and one for each place where the element stands, so an
        // element added three times has 4. Any edit that forgot or repeated a release would show
        // here.
        EXPECT_EQ(element->reference_count(), 1 + held);
    }
}

/// A structure of labels with these values and, for 0, a new-plot mark.
qvHandle<qvClientStructure> marks(std::initializer_list<int> values) {
    auto structure = new_structure();
    for (const int value : values) {
        if (value == 0)
            structure->add(new qvNewPlot);
        else
            structure->add(new qvLabel(value));
    }
    return structure;
}

TEST_F(Structure, SearchesCountStepsFromTheCursor) {
    // Labels stand at 0, 2 and 4, new-plot marks at 1 and 3.
    const auto structure = marks({1, 0, 2, 0, 3});
    EXPECT_EQ(new_structure()->search(qvLABEL, qvFORWARD), -1);

    structure->position(2);
    EXPECT_EQ(structure->search(qvLABEL, qvFORWARD), 0);
    EXPECT_EQ(structure->position(), 2);
    EXPECT_EQ(structure->search(qvNEW_PLOT, qvFORWARD), 1);
    EXPECT_EQ(structure->position(), 3);
    // From the cursor at 3 the label at 2 is one step back. This search gives the index 2, where
    // search would give the count 1.
    EXPECT_EQ(structure->search_absolute(qvLABEL, qvBACKWARD), 2);
    EXPECT_EQ(structure->search(qvLINE, qvBACKWARD), -1);
    EXPECT_EQ(structure->position(), 0);
    EXPECT_EQ(structure->search_absolute(qvLINE, qvFORWARD), -1);
    EXPECT_EQ(structure->position(), 4);
    EXPECT_EQ(structure->find(qvNEW_PLOT, qvBACKWARD, 0), structure->element(3));
    EXPECT_EQ(structure->position(), 3);
}

TEST_F(Structure, FindsLabelsByValueAndMovesOnByTheOffset) {
    const auto structure = marks({1, 0, 2, 7, 5, 7});
    structure->add_last(new qvStringLabel(5, "five"));
    // The labels of value 7 stand at 3 and 5. The result is the place of the match, 3, while the
    // offset of 1 takes the cursor on to 4, from where the next call finds the other one.
    EXPECT_EQ(structure->point_at_label(7, 1, 1), 3);
    EXPECT_EQ(structure->position(), 4);
    EXPECT_EQ(structure->point_at_label(7, 0, 0), 5);
    // The search starts on the match at 5 itself. The offset would lead to -4, so the cursor stops
    // at 0.
    EXPECT_EQ(structure->point_at_label(7, -9, 0), 5);
    EXPECT_EQ(structure->position(), 0);
    EXPECT_EQ(structure->point_at_label(9, 0, 1), -1);
    EXPECT_EQ(structure->position(), 6);

    // A string label is a label of its value, and the first of the value is found.
    EXPECT_EQ(structure->point_at_label(qvStringLabel(5, "other"), 0, 1), 4);
    // Removes the plain label at 4. The string label of the same value moves from 6 to 5 and is
    // now the first.
    structure->remove();
    EXPECT_EQ(structure->point_at_label(5, 0, 1), 5);
    EXPECT_EQ(static_cast<qvStringLabel*>(structure->read())->name(), "five");
}

TEST_F(Structure, FindsApplicationDataByOwnerSubOwnerAndDatum) {
    const qvApplicationData tag(qvAPPLICATION_OWNER_QVS, 1, 42);
    const auto structure = marks({1, 0, 2});
    structure->add(new qvApplicationData(qvAPPLICATION_OWNER_QVS, 1, 41));
    structure->add(new qvApplicationData(qvAPPLICATION_OWNER_QVS, 1, 42));
    structure->add(new qvLabel(3));
    structure->add(new qvApplicationData(qvAPPLICATION_OWNER_VELL, 2, 42));
    structure->first();

    // The first call leaves the cursor at 5, behind the match at 4. The second finds it again
    // because it rewinds.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(
            qv_point_at_application_data(structure.get(), tag, 1, qvREWIND, qvPEEK, qvMATCH_DATA),
            4);
        EXPECT_EQ(structure->position(), 5);
    }
    // Without matching the datum, owner and sub-owner are enough, so the element with 41 at index
    // 3 is found before the one with 42.
    EXPECT_EQ(
        qv_point_at_application_data(structure.get(), tag, 0, qvREWIND, qvNO_PEEK, qvNO_MATCH_DATA),
        3);
    // Starts at 3, where the call before left the cursor, and passes over the 41 there.
    EXPECT_EQ(
        qv_point_at_application_data(structure.get(), tag, 0, qvNO_REWIND, qvNO_PEEK, qvMATCH_DATA),
        4);
    structure->position(5);
    EXPECT_EQ(
        qv_point_at_application_data(structure.get(), tag, 0, qvNO_REWIND, qvNO_PEEK, qvMATCH_DATA),
        -1);
    EXPECT_EQ(structure->position(), 6);

    // Given an owner alone, the function looks at neither sub-owner nor datum.
    EXPECT_EQ(qv_point_at_application_data(structure.get(), qvAPPLICATION_OWNER_VELL, 0, qvREWIND,
                                           qvNO_PEEK),
              6);
    EXPECT_EQ(qv_point_at_application_data(structure.get(), qvAPPLICATION_OWNER_QVS_FTN, 0,
                                           qvREWIND, qvPEEK),
              -1);
    EXPECT_EQ(
        qv_point_at_application_data(new_structure().get(), tag, 0, qvREWIND, qvPEEK, qvMATCH_DATA),
        -1);
}

TEST_F(Structure, UtilitiesNumberElementsAndFindTheNthOfAType) {
    const auto structure = marks({1, 0, 2, 0, 3, 0});
    // These numbers count from 1, while element counts from 0.
    EXPECT_EQ(gsStructureUtils::element_index(*structure->element(0), *structure), 1);
    EXPECT_EQ(gsStructureUtils::element_index(*structure->element(4), *structure), 5);
    EXPECT_EQ(gsStructureUtils::element_index(qvNewPlot(), *structure), -1);

    EXPECT_EQ(gsStructureUtils::find(structure.get(), 2, qvNEW_PLOT), structure->element(3));
    EXPECT_EQ(structure->position(), 3);
    // The last argument is the index where counting starts. From 2 on there are new-plot marks at
    // 3 and 5, so there is no third.
    EXPECT_EQ(gsStructureUtils::find(structure.get(), 3, qvNEW_PLOT, 2), nullptr);
    EXPECT_EQ(gsStructureUtils::find(structure.get(), 3, qvLABEL), structure->element(4));
    // For number 0 the result is the element at the start, whatever its type: index 1 holds a
    // new-plot mark, not a label.
    EXPECT_EQ(gsStructureUtils::find(structure.get(), 0, qvLABEL, 1), structure->element(1));
}

TEST_F(Structure, NumberingAnElementLeavesAStructureThatNobodyHolds) {
    // Held by a plain pointer, so the count is 0. A function that took a counted reference for the
    // length of the call would bring it to 1 and back to 0, and so delete the structure.
    auto* structure = new qvClientStructure;
    structure->add(new qvLabel(1));
    EXPECT_EQ(gsStructureUtils::element_index(*structure->element(0), *structure), 1);
    EXPECT_EQ(structure->reference_count(), 0);
    delete structure;
}

TEST_F(Structure, IteratorMovesTheCursorAndStartsAgainAfterTheEnd) {
    const auto structure = marks({1, 2, 3});
    std::vector<int> values;
    {
        qvStructureIterator it(structure.get());
        // The iterator holds the structure as well as the handle does, and lets go at the end of
        // this block.
        EXPECT_EQ(structure->reference_count(), 2);
        for (int pass = 0; pass < 2; ++pass) {
            // The step that runs past the last element gives 0 and ends the loop. The next step,
            // in the second pass, starts at the first element again.
            while (++it) {
                values.push_back(static_cast<qvLabel*>(it())->value());
                EXPECT_EQ(structure->position(), static_cast<int>(values.size() - 1) % 3);
            }
        }
        // The temporary handle is gone after this line, so the reference of the iterator alone
        // keeps the structure alive.
        qvStructureIterator empty(new_structure().get());
        EXPECT_EQ(++empty, 0);
    }
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 1, 2, 3));
    EXPECT_EQ(structure->reference_count(), 1);
}

class Tag : public qvUserData {
public:
    UT_DECLARE_TYPE(Tag, qvUserData);
};

TEST_F(Structure, HoldsItsUserData) {
    const qvHandle<Tag> first = new Tag, second = new Tag;
    {
        const auto structure = new_structure();
        structure->user_data(first.get());
        // Setting the same data again must not add a second reference.
        structure->user_data(first.get());
        EXPECT_EQ(first->reference_count(), 2);
        structure->user_data(second.get());
        EXPECT_EQ(first->reference_count(), 1);
        EXPECT_EQ(qvUserData::ut_dynamic_cast(structure->user_data()), second.get());
        structure->vis_mask(0x5u);
        EXPECT_THAT(printed(*structure), HasSubstr("qvStructure {\n  qvVisMask 5\nqvUserData {\n"));
        EXPECT_THAT(printed(*second), HasSubstr("RTTI Type: Tag\n}\n"));
    }
    EXPECT_EQ(second->reference_count(), 1);
}

} // namespace
