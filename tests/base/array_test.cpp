/*
 * Tests the array, counted pointer and string classes, with an eye to growth, shrinking and
 * objects that are assigned from themselves. The array is compared with a std::vector that gets
 * the same random edits.
 */
#include <qvs/base/array.h>
#include <qvs/base/counted_pointer.h>
#include <qvs/base/handle.h>
#include <qvs/base/text_buffer.h>

#include <gmock/gmock.h>

#include <random>

namespace {

std::vector<int> values_of(const qvArray<int>& array) {
    std::vector<int> values;
    // The iterator starts before the first element, so it is stepped before each read.
    for (gsArrIterator<qvArray<int>, int> it(&array); ++it;)
        values.push_back(it());
    return values;
}

TEST(Array, AgreesWithAVectorAndNeverMovesAnElement) {
    std::mt19937 random(3);
    qvArray<int> array;
    std::vector<int> model;
    std::vector<const int*> addresses;
    for (int step = 1; step < 2000; ++step) {
        if (random() % 4 != 0) {
            array.append(step);
            model.push_back(step);
        } else {
            // Sizes run from -5 to 74, and a negative one must act like 0.
            const int size = static_cast<int>(random() % 80) - 5;
            array.set_size(size);
            model.resize(std::max(size, 0));
        }
        ASSERT_EQ(values_of(array), model);

        // The addresses are cut and grown with the model, so a new place holds null and takes its
        // element's address at first sight. Later steps must find the element still there.
        addresses.resize(model.size());
        for (int i = 0; i < array.size(); ++i)
            ASSERT_EQ(&array[i], addresses[i] ? addresses[i] : addresses[i] = &array[i]);
    }
}

TEST(Array, CopiesItsElementsAndSurvivesBecomingItself) {
    qvArray<int> array;
    for (const int value : {1, 2, 3, 4})
        array.append(value);
    array.become(array);
    const qvArray<int> copy(array);
    array[0] = 9;
    EXPECT_THAT(values_of(copy), testing::ElementsAre(1, 2, 3, 4));
}

TEST(Array, ReleasesWhatItDropsWhenItShrinks) {
    const qvHandle<qvBase> object = new qvBase;
    qvArray<qvCHandle<qvBase>> array;
    for (int i = 0; i < 10; ++i)
        array.append(object);
    array.set_size(4);
    // One reference is the handle's, and four belong to the entries that are left.
    EXPECT_EQ(object->reference_count(), 1 + 4);
}

struct Node {
    gsPrfNC<Node> next;
};

TEST(CountedPointer, CanBeAssignedAPointerThatOnlyItsOldObjectKeepsAlive) {
    gsPrfNC<Node> head(new Node{gsPrfNC<Node>(new Node)});
    const Node* const second = head->next;
    // The right side lives inside the node that head is about to release, so the assignment must
    // take hold of the second node before it lets go of the first.
    head = head->next;
    EXPECT_EQ(head.pointer(), second);
    EXPECT_EQ(head.count(), 1);
    EXPECT_FALSE(head->next);
}

TEST(CountedPointer, LeavesAnUnownedObjectAlone) {
    const Node node;
    const auto pointer = gsPrf<Node>::unowned(&node);
    const gsPrf<Node> copy = pointer;
    EXPECT_EQ(copy.pointer(), &node);
    // The node is on the stack, so neither pointer may count it or delete it.
    EXPECT_EQ(copy.count(), 0);
}

TEST(TextBuffer, GrowsBeyondItsFirstCapacity) {
    qvString text(1);
    text.concat("abc");
    text.concat("defgh", 2);
    text.concat("x", -1);
    text.concat(text.text());
    // The text is abc, then abcde, unchanged by the length of -1, then abcdeabcde once appended to
    // itself. The 3 is the number of characters taken off the end, which leaves seven.
    text.truncate(3);
    EXPECT_STREQ(text.text(), "abcdeab");
    EXPECT_EQ(text.length(), 7);
}

} // namespace
