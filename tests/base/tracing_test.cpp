/*
 * Checks three debugging aids for reference-counted objects: the heap's serial numbers, the trace
 * of a single target object, and the tracer that follows events on registered objects. The first
 * two work through static state, so their tests switch it on, use it and put it back before they
 * end. The tracer tests share a fixture that owns the tracer and captures its output, and they
 * compare either the printed text or a string of message codes.
 */
#include <qvs/base/base.h>
#include <qvs/base/base_tracer.h>
#include <qvs/base/heap.h>

#include "support/captured_output.h"

#include <gmock/gmock.h>

#include <memory>

using testing::HasSubstr;

namespace {

std::string address_of(const qvBase& object) {
    return (std::ostringstream() << static_cast<const void*>(&object)).str();
}

TEST(Heap, NumbersTheObjectsMadeWhileItIsEnabled) {
    const qvBase before;
    gsHeap::enable(1);
    const qvBase first;
    { const qvBase second; }
    // A copy gets a number of its own. It is 3 because the destroyed second object used up 2,
    // which is not given out again.
    const qvBase third(first);
    EXPECT_EQ(gsHeap::serial_number(&before), 0);

    std::ostringstream out;
    gsHeap::print(out);
    EXPECT_EQ(out.str(), "gsHeap {\n" + address_of(first) + " 1\n" + address_of(third) + " 3\n}\n");

    // Clearing also restarts the numbering, so an object made before tracking began can be added
    // by hand as number 1. With the heap disabled, adding gives 0.
    gsHeap::clear();
    EXPECT_EQ(gsHeap::object_add(&before), 1);
    gsHeap::enable(0);
    EXPECT_EQ(gsHeap::object_add(&first), 0);
    gsHeap::clear();
}

TEST(Base, TracesOnlyTheTargetOfAnAction) {
    const qvBase target;
    CapturedOutput error_output(std::cerr);
    qvBase::s_unreference_trace_target = &target;
    qvBase().trace(qvTRACE_UNREFERENCE);
    target.trace(qvTRACE_REFERENCE);
    target.trace(qvTRACE_UNREFERENCE);
    // The target is a static pointer to a local object, so it must be reset before that object
    // goes out of scope.
    qvBase::s_unreference_trace_target = nullptr;
    EXPECT_EQ(error_output.take(), "qvBase::trace. unref. 0\n");
}

} // namespace

class qvBaseTracerTest : public testing::Test {
protected:
    /// Plays the events named by their first letters, and gives each one's message code, or '-'.
    std::string play(const qvBase* object, std::string_view events) {
        std::string codes;
        // The result is dropped on purpose: this call keeps a code left by earlier work from being
        // taken for the first event's.
        qvBaseTracer::last_message();
        for (const char event : events) {
            (*tracer.*(event == 'r'   ? &qvBaseTracer::reference
                       : event == 'u' ? &qvBaseTracer::unreference
                       : event == 'q' ? &qvBaseTracer::qnreference
                                      : &qvBaseTracer::destroy))(object);
            // The code is an index into this string, so it must lie from 0 to 9, where 9 stands
            // for no message.
            codes += "012345678-"[qvBaseTracer::last_message()];
        }
        return codes;
    }

    const std::unique_ptr<qvBaseTracer> tracer{qvBaseTracer::find_tracer()};
    CapturedOutput output;
};

TEST_F(qvBaseTracerTest, FollowsAtMostTenObjectsOnceEach) {
    const qvBase objects[11];
    EXPECT_TRUE(tracer->add(objects));
    const std::string rule(67, '=');
    EXPECT_EQ(output.take(), "\n" + rule + "\n*** qvBaseTrace::add(): qvBase* = " +
                                 address_of(*objects) + "\n" + std::string(67, '-') +
                                 "\nqvBaseTracerObject[0] {\n  qvBase* = " + address_of(*objects) +
                                 "\nqvBase {\n  reference count is 0\n}\n"
                                 "  Internal Counter = 0\n}\n" +
                                 rule + "\n");

    // Object 0 is already in and is refused as a duplicate, 1 to 9 fill the remaining slots, and
    // object 10 finds the tracer full. Once object 4 is removed, object 10 takes its slot.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(tracer->add(&objects[i]), i > 0 && i < 10) << i;
    EXPECT_THAT(output.take(), AllOf(HasSubstr("*** WARNING: The object is being traced\n"),
                                     HasSubstr("*** WARNING: The tracer is full\n")));

    EXPECT_TRUE(tracer->remove(&objects[4]));
    EXPECT_FALSE(tracer->remove(&objects[4]));
    output.take();
    EXPECT_TRUE(tracer->add(&objects[10]));
    EXPECT_THAT(output.take(), HasSubstr("qvBaseTracerObject[4]"));
}

TEST_F(qvBaseTracerTest, ReportsEventsThatAnObjectsHistoryForbids) {
    auto object = std::make_unique<qvBase>();
    EXPECT_EQ(play(object.get(), "ruqd"), "----");
    EXPECT_EQ(output.take(), "");

    tracer->add(object.get());
    // If every event moved the counter by one, four references would cancel three unreferences and
    // one qnreference. The count of -2 printed below shows that some events leave it alone.
    EXPECT_EQ(play(object.get(), "urrqduurdrd"), "3--54--8-77");

    object.reset();
    // The object no longer exists here, yet its entry and count are still printed.
    tracer->print();
    EXPECT_THAT(output.take(), HasSubstr("  Internal Counter = -2\n}\nqvBaseTracerObject[1]"));
}
