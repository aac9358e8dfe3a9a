#include <qvs/base/base64.h>
#include <qvs/base/stream_utils.h>

#include <qvs/platform/geometry/box.h>

#include <gmock/gmock.h>

#include <bit>
#include <climits>
#include <numbers>
#include <random>
#include <sstream>

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using Codec = gsStreamUtils;

TEST(StreamCodec, IntegersHaveTheirDocumentedBytes) {
    const std::pair<int, std::string> cases[] = {
        {0, "\0"s},
        {127, "\x7F"},
        {128, "\x80\x01"},
        {300, "\xAC\x02"},
        {-1, "\x81\x40"},
        {-128, "\x80\x41"},
        {8191, "\xFF\x3F"},
        {8192, "\x80\x80\x01"},
        {-8192, "\x80\xC0\x01"},
        {1048576, "\x80\x80\x80\x01"},
        {INT_MAX, "\xFF\xBF\xFF\xFF\x0F"},
        {INT_MIN, "\x80\xC0\x80\x80\x10"},
    };
    for (const auto& [value, bytes] : cases) {
        std::stringstream stream;
        Codec::write_int(stream, value);
        EXPECT_EQ(stream.str(), bytes) << value;
        int read = 42;
        EXPECT_TRUE(Codec::read_int(stream, read));
        EXPECT_EQ(read, value);
    }
}

/// One of everything that the codec carries.
struct Record {
    int number = 42;
    int truth = 42;
    int fixed = 42;
    double real = 42;
    utString text = "old";
    charcoPageArr bytes = {'?'};
    intcoPageArr numbers = {42};
    intcoPageArr fixed_numbers = {42};
    giBox2 rectangle;
    giBox3 box;

    bool read(std::istream& in) {
        Codec::read_bool(Codec::read_int(in, number), truth);
        Codec::read_double(Codec::read_int32_fixed_width(in, fixed), real);
        Codec::read(Codec::read_string(in, text), bytes);
        Codec::read_int32_fixed_width(Codec::read(in, numbers), fixed_numbers);
        return !Codec::read(Codec::read(in, rectangle), box).fail();
    }
};

std::string written_record() {
    std::ostringstream out;
    Codec::write_bool(Codec::write_int(out, -300), 5);
    Codec::write_double(Codec::write_int32_fixed_width(out, -2), 1.5);
    Codec::write(Codec::write_string(out, "a\0b"s), charcoPageArr{'\xFF', 'x'});
    Codec::write_int32_fixed_width(Codec::write(out, intcoPageArr{1, 300}), intcoPageArr{258});
    Codec::write(Codec::write(out, giBox2(1, 2, 3, 4)), giBox3(1, 2, 3, 4, 5, 6));
    return out.str();
}

TEST(StreamCodec, ARecordHasItsDocumentedBytesAndReadsBack) {
    const std::string bytes = written_record();
    EXPECT_THAT(bytes, testing::StartsWith("\xAC\x42\1\xFF\xFF\xFF\xFE\x3F\xF8\0\0\0\0\0\0"
                                           "\3a\0b\2\xFFx\2\1\xAC\2\1\0\0\1\2"
                                           "\x3F\xF0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0"s));
    std::istringstream in(bytes);
    Record record;
    ASSERT_TRUE(record.read(in));
    EXPECT_EQ(std::tie(record.number, record.truth, record.fixed, record.real),
              std::tuple(-300, 1, -2, 1.5));
    EXPECT_EQ(record.text, "a\0b"s);
    EXPECT_THAT(record.bytes, ElementsAre('\xFF', 'x'));
    EXPECT_THAT(record.numbers, ElementsAre(1, 300));
    EXPECT_THAT(record.fixed_numbers, ElementsAre(42, 258));
    EXPECT_EQ(record.rectangle, giBox2(1, 2, 3, 4));
    EXPECT_EQ(record.box, giBox3(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(in.peek(), EOF);
}

TEST(StreamCodec, EveryTruncationFailsAndStoresNoHalfReadValue) {
    const std::string bytes = written_record();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        std::istringstream in(bytes.substr(0, length));
        Record record;
        EXPECT_FALSE(record.read(in));
        EXPECT_EQ(record.number, length < 2 ? 42 : -300);
        EXPECT_EQ(record.real, length < 15 ? 42 : 1.5);
        EXPECT_EQ(record.text, length < 16 ? "old" : "a\0b"s.substr(0, length - 16));
        EXPECT_TRUE(record.box.empty());
    }
}

TEST(StreamCodec, ACorruptCountTakesMemoryOnlyForWhatArrives) {
    const auto read_damaged = [](auto array) {
        std::istringstream in("\xFF\xBF\xFF\xFF\x0F\1\2");
        EXPECT_FALSE(Codec::read(in, array));
        EXPECT_THAT(array, ElementsAre(1, 2));
        EXPECT_LE(array.capacity(), 1u << 16);
    };
    read_damaged(intcoPageArr());
    read_damaged(charcoPageArr());
}

TEST(StreamCodec, EmptyThingsAndOddTruthValuesReadBackAsDocumented) {
    giBox3 empty_by_x(1, 2, 3, 4, 5, 6);
    empty_by_x.min.x = DBL_MAX;
    std::stringstream stream;
    Codec::write_int(Codec::write_string(Codec::write(stream, empty_by_x), ""), 2);

    Record record;
    record.box = giBox3(0, 0, 0, 1, 1, 1);
    Codec::read_bool(Codec::read_string(Codec::read(stream, record.box), record.text),
                     record.truth);
    EXPECT_TRUE(record.box.empty());
    EXPECT_TRUE(record.text.is_null());
    EXPECT_EQ(record.truth, 0);
}

TEST(StreamCodec, CopiesWholePiecesBetweenStreams) {
    std::string source(10000, 0);
    std::generate(source.begin(), source.end(), std::mt19937(1));
    const struct {
        std::int64_t count, chunk_size;
        int result;
        std::size_t copied;
    } cases[] = {
        {10000, 4096, 1, 10000}, {8192, 4096, 1, 8192},  {9000, INT64_MAX, 1, 9000},
        {0, 16, 1, 0},           {10001, 4096, 0, 8192}, {INT64_MAX, INT64_MAX, 0, 0},
        {10, 0, 0, 0},           {10, -1, 0, 0},         {-1, 16, 0, 0},
    };
    for (const auto& [count, chunk_size, result, copied] : cases) {
        std::istringstream in(source);
        std::ostringstream out;
        EXPECT_EQ(Codec::append_stream_to_stream(in, count, out, chunk_size), result) << count;
        EXPECT_TRUE(out.str() == source.substr(0, copied)) << count;
    }
}

TEST(Base64, AgreesWithTheVectorsOfRfc4648) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\x14\xFB\x9C\x03\xD9\x7E", "FPucA9l+"},
    };
    for (const auto& [bytes, text] : vectors) {
        charcoPageArr array;
        gsBase64::decode(text, array);
        EXPECT_EQ(std::string(array.begin(), array.end()), bytes);
        EXPECT_EQ(gsBase64::encode(array), text);
    }
}

TEST(Base64, DecodingStopsAtTheFirstForeignCharacterAndAppends) {
    for (const char* text : {"YWJj=YWJj", "YWJj\nYWJj", "YWJj\xE4YWJj", "YWJj-_", "YWJjY"})
        EXPECT_EQ(base64_decode(text), "abc") << text;
    charcoPageArr array = {'x'};
    gsBase64::decode("YW Jj", array);
    EXPECT_THAT(array, ElementsAre('x', 'a'));
}

TEST(Base64, CarriesADoubleBitForBit) {
    EXPECT_EQ(gsBase64::encode(1.0), "P/AAAAAAAAA=");
    double read = 0;
    // The last one has the bytes of a signalling NaN once they are reversed.
    for (const double value :
         {-0.0, std::numbers::pi, std::bit_cast<double>(0x010000000000F07FLL)}) {
        EXPECT_TRUE(gsBase64::decode(gsBase64::encode(value), read));
        EXPECT_EQ(std::bit_cast<std::int64_t>(read), std::bit_cast<std::int64_t>(value));
    }
    EXPECT_FALSE(gsBase64::decode("P/AAAAAAAAAAAAAA", read));
    EXPECT_EQ(read, 0);
}

} // namespace
