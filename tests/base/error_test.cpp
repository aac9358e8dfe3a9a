#include <qvs/base/error.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

std::vector<int> reported;

class Errors : public testing::Test {
protected:
    void TearDown() override {
        reported.clear();
        qv_set_error_function(nullptr);
        qv_set_open_flag(false);
    }

    static void record(int code) { reported.push_back(code); }
};

} // namespace

TEST_F(Errors, AreFollowedByAReminderWhileTheLibraryIsClosed) {
    qv_set_error_function(record);
    qvSerr(110);
    EXPECT_EQ(qv_last_error, 110);

    qv_set_open_flag(true);
    qvSerr(5);
    EXPECT_EQ(qv_last_error, 5);
    EXPECT_THAT(reported, ElementsAre(110, 2740, 5));
}

TEST_F(Errors, GoToStandardOutputOnceTheUsersFunctionIsRemoved) {
    qv_set_open_flag(true);
    qv_set_error_function(record);
    EXPECT_EQ(qv_set_error_function(nullptr), record);
    EXPECT_EQ(qv_error_function(), qv_print_error);

    testing::internal::CaptureStdout();
    qvSerr(2820);
    qvSerr(600);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR 2820 in QVS\nTessellation failure\nERROR 600 in QVS\n\n");
}

TEST(ErrorMessages, FallBackToTheFirstForUnknownCodes) {
    const std::string unknown = "Error in qvS::err, error number supplied was not valid";
    int known = 0;
    for (int code = -10; code < 3000; ++code)
        known += qv_error_message(code) != unknown;
    EXPECT_EQ(known, 263);
    EXPECT_STREQ(qv_error_message(2850),
                 "Error expose called recursively inside renderer begin/end ");
}

TEST(ErrorMessages, AreTerminatedOnlyWhenTheBufferHasRoom) {
    using namespace std::string_literals;
    const struct {
        int size;
        int length;
        std::string buffer;
    } cases[] = {{21, 20, "Tessellation failure\0."s},
                 {20, 20, "Tessellation failure.."},
                 {10, 10, "Tessellati............"},
                 {-1, 0, "......................"}};
    for (const auto& expected : cases) {
        std::string buffer(22, '.');
        int length = -1;
        qv_error_message(2820, buffer.data(), expected.size, &length);
        EXPECT_EQ(buffer, expected.buffer);
        EXPECT_EQ(length, expected.length);
    }
}
