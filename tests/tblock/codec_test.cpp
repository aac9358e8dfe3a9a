/*
 * Checks the compact codecs for integers, points, vectors and triangle strips: the exact bytes
 * they write, that reading gives back what was written, and how they treat damaged input. The
 * small helpers fill an object, write it, read it back and walk it, and they also build streams by
 * hand, piece by piece. The larger codecs are made of the smaller ones, so a test can take a
 * compound stream apart by reading its parts in order. Random tests use fixed seeds and so run the
 * same way each time.
 */
#include <qvs/tblock/quantized_points.h>
#include <qvs/tblock/quantized_vectors.h>
#include <qvs/tblock/rl_seq.h>
#include <qvs/tblock/seq_ints.h>
#include <qvs/tblock/stripped_tris.h>

#include <qvs/base/stream_utils.h>

#include "support/geometry.h"
#include "support/meshes.h"

#include <climits>
#include <random>
#include <sstream>

namespace {

using testing::ElementsAre;
using Values = std::vector<int>;

// Built from a range rather than a literal, so that zero bytes are kept.
std::string bytes(std::initializer_list<unsigned char> values) {
    return {values.begin(), values.end()};
}

// Joins the values in the form write_int gives them. Tests use it to build headers that no object
// would write.
std::string integers(const Values& values) {
    std::ostringstream out;
    for (const int value : values)
        gsStreamUtils::write_int(out, value);
    return out.str();
}

std::string written(const auto& object) {
    std::ostringstream out;
    object.write(out);
    return out.str();
}

// Reads one object and leaves the stream just after it, so repeated calls take a compound record
// apart.
template <class Object>
Object next_in(std::istream& in) {
    Object object;
    EXPECT_TRUE(object.read(in));
    return object;
}

template <class Object>
Object streamed(const Object& object) {
    std::istringstream in(written(object));
    return next_in<Object>(in);
}

// Reads into a copy and reports only whether the stream survived. Bytes left over at the end do
// not count as a failure.
template <class Object>
bool can_read(const std::string& stream, Object object = {}) {
    std::istringstream in(stream);
    return !object.read(in).fail();
}

// Works on its own copy of the empty object, which brings the widths and signedness to use.
template <class Object>
Object filled(Object object, const Values& values) {
    for (const int value : values)
        object.append(value);
    return object;
}

// Iterators here start before the first entry: ++it advances and says whether there is an entry,
// and it() reads it.
Values walk(auto it) {
    Values values;
    while (++it)
        values.push_back(it());
    return values;
}

giAngle degrees(double value) {
    return {giAngleDegrees, value};
}

TEST(SelIntArray, PacksFromTheTopBitDown) {
    const auto array = filled(gsSelIntArray(5, 0, 0), {1, 2, 3, 31, 0, 7, 4});
    std::stringstream stream;
    array.write_int32_fixed_width(stream);
    // Seven fields of 5 bits take 35 bits, hence two words. The first six, 00001 00010 00011 11111
    // 00000 00111, and the top two bits of 00100 make 0887F01C; the remaining 100 starts the next
    // word as 80.
    EXPECT_EQ(stream.str(), bytes({5, 7, 2, 0x08, 0x87, 0xF0, 0x1C, 0x80, 0, 0, 0, 0}));

    // Reading must replace the signedness and the entries that the array already had, not add to
    // them.
    auto used = filled(gsSelIntArray(5, 1, 0), {-9, 9});
    used.read_int32_fixed_width(stream);
    EXPECT_EQ(used, array);
}

TEST(SelIntArray, WritesWordsAsIntegersWithTheSignsApart) {
    gsSelIntArray full(32, 0, 0);
    // Setting the entry just past the end grows the array. This magnitude does not fit an int, so
    // get returns it as -1.
    full.set_magnitude(0, 0xFFFFFFFF);
    const struct {
        gsSelIntArray array;
        std::string stream;
        int first;
    } cases[] = {
        // 01 10 11 from the top: the word 0x6C000000, whose fourth field is 0x40 and fifth 13
        {filled(gsSelIntArray(2, 0, 0), {1, 2, 3}), bytes({2, 3, 1, 0x80, 0x80, 0x80, 0xC0, 13, 0}),
         1},
        // 011 from the top, then the sign bits: one bit, in one byte
        {filled(gsSelIntArray(3, 1, 0), {-3}),
         bytes({3, 1, 1, 0x80, 0x80, 0x80, 0x80, 12, 1, 1, 1, 1}), -3},
        {full, bytes({32, 1, 1, 0x81, 0x40, 0}), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.array), c.stream);
        EXPECT_EQ(streamed(c.array).get(0), c.first);
    }
}

TEST(SelIntArray, AgreesWithAVectorAtEveryWidth) {
    std::mt19937 random(1);
    for (int bits = 1; bits <= 32; ++bits) {
        gsSelIntArray array(bits, 1, 0);
        Values model;
        for (int step = 0; step < 100; ++step) {
            // The mask with INT_MAX keeps the magnitude within an int at width 32, so that it can
            // be negated.
            const int magnitude = static_cast<int>(random() & array.max_magnitude() & INT_MAX);
            const int value = random() % 2 ? magnitude : -magnitude;
            // The index may equal the size, in which case set has to append; otherwise it
            // overwrites an entry, which may also change its sign.
            const int index = static_cast<int>(random() % (model.size() + 1));
            model.resize(std::max<int>(model.size(), index + 1));
            array.set(index, model[index] = value);
        }
        EXPECT_EQ(walk(streamed(array).it()), model) << bits;
    }
}

TEST(SelIntArray, IgnoresWhatARemovedEntryLeftBehind) {
    // The first field takes the upper 20 bits of a word, and the second fills the lower 12 and
    // runs 8 bits into the next. After the removal those 12 bits belong to no entry and must not
    // show in the stream or in a comparison.
    auto array = filled(gsSelIntArray(20, 0, 0), {5, 0xFFFFF});
    EXPECT_EQ(array.remove_last(), 0xFFFFF);
    EXPECT_EQ(streamed(array), filled(gsSelIntArray(20, 0, 0), {5}));
    // An empty array that has a width differs from a default one.
    EXPECT_NE(gsSelIntArray(20, 0, 0), gsSelIntArray());

    // Reading outside the entries gives 0, and so does removing from an empty array, whose size
    // stays 0.
    EXPECT_EQ(array.get(1), 0);
    EXPECT_EQ(array.get(-1), 0);
    gsSelIntArray empty(20, 0, 0);
    EXPECT_EQ(empty.remove_last(), 0);
    EXPECT_EQ(empty.size(), 0);
}

TEST(VarIntArray, WritesTheBytesWorkedOutByHand) {
    // The magnitudes 1, 200 and 70000 go to the first bucket wide enough, so the selectors are 0,
    // 1 and 2. In 2 bits each they are 00 01 10 from the top, which is the word 0x18000000.
    const auto array = filled(gsVarIntArray(0, 1, {2, 8, 32}), {1, -200, 70000});
    EXPECT_EQ(written(array),
              bytes({2, 3, 1, 0x80, 0x80, 0x80, 0x80, 3, 0, 3}) + // selector 0x18000000; 3 buckets
                  bytes({2, 1, 1, 0x40, 0, 0, 0, 1, 1, 1, 0, 3}) +
                  bytes({8, 1, 1, 200, 0, 0, 0, 1, 1, 1, 1, 0xFF, 1}) +
                  bytes({32, 1, 1, 0xF0, 0xA2, 8, 1, 1, 1, 0, 0x81, 0x40}));
}

TEST(VarIntArray, TakesItsLimitsFromTheWidthsRead) {
    const auto bucket = [](int bits, int is_signed, int value) {
        std::ostringstream out;
        filled(gsSelIntArray(bits, is_signed, 0), {value}).write_int32_fixed_width(out);
        return out.str();
    };
    // The two selectors take the first value from bucket 0 and the second from bucket 1.
    const std::string selector = written(filled(gsSelIntArray(3, 0, 0), {0, 1}));
    const std::string last = written(filled(gsSelIntArray(32, 1, 0), {100})) + integers({-1});

    // A limit above what its bucket holds must not draw wide values into it.
    std::istringstream in(selector + integers({2}) + bucket(2, 1, 1) + integers({INT_MAX}) + last);
    // Bucket 0 has 2 bits but claims a limit of INT_MAX. Going by that claim, 200 would land there
    // and lose bits; it has to go to the 32-bit bucket instead.
    auto array = next_in<gsVarIntArray>(in);
    array.append(200);
    EXPECT_THAT(walk(array.it()), ElementsAre(1, 100, 200));

    // The first bucket is unsigned and the last one signed, and buckets that disagree on this are
    // rejected.
    EXPECT_FALSE(
        can_read<gsVarIntArray>(selector + integers({2}) + bucket(2, 0, 1) + integers({3}) + last));
}

TEST(VarIntArray, HoldsTheEndsOfEveryBucket) {
    // 3 and -3 are the largest magnitudes for 2 bits and 4 is the first that needs 8; 255 and -256
    // do the same one bucket up. INT_MIN has the magnitude 2^31, which needs the full 32 bits.
    const Values values{0, 3, -3, 4, 255, -256, INT_MAX, INT_MIN};
    const auto array = filled(gsVarIntArray(0, 1, {2, 8, 32}), values);
    EXPECT_EQ(streamed(array), array);
    EXPECT_EQ(walk(array.it()), values);
}

TEST(RLSeq, MovesAGrowingRunUpTheBuckets) {
    const struct {
        intcoDynArr widths;
        int length;
        Values selectors;
    } cases[] = {{{2, 4}, 3, {1}},
                 {{2, 4}, 6, {2}},
                 {{2}, 6, {1, 0}},
                 {{3, 1}, 12, {1, 1}},
                 {{1, 32}, 300, {2}}};
    for (const auto& c : cases) {
        const Values values(c.length, 9);
        const auto sequence = filled(gsRLSeq(8, 16, c.widths), values);
        EXPECT_EQ(walk(sequence.it()), values);

        std::istringstream in(written(sequence));
        int count = 0;
        // Steps over the total count and the array of values to get to the selectors.
        gsStreamUtils::read_int(in, count);
        next_in<gsSelIntArray>(in);
        EXPECT_EQ(walk(next_in<gsSelIntArray>(in).it()), c.selectors);
    }
}

TEST(RLSeq, GivesBackRandomRunsOfFullWidthValues) {
    std::mt19937 random(2);
    Values values;
    // The values are 0, INT_MAX and -2, the last from 2 * 0x7FFFFFFF cut to an int. A run may be
    // empty, and neighbours with the same value form one longer run.
    for (int run = 0; run < 200; ++run)
        values.insert(values.end(), random() % 40, static_cast<int>(random() % 3 * 0x7FFFFFFF));
    const auto sequence = filled(gsRLSeq(32, 0, {1, 2, 2, 4}), values);
    EXPECT_EQ(streamed(sequence), sequence);
    EXPECT_EQ(walk(streamed(sequence).it()), values);
}

TEST(SeqInts, KeepsRunsAndReversesTheirOrder) {
    // INT_MIN must not be taken as the successor of INT_MAX, so the two stay separate runs. In the
    // stream the run count comes first, then a start and a length for each run.
    const auto sequence = filled(gsSeqInts(), {3, 4, 5, 9, 10, INT_MAX, INT_MIN});
    EXPECT_EQ(written(sequence), integers({4, 3, 3, 9, 2, INT_MAX, 1, INT_MIN, 1}));
    EXPECT_EQ(streamed(sequence), sequence);

    // Reversal turns round the order of the runs, but a run still counts upwards. Since 3, 4, 5 is
    // now last, the appended 6 extends it.
    const auto reversed = filled(gsSeqInts(gsSEQ_INTS_REVERSE, sequence), {6});
    EXPECT_THAT(walk(gsSeqIntsIt(&reversed)), ElementsAre(INT_MIN, INT_MAX, 9, 10, 3, 4, 5, 6));
    EXPECT_TRUE(gsSeqInts(gsSEQ_INTS_REVERSE, gsSeqInts()).empty());
}

TEST(SeqInts, SplitsALongRunButWalksItAsOneBlock) {
    gsSeqInts sequence;
    for (int value = 0; value < 300; ++value)
        sequence.append(value);
    intcoPageArr array;
    sequence.append_to_array(array);
    // A stored run holds at most 255 values, so 300 become two runs, 0 with 255 and 255 with 45.
    // The block iterator joins them again.
    EXPECT_THAT(array, ElementsAre(2, 0, 255, 255, 45));

    gsSeqIntsSeqIt blocks(&sequence);
    int start = -1, length = -1;
    ASSERT_TRUE(++blocks);
    blocks.sequence(start, length);
    EXPECT_EQ(std::pair(start, length), std::pair(0, 300));
    EXPECT_FALSE(++blocks);
}

TEST(SeqInts, KeepsTheCompleteRunsOfDamagedInput) {
    gsSeqInts sequence;
    // The first array announces no runs and the second is read from beyond its end, so neither
    // adds anything.
    sequence.read_from_array({0}, 0);
    sequence.read_from_array({1}, 5);
    // Reading starts at index 1: three runs are announced, the run 1, 2 is complete, and the 8 has
    // no length after it and is dropped.
    sequence.read_from_array({7, 3, 1, 2, 8}, 1);
    // The huge run count must not matter: the run at 20 is added to what is already there, and the
    // read fails at 30, which has no length.
    std::istringstream in(integers({INT_MAX, 20, 1, 30}));
    EXPECT_FALSE(sequence.read(in));
    EXPECT_THAT(walk(gsSeqIntsIt(&sequence)), ElementsAre(1, 2, 20));
    EXPECT_EQ(sequence.size(), 3);
}

TEST(QuantizedPoints, TruncatesOntoTheGridAndFlattensAThinAxis) {
    gsQuantizedPoints3 quantized;
    // With 8 bits an axis has 127 steps. On x, 5 of 10 falls at 63.5 and is cut to 63, which
    // decodes as 630/127; on y, 5 is the upper end and comes back exactly. The z range of 1e-6
    // collapses to its lower end.
    quantized.quantize({{0, 0, 1}, {10, 0, 1}, {5, 5, 1 + 1e-6}}, 8);
    giBoxArrPoint3 points;
    int bits = 0;
    streamed(quantized).unquantize(points, bits);
    EXPECT_EQ(bits, 8);
    EXPECT_THAT(points, ElementsAre(giPoint3(0, 0, 1), giPoint3(10, 0, 1),
                                    IsNear(giPoint3(630.0 / 127, 5, 1))));
}

TEST(QuantizedPoints, LieWithinOneStepBelow) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-100, 300);
    // These corners fix the box at -100 to 300 on both axes, so the step can be worked out
    // beforehand: 400 / (2^(bits-1) - 1), which is 400 itself at 2 bits.
    giBoxArrPoint2 points{{-100, -100}, {300, 300}, {-100, 300}};
    while (points.size() < 200)
        points.append({coordinate(random), coordinate(random)});
    for (int bits : {2, 11, 20, 32}) {
        gsQuantizedPoints2 quantized;
        quantized.quantize(points, bits);
        giBoxArrPoint2 decoded;
        streamed(quantized).unquantize(decoded, bits);
        const double step = 400 / (std::exp2(bits - 1) - 1);
        ASSERT_EQ(decoded.size(), points.size());
        for (int i = 0; i < points.size(); ++i) {
            for (const int axis : {0, 1})
                ASSERT_NEAR(points[i][axis] - decoded[i][axis], step / 2, step / 2 + 1e-12);
        }
    }
}

TEST(QuantizedVectors, CutAnglesTowardZeroAndGoOnAfterReading) {
    // In steps of 0.25, 10.1 is 40.4 and is cut to 40, giving 10; -0.3 is -1.2 and is cut to -1,
    // giving -0.25. The length 3 is not kept: vectors come back with length 1.
    const giVector3 direction(3, degrees(10.1), degrees(-0.3));
    gsQuantizedVectors3 vectors;
    vectors.quantize({direction}, degrees(0.25));
    vectors = streamed(vectors);
    // Appending after a read must continue with the step and the state that came from the stream,
    // so both entries decode alike.
    vectors.append(direction);

    giNormArr normals;
    giAngle step;
    vectors.unquantize(normals, step);
    const auto expected = IsNear(giVector3(1, degrees(10), degrees(-0.25)));
    EXPECT_THAT(normals, ElementsAre(expected, expected));
    EXPECT_EQ(step.degrees(), 0.25);
}

TEST(QuantizedVectors, LieWithinOneStepEvenWhenSomeAreSkipped) {
    std::mt19937 random(4);
    std::normal_distribution<double> coordinate;
    giNormArr normals;
    while (normals.size() < 300)
        normals.append({coordinate(random), coordinate(random), coordinate(random)});
    gsQuantizedVectors3 vectors;
    vectors.quantize(normals, degrees(0.25));

    auto it = vectors.iterator();
    for (const giVector3& normal : normals) {
        ASSERT_TRUE(++it);
        // About half the entries are passed without calling it(). Advancing alone has to keep the
        // iterator right for the entries that are read later.
        if (random() % 2)
            continue;
        EXPECT_NEAR(it().azimuth().degrees(), normal.azimuth().degrees(), 0.25);
        EXPECT_NEAR(it().elevation().degrees(), normal.elevation().degrees(), 0.25);
    }
    EXPECT_FALSE(++it);
}

TEST(StrippedTris, CodesAStripAsSidesAndDeltas) {
    const giTriArr triangles{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}};
    const pmLinkArr links{{-1, 1, 7}, {0, 20, 2}, {1, 21, 25}};
    std::istringstream in(written(gsStrippedTris(triangles, &links, 100)));
    const auto next_values = [&] { return walk(next_in<gsVarIntArray>(in).it()); };

    EXPECT_EQ(in.get(), 100);
    EXPECT_THAT(next_values(), ElementsAre(3));
    gsSelIntArray sides;
    sides.read_int32_fixed_width(in);
    // One side for each triangle that continues the strip, so two for three triangles.
    EXPECT_THAT(walk(sides.it()), ElementsAre(1, 0));
    // The strip visits nodes 0, 1, 2, 3, 4. Those at even places, 0, 2, 4, are stored as 0, 2, 2,
    // and those at odd places, 1, 3, as 1, 2: a first value followed by differences.
    EXPECT_THAT(next_values(), ElementsAre(0, 2, 2));
    EXPECT_THAT(next_values(), ElementsAre(1, 2));
    EXPECT_EQ(in.get(), 1);
    // Links between neighbours in the strip follow from the strip and are not stored. Of the
    // others, -1, 20, 21, 25 are stored as -1 and the differences 21, 1, 4, and the 7 goes into an
    // array of its own.
    EXPECT_THAT(next_values(), ElementsAre(-1, 21, 1, 4));
    EXPECT_THAT(next_values(), ElementsAre(7));
    EXPECT_TRUE(next_in<gsSelIntArray>(in).empty());

    // With at most two triangles to a strip, the three triangles split into strips of 2 and 1.
    in.str(written(gsStrippedTris(triangles, nullptr, 2)));
    EXPECT_EQ(in.get(), 2);
    EXPECT_THAT(next_values(), ElementsAre(2, 1));
}

// Both arrays must come back in the same order, with the same corner order inside each triangle,
// not merely as an equivalent mesh.
void expect_round_trip(const giTriArr& triangles, const pmLinkArr& links, int max_strip_length) {
    giTriArr new_triangles;
    pmLinkArr new_links;
    streamed(gsStrippedTris(triangles, &links, max_strip_length)).unstrip(new_triangles, new_links);
    EXPECT_TRUE(new_triangles == triangles) << max_strip_length;
    EXPECT_TRUE(new_links == links) << max_strip_length;
}

TEST(StrippedTris, GivesBackBrokenStripsAndWildLinksExactly) {
    giTriArr triangles = grid_mesh(20, 10).triangles();
    pmLinkArr links = links_of(triangles);
    std::mt19937 random(5);
    for (int i = 0; i < 40; ++i) {
        // Wild node numbers and links break the agreement between neighbours, and going between
        // INT_MIN and INT_MAX gives differences that no int holds. The arrays still have to come
        // back exactly.
        const int wild[] = {INT_MIN, INT_MAX, -1, 12};
        triangles[random() % triangles.size()][random() % 3] = wild[i % 4];
        links[random() % links.size()][random() % 3] = wild[i % 4];
    }
    // The lengths include the extremes: 1, where no strip can grow, INT_MAX and 0.
    for (const int max_strip_length : {1, 2, 7, 8, INT_MAX, 0})
        expect_round_trip(triangles, links, max_strip_length);
    expect_round_trip({}, {}, 10);
}

TEST(StrippedTris, GivesBackAMillionTriangles) {
    const giTriBlock grid = grid_mesh(1000, 500);
    expect_round_trip(grid.triangles(), links_of(grid.triangles()), 200);
}

// Default objects have no usable widths, yet writing and reading them must succeed; where there is
// a validity check, they come back invalid.
TEST(Codecs, ReadBackDefaultObjects) {
    EXPECT_TRUE(streamed(gsSelIntArray()).invalid());
    EXPECT_TRUE(streamed(gsVarIntArray()).invalid());
    EXPECT_TRUE(streamed(gsRLSeq()).invalid());
    EXPECT_TRUE(streamed(gsQuantizedVectors3()).iterator().invalid());
    EXPECT_TRUE(can_read<gsStrippedTris>(written(gsStrippedTris())));
    EXPECT_TRUE(can_read<gsQuantizedPoints3>(written(gsQuantizedPoints3())));
}

TEST(Codecs, RejectFieldsThatContradictEachOther) {
    const std::string one = written(filled(gsSelIntArray(2, 0, 0), {1}));
    const std::string none = written(gsSelIntArray(2, 0, 0));
    // In turn: a width above 32; two 17-bit entries, which need 34 bits, in a single word; one
    // signed entry without a sign bit; and INT_MAX one-bit entries, which need 2^26 words,
    // announced with INT_MAX of them.
    EXPECT_FALSE(can_read<gsSelIntArray>(integers({33, 0, 0, 0})));
    EXPECT_FALSE(can_read<gsSelIntArray>(integers({17, 2, 1, 0, 0})));
    EXPECT_FALSE(can_read<gsSelIntArray>(integers({1, 1, 1, 0, 1, 0, 0})));
    EXPECT_FALSE(can_read<gsSelIntArray>(integers({1, INT_MAX, INT_MAX, 0})));
    // Selector 1 names a second bucket, but there is just one.
    EXPECT_FALSE(can_read<gsVarIntArray>(one + integers({1}) + one + integers({3})));
    // The selector asks for a run from a bucket with no entries. In the next two lines the run is
    // there and has length 3, so a total of 4 is rejected and 3 is accepted.
    EXPECT_FALSE(can_read<gsRLSeq>(integers({3}) + one + one + integers({1}) + none + "\5"));
    EXPECT_FALSE(can_read<gsRLSeq>(integers({4}) + one + one + integers({1}) + one + "\5"));
    EXPECT_TRUE(can_read<gsRLSeq>(integers({3}) + one + one + integers({1}) + one + "\5"));
    // A stored run may not be longer than 255, nor run past INT_MAX as the next one does.
    EXPECT_FALSE(can_read<gsSeqInts>(integers({1, 0, 256})));
    EXPECT_FALSE(can_read<gsSeqInts>(integers({1, INT_MAX, 2})));
    // The two angle arrays must have the same number of entries.
    EXPECT_FALSE(can_read<gsQuantizedVectors3>(std::string(8, '\x3F') + one + none));
    // With the same step, 5-bit angles are rejected and 32-bit ones accepted, so the width is
    // checked as well as the count.
    const std::string narrow = written(filled(gsSelIntArray(5, 1, 0), {1}));
    const std::string wide = written(filled(gsSelIntArray(32, 1, 0), {1}));
    EXPECT_FALSE(can_read<gsQuantizedVectors3>(std::string(8, '\x3F') + narrow + narrow));
    EXPECT_TRUE(can_read<gsQuantizedVectors3>(std::string(8, '\x3F') + wide + wide));

    const std::string box(32, '\0'), axis = written(filled(gsVarIntArray(0, 1, {16}), {1}));
    // Two bits is the least a grid can have: one bit would leave 2^0 - 1 = 0 steps to divide the
    // box by. The axis arrays also have to match.
    EXPECT_TRUE(can_read<gsQuantizedPoints2>("\2" + box + axis + axis));
    EXPECT_FALSE(can_read<gsQuantizedPoints2>("\1" + box + axis + axis));
    // The zero byte needs an explicit length, because as a literal it would end the string before
    // it began.
    EXPECT_FALSE(can_read<gsQuantizedPoints2>(std::string(1, '\0') + box + axis + axis));
    EXPECT_FALSE(can_read<gsQuantizedPoints2>("\2" + box + axis + written(gsVarIntArray())));
}

/// Reads every truncation of the object's stream, and seeded mutations of it, and decodes whatever
/// comes of them. `decode` returns how many values it found.
template <class Object>
void expect_to_survive_damage(const Object& original, bool keeps_a_part, auto decode) {
    const std::string stream = written(original);
    for (std::size_t length = 0; length < stream.size(); ++length) {
        std::istringstream in(stream.substr(0, length));
        // A codec that keeps nothing after a failed read starts out full here, which shows that
        // the failure empties it. One that keeps the complete part starts empty, so what it
        // decodes came from the stream.
        Object object = keeps_a_part ? Object() : original;
        EXPECT_FALSE(object.read(in)) << length;
        EXPECT_LE(decode(object), keeps_a_part ? decode(original) : 0) << length;
    }
    std::mt19937 random(6);
    // Changes one to three bytes at a time. The random shift makes small byte values common, and
    // those are the likely ones for counts and widths.
    for (int trial = 0; trial < 2000; ++trial) {
        std::string damaged = stream;
        for (int i = 0; i <= trial % 3; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random() >> (random() % 32));
        std::istringstream in(damaged);
        Object object;
        object.read(in);
        // Decoding runs whether or not the read succeeded, since either way the object must be in
        // a usable state.
        decode(object);
    }
}

TEST(Codecs, IntegersSurviveDamage) {
    // Holds something for each codec: runs of equal values, the ascending run 1, 2, 3, 4, values
    // for the three bucket widths, and 70000, which needs the full 17 bits.
    const Values values{1, 1, 1, 2, 3, 4, 200, 7, 7, 7, 7, 7, 7, 7, 70000, 0};
    const auto count = [](const auto& object) { return walk(object.it()).size(); };
    expect_to_survive_damage(filled(gsSelIntArray(17, 1, 0), values), false, count);
    expect_to_survive_damage(filled(gsVarIntArray(0, 1, {2, 8, 32}), values), false, count);
    expect_to_survive_damage(filled(gsRLSeq(17, 0, {2, 4}), values), false, count);
    expect_to_survive_damage(filled(gsSeqInts(), values), true, [](const gsSeqInts& sequence) {
        return walk(gsSeqIntsIt(&sequence)).size();
    });
}

TEST(Codecs, MeshesSurviveDamage) {
    const giTriBlock grid = grid_mesh(4, 2);
    pmLinkArr links = links_of(grid.triangles());
    // A default link in place of a real one breaks the agreement between neighbouring triangles,
    // so the record also carries links that the strips cannot supply.
    links[1] = pmLink();
    const gsStrippedTris record(grid.triangles(), &links, 7);
    expect_to_survive_damage(record, true, [](const gsStrippedTris& object) {
        giTriArr new_triangles;
        pmLinkArr new_links;
        object.unstrip(new_triangles, new_links);
        return new_triangles.size() + new_links.size();
    });

    gsQuantizedPoints3 points;
    points.quantize(grid.nodes(), 20);
    expect_to_survive_damage(points, false, [](const gsQuantizedPoints3& object) {
        giBoxArrPoint3 decoded;
        int bits = 0;
        object.unquantize(decoded, bits);
        return decoded.size();
    });

    gsQuantizedVectors3 vectors;
    vectors.quantize({{1, 2, 3}, {-1, 0, -1}}, degrees(1));
    expect_to_survive_damage(vectors, false, [](const gsQuantizedVectors3& object) {
        giNormArr decoded;
        giAngle step;
        object.unquantize(decoded, step);
        return decoded.size();
    });
}

} // namespace
