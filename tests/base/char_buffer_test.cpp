#include <qvs/base/char_buffer.h>
#include <qvs/base/stream_buffer.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using testing::ElementsAre;

TEST(CharBuffer, PacksBytesBehindAHeaderAndResumesFromIt) {
    intcoPageArr array = {7, 7, 7, 7, 7};
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    {
        gsCharBuffCoInt buffer(&array, 1, 1);
        EXPECT_EQ(buffer.size(), 1);
        buffer.set_array(0, bytes, 5);
        EXPECT_EQ(buffer.size(), 3);
    }
    EXPECT_THAT(array, ElementsAre(7, 4, 0x01020304, 0x05000000, 7));

    const gsCharBuffCoInt resumed(&array, 1, 0);
    EXPECT_EQ(resumed.buff_size(), 5);
    EXPECT_EQ(resumed.get(3), 4);
}

TEST(CharBuffer, SkippedBytesReadAsZeroAndImpossiblePositionsAreIgnored) {
    intcoPageArr used_before = {-1, -1, -1};
    gsCharBuffCoInt packed(&used_before, 0, 1);
    gsCharBuffCoChar plain(16);
    for (gsCharBuff* buffer : std::initializer_list<gsCharBuff*>{&packed, &plain}) {
        for (const std::int64_t position : {6LL, -1LL, 1LL << 32})
            buffer->set(position, 9);
        unsigned char bytes[7];
        buffer->get_array(0, bytes, 7);
        EXPECT_THAT(bytes, ElementsAre(0, 0, 0, 0, 0, 0, 9));
        EXPECT_EQ(buffer->get(-1), 0);
        EXPECT_EQ(buffer->buff_size(), 7);
    }
}

void expect_same_as_a_string_buffer(gsCharBuff& buffer, int block_size) {
    basic_gsStreambuf ours(&buffer, block_size, std::ios::in | std::ios::out);
    std::stringbuf model;
    std::mt19937 random(block_size);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    const auto seek_both = [&](int offset, std::ios::seekdir from, std::ios::openmode which) {
        EXPECT_EQ(ours.pubseekoff(offset, from, which), model.pubseekoff(offset, from, which));
    };

    EXPECT_EQ(ours.sgetc(), EOF);
    for (int step = 0; step < 1000 && !testing::Test::HasFailure(); ++step) {
        std::string bytes(pick(1, 20), 0);
        std::generate(bytes.begin(), bytes.end(), std::ref(random));
        ours.sputn(bytes.data(), std::ssize(bytes));
        model.sputn(bytes.data(), std::ssize(bytes));

        const std::ios::seekdir origins[] = {std::ios::beg, std::ios::cur, std::ios::end};
        seek_both(pick(-40, 40), origins[pick(0, 2)], pick(0, 1) ? std::ios::in : std::ios::out);
        seek_both(0, std::ios::cur, std::ios::in); // as with a file, between writing and reading

        std::string expected = bytes;
        EXPECT_EQ(ours.sgetn(bytes.data(), std::ssize(bytes)),
                  model.sgetn(expected.data(), std::ssize(expected)));
        EXPECT_EQ(bytes, expected);
    }
    EXPECT_EQ(buffer.buff_size(), std::ssize(model.str()));
}

TEST(StreamBuffer, AgreesWithAStringBufferUnderRandomWritesSeeksAndReads) {
    for (const int block_size : {1, 7, 1024}) {
        SCOPED_TRACE(block_size);
        intcoPageArr array;
        gsCharBuffCoInt packed(&array, 3, 1);
        gsCharBuffCoChar plain(0);
        expect_same_as_a_string_buffer(packed, block_size);
        expect_same_as_a_string_buffer(plain, block_size);
    }
}

TEST(StreamBuffer, SeeksOnlyInItsOwnModeAndFlushesWhenDestroyed) {
    charcoPageArr array;
    gsCharBuffCoChar buffer(&array);
    {
        basic_gsStreambuf writer(&buffer, 64, std::ios::out);
        writer.sputn("ab", 2);
        EXPECT_EQ(writer.pubseekpos(0, std::ios::in), -1);
        EXPECT_TRUE(array.empty());
    }
    EXPECT_THAT(array, ElementsAre('a', 'b'));
}

} // namespace
