/*
 * Tests the object list and the table by giving them and a standard container the same random
 * edits and comparing the two after each step. The fixture owns three objects whose reference
 * counts show whether a container takes and drops its holds correctly. Smaller tests cover
 * reported errors, iterators that live through edits, and objects whose sole holder is the
 * container itself.
 */
#include <qvs/base/handle.h>
#include <qvs/base/table.h>

#include "support/open_library.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <list>
#include <memory>
#include <random>

namespace {

using testing::ElementsAre;

// Takes the iterator by value, so the caller's own stays where it was.
std::vector<qvBase*> rest_of(qvBaseListIterator it) {
    std::vector<qvBase*> elements;
    while (++it)
        elements.push_back(it());
    return elements;
}

std::vector<qvBase*> elements_of(const qvBaseList& list) {
    return rest_of({list, 0});
}

class BaseList : public OpenLibrary {
protected:
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random); }

    // Null is among the choices because the containers must also store empty entries.
    qvBase* any_object() {
        qvBase* const choices[] = {a, b, c, nullptr};
        return choices[pick(0, 3)];
    }

    /// Each object must be held by this fixture and once for each of its places in the list.
    template <class Model>
    void expect_holds(const qvBaseList& list, const Model& model) {
        // A failed ASSERT leaves just this helper, which is why the loops that call it test
        // HasFailure() as well.
        ASSERT_EQ(elements_of(list), std::vector(model.begin(), model.end()));
        for (const qvBase* object : {a, b, c})
            ASSERT_EQ(object->reference_count(),
                      1 + std::count(model.begin(), model.end(), object));
    }

    std::mt19937 random{7};
    // Must be declared before a, b and c, which are initialised from it.
    const qvPrf held[3] = {new qvBase, new qvBase, new qvBase};
    qvBase* const a = held[0].base();
    qvBase* const b = held[1].base();
    qvBase* const c = held[2].base();
};

TEST_F(BaseList, AgreesWithALinkedListUnderRandomEdits) {
    qvBaseList list(1);
    std::list<qvBase*> model;
    auto cursor = model.end();
    const auto size = [&] { return static_cast<int>(model.size()); };
    // Clamps to the ends: -2 gives the first element and size() + 1 the last. For an empty model
    // the result is end().
    const auto at = [&](int index) {
        return std::next(model.begin(), std::max(0, std::min(index, size() - 1)));
    };

    for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        qvBase* const object = any_object();
        const bool replacing = !model.empty() && pick(0, 3) == 0;
        const int index = static_cast<int>(std::distance(model.begin(), cursor));
        // The range may stick out at either end, and it is empty when to is from - 1.
        const int from = pick(-2, size() + 1);
        const int to = from + pick(-1, 2);
        list.edit_mode(replacing ? qvREPLACE : qvINSERT);

        // An empty model has no current element, so just the three ways of adding are drawn; the
        // next test covers removal from an empty list.
        switch (pick(0, model.empty() ? 2 : 7)) {
        case 0:
            list.add(object);
            // An inserted object goes after the current one and becomes current. In an empty model
            // the cursor is end(), which std::next must not step past.
            if (!replacing)
                cursor = model.emplace(model.empty() ? cursor : std::next(cursor));
            *cursor = object;
            break;
        case 1:
            list.add_first(object);
            (replacing ? model.front() : model.emplace_front()) = object;
            break;
        case 2:
            list.add_last(object);
            (replacing ? model.back() : model.emplace_back()) = object;
            break;
        case 3:
            list.remove();
            cursor = model.erase(cursor);
            break;
        case 4:
            list.remove_range(from, to);
            // Both bounds belong to the range. The cursor's own element may be erased, so the
            // cursor is found again from the index taken before the edit.
            model.remove_if([&, i = -1](qvBase*) mutable { return ++i >= from && i <= to; });
            cursor = at(index);
            break;
        case 5:
            list.position_relative(from - index);
            cursor = at(from);
            break;
        case 6:
            EXPECT_EQ(list.next(), index < size() - 1);
            cursor = at(index + 1);
            break;
        default:
            EXPECT_EQ(list.previous(), index > 0);
            cursor = at(index - 1);
        }
        // Two cases end up here: removing the last element makes the one before it current, and
        // adding at either end of an empty list makes the new element current.
        if (cursor == model.end())
            cursor = at(INT_MAX);

        expect_holds(list, model);
        // An iterator built with 1 starts just before the current element, so its first step lands
        // on it; one built with 0 starts before the first.
        EXPECT_EQ(rest_of({list, 1}), std::vector(cursor, model.end()));
        EXPECT_EQ(list.read(), model.empty() ? nullptr : *cursor);
    }
}

TEST_F(BaseList, ReportsEditsThatNeedAnElementWhenItIsEmpty) {
    qvBaseList list(0);
    list.remove();
    list.remove_range(0, 0);
    list.edit_mode(qvREPLACE);
    // In replace mode with nothing to replace, each way of adding reports an error but still puts
    // the object in.
    for (const auto add : {&qvBaseList::add, &qvBaseList::add_first, &qvBaseList::add_last}) {
        (list.*add)(a);
        EXPECT_EQ(list.read(), a);
        // This list was built with 0 and takes no reference, so the count stays at the fixture's
        // one. Lists built with 1 add one for each place.
        EXPECT_EQ(a->reference_count(), 1);
        list.remove();
    }
    EXPECT_EQ(list.position(), -1);
    // The errors come in the order of the calls: remove(), remove_range(), then one for each add.
    // The remove() in the loop finds an element and reports nothing.
    EXPECT_THAT(errors.take(), ElementsAre(1520, 1530, 1500, 1510, 1510));
}

TEST_F(BaseList, AnIteratorKeepsItsPlaceThroughEdits) {
    auto list = std::make_unique<qvBaseList>(1);
    for (qvBase* object : {a, b, c})
        list->add(object);
    qvBaseListIterator it(*list, 0);
    ++it;
    ++it;

    // The list is now c, a, b, c, and the iterator is still on b although the index of b has gone
    // from 1 to 2.
    list->add_first(c);
    EXPECT_EQ(it(), b);
    // Takes out a and b and leaves c, c. The iterator has lost its element but keeps its place
    // between the two, so its next steps give the second c and then the a added last.
    list->remove_range(1, 2);
    EXPECT_EQ(it(), nullptr);
    list->add_last(a);
    EXPECT_THAT(rest_of(it), ElementsAre(c, a));

    // Puts the iterator back on an element, so that the null read after the list is destroyed
    // comes from the destruction and not from the earlier removal.
    ++it;
    list.reset();
    EXPECT_EQ(it(), nullptr);
    EXPECT_FALSE(++it);
}

using Table = BaseList;

TEST_F(Table, AgreesWithAVectorUnderRandomEdits) {
    qvTable table;
    std::vector<qvBase*> model;
    for (int step = 0; step < 2000 && !HasFailure(); ++step) {
        qvBase* const object = any_object();
        const int size = static_cast<int>(model.size());
        // Goes up to size + 2, so that reads beyond the end must give null and set() must fill the
        // gap with nulls.
        const int index = pick(0, size + 2);
        const int action = pick(0, 15);
        EXPECT_EQ(table[index], index < size ? model[index] : nullptr);

        if (action == 0) {
            table.clear();
            model.clear();
        } else if (action < 5) {
            EXPECT_EQ(table.add(object), size);
            model.push_back(object);
        } else if (action < 10 && index < size) {
            // remove() empties the entry without closing the gap, so the entries after it keep
            // their indexes.
            table.remove(index);
            model[index] = nullptr;
        } else {
            table.set(index, object);
            model.resize(std::max(size, index + 1));
            model[index] = object;
        }
        expect_holds(table, model);
    }
}

TEST_F(Table, RemovesNothingOutsideItselfButSetsEntryZeroForANegativeIndex) {
    qvTable table;
    table.remove(-1);
    EXPECT_EQ(table.nelements(), 0);
    table.add(a);
    table.remove(-1);
    table.remove(1);
    EXPECT_THAT(elements_of(table), ElementsAre(a));
    EXPECT_THAT(errors.take(), ElementsAre(460, 460, 460));

    // A negative index writes entry 0, so b takes the place of a, while reading at -1 gives null.
    table.set(-4, b);
    EXPECT_THAT(elements_of(table), ElementsAre(b));
    EXPECT_EQ(table[-1], nullptr);
}

TEST_F(Table, CanLetGoOfTheEntryThatKeepsItAlive) {
    const int lists_before = qvTable::ic_count();
    auto* const table = new qvTable;
    // The table becomes its own sole holder, so remove(0) destroys it in the middle of the call,
    // and nothing of it may be touched afterwards. The instance count shows that it is gone.
    table->add(table);
    table->remove(0);
    EXPECT_EQ(qvTable::ic_count(), lists_before);
}

TEST_F(Table, AnEntryCanReplaceItselfAsItsOnlyHolder) {
    qvTable table;
    table.add(new qvBase);
    // The object has no other holder, so set() must take the new reference before it drops the old
    // one, or the object would be destroyed in between.
    table.set(0, table[0]);
    EXPECT_EQ(table[0]->reference_count(), 1);
}

} // namespace
