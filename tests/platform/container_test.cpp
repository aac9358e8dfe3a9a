/*
 * Tests the containers, the notification classes and the triangle block. The paged array and the
 * table go through a random but repeatable run of edits next to a standard container as the model,
 * and are compared after each step. The sender tests check who is called, also when a call
 * destroys the other parties. The block tests follow its features through copying, the box of its
 * nodes, the generation number that changes with edits, and the callback on destruction.
 */
#include <qvs/platform/container/hash.h>
#include <qvs/platform/container/notification.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/container/table.h>
#include <qvs/platform/mesh/page_size.h>
#include <qvs/platform/mesh/tri_features.h>

#include <gmock/gmock.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(Hash, ANegativeCountHashesNothing) {
    const char bytes[] = "abc";
    EXPECT_EQ(co_hash(bytes, -1), co_hash(bytes, 0));
    EXPECT_EQ(co_hash(bytes, INT_MIN), co_hash(nullptr, 0));
    EXPECT_NE(co_hash(bytes, 3), co_hash(bytes, 0));
}

TEST(PageArr, AgreesWithAVectorAndNeverMovesAnElement) {
    std::mt19937 random(1);
    intcoPageArr array(2);
    std::vector<int> model{0};
    // index + 1 is never below 1, so the shrinking steps leave element 0 in place and its address
    // can be compared after the last step.
    const int* first = &array[0];
    for (int step = 0; step < 500; ++step) {
        const int index = static_cast<int>(random() % 40);
        if (step % 3 == 0) {
            array.resize(index + 1);
            model.resize(index + 1);
        } else {
            // Writing past the end grows the array by itself, while the vector has to be grown
            // first. New elements in between must be 0, as in the vector.
            model.resize(std::max<int>(model.size(), index + 1));
            array[index] = model[index] = step;
        }
        const intcoPageArr copy(utCOPY, array);
        ASSERT_EQ(std::vector(copy.begin(), copy.end()), model);
    }
    EXPECT_EQ(&array[0], first);
}

TEST(PageArr, HasPagesOfALimitedSize) {
    int pages = 0, spare = 0;
    // Two to the power 7 is 128, the first power of two that holds 100: one page with 28 to spare.
    // The calls below reach the limits, 14 and 4.
    EXPECT_EQ(best_page_power(100, 4, &pages, &spare), 7);
    EXPECT_EQ(std::pair(pages, spare), std::pair(1, 28));
    EXPECT_EQ(best_page_power(INT_MAX, 4), 14);
    EXPECT_EQ(best_page_power(-5, 1), 4);
}

TEST(Table, AgreesWithAMap) {
    std::mt19937 random(2);
    intintcoTable table(4, 50);
    std::map<int, int> model;
    for (int step = 0; step < 500; ++step) {
        const int key = static_cast<int>(random() % 30);
        if (random() % 2)
            ASSERT_EQ(table.remove(key), model.erase(key) == 1);
        else
            table.add(key, model[key] = step);
        // A key that is present was added in this very step, since the other branch erases it, so
        // its value can only be `step`.
        ASSERT_EQ(table.get(key, -1), model.contains(key) ? step : -1);
        ASSERT_EQ((std::map<int, int>(table.begin(), table.end())), model);
    }
}

TEST(Set, KeepsItsOrderAndMayBeGivenItself) {
    intcoSet set{900, 0, -4, 0};
    // Source and target are one object: adding finds each element present already, and the removal
    // below has to end with an empty set. Equality ignores the order, iteration keeps it.
    set.add(set);
    EXPECT_THAT(set, ElementsAre(900, 0, -4));
    EXPECT_EQ(set, intcoSet({-4, 0, 900}));
    set.remove(set);
    EXPECT_TRUE(set.empty());

    // A size hint outside what a shift can make is held to one.
    for (const int power : {-1, 64}) {
        intcoSet hinted(power, 50);
        EXPECT_TRUE(hinted.add(power));
        EXPECT_TRUE(hinted.contains(power));
    }
}

constexpr coCallReason moved, renamed;

struct Listener : coReceiver {
    Listener(const coSender& sender, std::function<void()> on_call) : action(std::move(on_call)) {
        // `action` is initialised before the booking, so a call finds it set. The void pointer is
        // read as a coReceiver first and then cast down, because a base need not share the address
        // of the derived object.
        book_call(&sender, moved, [](void* receiver) {
            static_cast<Listener*>(static_cast<coReceiver*>(receiver))->action();
        });
    }
    std::function<void()> action;
};

TEST(Sender, CallsOnlyForTheReasonBookedAndPassesTheData) {
    const coSender sender(10);
    int calls = 0;
    {
        coReceiver receiver;
        receiver.book_call(&sender, moved, [](void*, void* data) { ++*static_cast<int*>(data); });
        EXPECT_FALSE(sender.send(renamed, &calls));
        EXPECT_TRUE(sender.send(moved, &calls));
    }
    EXPECT_FALSE(sender.any_calls_booked());
    EXPECT_EQ(calls, 1);
}

TEST(Sender, SurvivesWhatACallDoesToTheOtherParties) {
    std::unique_ptr<coSender> sender;
    std::unique_ptr<Listener> second;
    // `first` does the mischief while send is still at work. `second` must then not be called, and
    // in the second round send has to return true although its own sender is gone. The lambdas
    // capture by reference and so act on the objects of the current round.
    const std::function<void()> mischief[] = {[&] { second.reset(); }, [&] { sender.reset(); },
                                              [&] { second->unbook_call(sender.get(), moved); }};
    for (const auto& action : mischief) {
        sender = std::make_unique<coSender>();
        const Listener first(*sender, action);
        second = std::make_unique<Listener>(*sender, [] { ADD_FAILURE(); });
        EXPECT_TRUE(sender->send(moved));
    }
}

TEST(TriBlock, CopiesItsFeaturesAndKeepsThemApart) {
    giTriBlock block({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
    block.check_out<giNodeTU>().append({1, 2});
    block.check_out<pmTriMasks>().set(3, true);
    const giTriBlock copy(utCOPY, block);
    block.remove<giNodeTU>();

    EXPECT_EQ(block.get<giNodeTU>(), nullptr);
    EXPECT_EQ(copy.get<giNodeArc>(), nullptr);
    EXPECT_THAT(*copy.get<giNodeTU>(), ElementsAre(giPoint2(1, 2)));
    EXPECT_TRUE(copy.get<pmTriMasks>()->masked(3));
    EXPECT_FALSE(copy.get<pmTriMasks>()->masked(4));
}

TEST(TriBlock, KeepsTheBoxOfItsNodesUpToDate) {
    giTriBlock block;
    EXPECT_TRUE(block.nodes().get_box().empty());
    block.add_node({1, 1, 1});
    block.get<giNodeXYZ>()->set(4, {2, 3, 4});
    EXPECT_EQ(block.nodes().get_box(), giBox3(1, 1, 1, 2, 3, 4));
    // Lowering the one node at height 4 must shrink the box as well: its top falls from 4 to 1,
    // which merging the new point into the old box would not give.
    block.get<giNodeXYZ>()->edit()[4].z = 0;
    EXPECT_EQ(block.nodes().get_box(), giBox3(1, 1, 0, 2, 3, 1));
}

TEST(TriBlock, ChangesItsGenerationWithEveryWayOfEditingItAndNoOtherBlockHasIt) {
    giTriBlock block({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
    const giTriBlock& reading = block;
    // References kept from the start, as an application may keep them.
    giBoxArrPoint3& nodes = block.check_out<giNodeXYZ>();
    giTriArr& triangles = block.check_out<giTriNodes>();
    giNormArr& normals = block.check_out<giNodeNorm>();
    giColourcoPageArr& colours = block.check_out<pmTriColours>();
    pmLinkArr& links = block.check_out<pmTriLinks>();
    // Taken after the check-outs above, since a check-out counts as a change itself. The const
    // reads that follow must leave the number alone.
    const std::uint64_t start = block.generation();
    (void)std::as_const(nodes)[0];
    (void)std::as_const(triangles)[0];
    (void)std::as_const(colours).data();
    EXPECT_EQ(block.generation(), start);
    std::set<std::uint64_t> seen = {start};
    const auto changes = [&](const char* edit) {
        EXPECT_TRUE(seen.insert(block.generation()).second) << edit;
    };
    // The edits run in this order on one block and build on each other: triangle 0 2 3 needs the
    // node added first, and the masks must exist before they are removed. The kept references are
    // not used once the block is repaged, assigned or emptied.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"a node added",
         [&] {
             block.add_node({2, 2, 2});
         }},
        {"a triangle added", [&] { block.add_triangle(0, 2, 3); }},
        {"nodes taken for writing", [&] { block.get<giNodeXYZ>()->edit()[0].x = 5; }},
        {"normals checked out",
         [&] {
             block.check_out<giNodeNorm>().assign(4, {0, 0, 1});
         }},
        {"triangles taken for writing", [&] { (*block.get<giTriNodes>())[0][0] = 1; }},
        {"kept nodes set",
         [&] {
             nodes.set(1, {3, 0, 0});
         }},
        {"kept nodes changed in place", [&] { nodes.edit()[2].y = 4; }},
        {"kept triangles changed", [&] { triangles[0][0] = 0; }},
        {"kept triangles added to",
         [&] {
             triangles.push_back({0, 1, 3});
         }},
        {"kept normals changed",
         [&] {
             for (giVector3& n : normals)
                 n = {0, 1, 0};
         }},
        {"kept colours resized", [&] { colours.resize(2); }},
        {"kept colours set", [&] { colours.set(1, giColour(1, 0, 0)); }},
        {"kept links changed", [&] { links.assign(2, pmLink(1, -1, -1)); }},
        {"masks checked out", [&] { block.check_out<pmTriMasks>().set(1, true); }},
        {"a feature removed", [&] { block.remove<pmTriMasks>(); }},
        {"repaged", [&] { gi_repage_tri_block(block); }},
        {"assigned", [&] { block = giTriBlock(reading); }},
        {"emptied", [&] { block.clear(); }},
    };
    for (const auto& [edit, change] : edits) {
        change();
        changes(edit);
        // Reading leaves it as it is.
        const std::uint64_t now = block.generation();
        (void)reading.get<giNodeXYZ>();
        (void)reading.nodes().get_box();
        EXPECT_EQ(block.generation(), now) << edit;
    }
    const std::uint64_t copied = block.generation();
    const giTriBlock copy(utCOPY, block);
    EXPECT_EQ(block.generation(), copied);
    EXPECT_TRUE(seen.insert(copy.generation()).second);
    // A move gives new numbers on both sides, to the block moved into and to the one left behind.
    giTriBlock moved(std::move(block));
    EXPECT_TRUE(seen.insert(moved.generation()).second);
    changes("moved from");
}

TEST(TriBlock, TellsTheWatcherOfEachBlockDestroyed) {
    // Static storage lets the lambda reach the list without capturing it. The pointers in it are
    // only compared, as the blocks are gone by then.
    static std::vector<const giTriBlock*> destroyed;
    giTriBlock::watch_destruction([](const giTriBlock& block) { destroyed.push_back(&block); });
    const giTriBlock* where = nullptr;
    {
        const giTriBlock block({{0, 0, 0}}, {});
        where = &block;
        EXPECT_TRUE(destroyed.empty());
    }
    giTriBlock::watch_destruction(nullptr);
    { const giTriBlock unwatched; }
    EXPECT_THAT(destroyed, ElementsAre(where));
}

} // namespace
