/*
 * Checks the lifetime and contents of the state that qvS objects share: close functions, error and
 * break handlers, leak reports, debug flags, the lists of renderers and views, line styles and the
 * dump. The SystemLifetime tests open and close the library themselves, because they watch the
 * first object come and the last one go. The System tests start from the fixture's open library
 * and log of errors. Much of this state is static, so a test that changes what outlives a close
 * has to put it back.
 */
#include <qvs/base/leak_checker.h>
#include <qvs/base/table.h>
#include <qvs/driver/line_fount.h>
#include <qvs/element/line_attributes.h>
#include <qvs/system/system.h>

#include "support/captured_output.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Collects the letters of the close functions in the order they run.
std::string calls;

// Each letter makes a function with an address of its own, and the same letter gives the same
// address, so registering a letter twice registers one function twice.
template <char Name>
void note_call() {
    calls += Name;
}

// The function for a is registered before there is an object and again later. It keeps its first
// place and runs once: a, b, c run backwards as cba, whereas moving it at the second registration
// would give cab.
TEST(SystemLifetime, CloseFunctionsRunOnceNewestFirstWhenTheLastObjectGoes) {
    calls.clear();
    qvS::add_close_function(note_call<'a'>);
    {
        const qvS own;
        qvSopen();
        for (const auto function : {note_call<'b'>, note_call<'a'>, note_call<'c'>})
            qvS::add_close_function(function);
        qvSclose();
        // The object made by qvSopen is gone, but own still holds the shared state, so no close
        // function has run yet.
        EXPECT_FALSE(qvSis_open());
        EXPECT_EQ(calls, "");
    }
    EXPECT_EQ(calls, "cba");

    // The earlier run used up the registrations: this cycle adds only b. The second qvSclose finds
    // nothing open and adds nothing.
    qvSopen();
    qvS::add_close_function(note_call<'b'>);
    qvSclose();
    qvSclose();
    EXPECT_EQ(calls, "cbab");
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 0);
}

TEST(SystemLifetime, OnlyTheFirstObjectRestoresTheErrorFunctionAndTheBreakChecker) {
    const auto install_own = [] {
        qvS::seterrfunc([](int) {});
        qvS::set_break_checker([] { return 7; });
    };
    // Set before any object exists, so that opening has something to replace. The flag turns the
    // checker's 7 into 1, and further down its -1 into 0.
    install_own();
    EXPECT_EQ(qvSbreak_flag(), 1);

    qvSopen();
    EXPECT_EQ(the_qvS_break_flag, 0);
    EXPECT_EQ(qvS::break_check(), 0);
    EXPECT_EQ(qvS::queryerrfunc(), &qv_print_error);

    install_own();
    // A second object, made while the first is alive, must leave the application's handlers in
    // place.
    const qvS second;
    EXPECT_EQ(qvS::break_check(), 7);
    EXPECT_NE(qvS::queryerrfunc(), &qv_print_error);

    qvS::set_break_checker([] { return -1; });
    EXPECT_EQ(qvSbreak_flag(), 0);
    qvSclose();
}

// Runs in a child process, since the shared state stays for good and would spill into later tests.
// Exit code 1 tells that qvSis_open is false while the count is still 1; code 0 would mean that it
// is still open.
TEST(SystemLifetimeDeathTest, ASecondOpenKeepsTheSharedStateForGood) {
    const auto open_twice_and_close_twice = [] {
        qvSopen();
        qvSopen();
        qvSclose();
        qvSclose();
        std::_Exit(qvSis_open() ? 0 : qvS::count);
    };
    EXPECT_EXIT(open_twice_and_close_twice(), testing::ExitedWithCode(1), "");
}

TEST(SystemLifetime, ClosingReportsLeaksOnceForEachDebugFlag) {
    const std::string report = "\nInstance Counter Statistics\n===========================\n"
                               "Miscellaneous\n-------------\n\n"
                               "Containers\n----------\nqvBaseList: 2\n\n"
                               "Attributes\n----------\n\n"
                               "Primitives\n----------\n\n"
                               "===========================\n\n";
    // Both tables are alive across the two closes and are counted under qvBaseList, hence the 2 in
    // the report.
    const qvTable leaked[2];
    CapturedOutput output;
    std::string expected;
    // The flags add up: the first pass prints one report, the second has both flags on and prints
    // two, so the expected text grows by one report a pass.
    for (const qvDebugFlagType flag : {qvDB_FLAG_TRACE_EVENTS, qvDB_FLAG_INSTANCE_COUNTING}) {
        qvS::debug_flag(flag, 1);
        qvSopen();
        qvSclose();
        EXPECT_EQ(output.take(), expected += report);
    }
    // The flags outlive the library's closing, so they are cleared here to keep later closes
    // quiet.
    qvS::debug_flag(qvDB_FLAG_TRACE_EVENTS, 0);
    qvS::debug_flag(qvDB_FLAG_INSTANCE_COUNTING, 0);
}

TEST(LeakChecker, StoresAndListsTheCountsInTheSameOrder) {
    const qvTable table;
    int counts[200] = {};
    // The result is the smaller of the room given and the 137 counters there are. With room for 23
    // the entries 0 to 22 are filled and counts[23] stays 0; with room for 200 it gets the count
    // of the one table.
    EXPECT_EQ(gsLeakChecker::store_instance_counters(counts, -3), -3);
    EXPECT_EQ(gsLeakChecker::store_instance_counters(counts, 23), 23);
    EXPECT_EQ(counts[23], 0);
    EXPECT_EQ(gsLeakChecker::store_instance_counters(counts, 200), 137);
    EXPECT_EQ(counts[23], 1);
    EXPECT_EQ(gsLeakChecker::all_instance_counts(), 1);

    std::ostringstream out;
    gsLeakChecker::print_instance_counters(out, 1);
    const std::string report = out.str();
    // A counter takes one line with one colon, so the colons must match the 137 stored. Counters
    // at zero are listed too, unlike in the report on closing.
    EXPECT_EQ(std::count(report.begin(), report.end(), ':'), 137);
    EXPECT_THAT(report, HasSubstr("qvOGLTexObject: 0\n\nContainers\n----------\n"
                                  "qvAttributeArray: 0\nqvBaseList: 1\n"));
}

using System = OpenLibrary;

// The setter and both queries log error 2530, and the queries return 0 for an index past the end
// or below 0.
TEST_F(System, RejectsADebugFlagThatDoesNotExist) {
    qvS::debug_flag(qvMAX_DEBUG_FLAG_TYPE, 1);
    EXPECT_EQ(qvS::debug_flag(qvMAX_DEBUG_FLAG_TYPE), 0);
    EXPECT_EQ(qvS::debug_flag(qvDebugFlagType{-1}), 0);
    EXPECT_THAT(errors.take(), ElementsAre(2530, 2530, 2530));
}

TEST_F(System, ReportsAFailedTessellationUnlessTheApplicationWantsToHearOfIt) {
    const qvLineStyle element(qvSOLID_LINE);
    // Static, because a lambda without captures is needed for a plain function pointer and it can
    // still reach this variable.
    static const qvGraphicalElement* heard_of = nullptr;
    qvS::set_tessellation_failure_callback([](const qvGraphicalElement& e) { heard_of = &e; });
    qvS::call_tessellation_failure_callback(element);
    EXPECT_EQ(heard_of, &element);

    qvS::set_tessellation_failure_callback(nullptr);
    qvS::call_tessellation_failure_callback(element);
    EXPECT_THAT(errors.take(), ElementsAre(2820));
}

/// The lists never follow their pointers, so the letters of this text can stand for views.
char view_names[] = "abcd";

// Turns a letter into the address of that letter in view_names; listed_views casts it back. Only a
// to d are valid.
qvView* view(char name) {
    return reinterpret_cast<qvView*>(&view_names[name - 'a']);
}

std::string listed_views() {
    std::string names;
    for (auto it = qvS::view_it(); ++it;)
        names += *reinterpret_cast<char*>(it());
    return names;
}

TEST_F(System, TheCursorOfTheViewListStaysOnItsView) {
    qvS::add(view('a'));
    qvS::add_bottom(view('b'));
    qvS::add_top(view('c'));
    EXPECT_EQ(qvS::read_view(), view('a'));
    // The list is now c, a, b, b, with the cursor on a. Searching for b gives 2, the first of the
    // two.
    qvS::add(view('b'));
    EXPECT_EQ(listed_views(), "cabb");
    EXPECT_EQ(qvS::find_view(view('b')), 2);
    EXPECT_EQ(qvS::find_view(view('d')), -1);

    EXPECT_TRUE(qvS::ith_view(1));
    // Removing d, which is not listed, changes nothing, and removing b takes out one of the two.
    // The cursor stays on a although its index drops from 1 to 0.
    for (const char name : {'c', 'd', 'b'})
        qvS::remove(view(name));
    EXPECT_EQ(listed_views(), "ab");
    EXPECT_EQ(qvS::read_view(), view('a'));
    EXPECT_TRUE(qvS::next_view());
    EXPECT_FALSE(qvS::next_view());
}

TEST_F(System, TheListsEndWithTheSharedState) {
    qvS::add(view('a'));
    qvSclose();
    // With the shared state gone, adding and removing have no effect, and the next open starts
    // with empty lists.
    qvS::remove(view('a'));
    qvS::add(view('b'));
    EXPECT_EQ(qvS::read_view(), nullptr);
    qvSopen();
    EXPECT_EQ(qvS::number_views(), 0);
}

TEST_F(System, SharesTheSixSoftwareLineStyles) {
    gsLineFount* fount = qvS::software_line_fount();
    ASSERT_NE(fount, nullptr);
    fount->scale_factor(5.0);
    // The first dash of each style, along x from 0 to 100.
    const double first_dash[] = {100, 5, 15, 20, 40, 50};
    // Style 0 runs unbroken over the full 100. For the others the first visible piece is the first
    // dash, so draw_between has to start the pattern afresh.
    for (unsigned style = 0; style < 6; ++style) {
        fount->draw_between(giPoint2(0, 0), giPoint2(100, 0), style);
        giPoint2 start, end;
        ASSERT_TRUE(fount->next_visible_segment(&start, &end)) << style;
        EXPECT_EQ(end.x - start.x, first_dash[style]) << style;
    }
    qvSclose();
    EXPECT_EQ(qvS::software_line_fount(), nullptr);
    qvSopen();
}

TEST_F(System, DumpsItsStateAndTheAddressesOfItsRenderersAndViews) {
    // This address is no real renderer, so the dump must stay at depth 0, where it prints
    // addresses without going into the objects.
    auto* const renderer = reinterpret_cast<qvRenderer*>(&view_names[3]);
    qvS::add(renderer);
    qvS::add_bottom(view('a'));
    qvS::add_bottom(view('b'));
    // Sets the code that the dump shows as ier. Taking the error out of the log afterwards does
    // not reset that code.
    qvS::err(460);
    errors.take();
    std::ostringstream out;
    qvS::print(out, 0);
    const auto address = [](const void* object) { return printed(object); };
    EXPECT_THAT(out.str(), StartsWith("qvS {\ninitialisation count is 1\nbreak flag is 0\n"
                                      "error code ier is 460\n"
                                      "error reporting function is a user function\n"
                                      "Renderer 0 is " +
                                      address(renderer) + "\nView 0 is " + address(view('a')) +
                                      "\nView 1 is " + address(view('b')) + "\n"));

    // Null selects the standard function and returns the one in place, which is put back after the
    // dump. The stream still holds the first dump, but that one says user function, so the match
    // can only come from the second.
    const qvErrorFunction log = qv_set_error_function(nullptr);
    qvS::print(out, 0);
    qv_set_error_function(log);
    EXPECT_THAT(out.str(), HasSubstr("\nerror reporting function is standard function\n"));
}

} // namespace
