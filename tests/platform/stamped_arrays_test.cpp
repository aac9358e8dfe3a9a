// The stamps of the arrays follow every edit, through a member or through a reference, pointer,
// iterator or span that one handed out and that is still valid, and the box of a point array
// follows its points: checked case by case and against a plain vector under random edits.

#include "support/seeded_numbers.h"

#include <qvs/platform/mesh/tri_features.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Write = std::function<void()>;

/// Takes a way into the array before the version is read, and gives back what writes through it.
template <class Array>
using Taking = std::pair<const char*, std::function<Write(Array&)>>;

/// For each way in: the version holds while nothing is written through it, and changes once
/// something is, however long the way was kept.
template <class Array>
void expect_kept_writes_seen(Array array, const std::vector<Taking<Array>>& takings) {
    for (const auto& [how, take] : takings) {
        // Each way in gets its own copy, so an earlier one cannot leave the array already watched.
        Array kept = array;
        // The way is taken before the version is read, so that reading must not end the watch on
        // it.
        const Write write = take(kept);
        const std::uint64_t taken = kept.version().value();
        // Raising the version at each reading while a way is open would be simpler, but it fails
        // here: an unchanged array must keep its version.
        EXPECT_EQ(kept.version().value(), taken) << how << ": nothing written";
        write();
        const std::uint64_t written = kept.version().value();
        EXPECT_NE(written, taken) << how;
        EXPECT_EQ(kept.version().value(), written) << how << ": read again";
        write();
        // The second write stores what is already there. The version must therefore follow the
        // contents, not the mere fact that something could have written.
        EXPECT_EQ(kept.version().value(), written) << how << ": the same value written again";
    }
}

// Each written value differs from what the array was filled with; otherwise the first write would
// be no change and the version would rightly stay. Everything captured must also remain valid
// until the write, which is why some cases reserve room first.
TEST(StampedArrays, SeeWritesThroughEveryWayInThatIsKept) {
    const giVector3 up(0, 0, 1);
    expect_kept_writes_seen<giNormArr>(
        giNormArr(8, giVector3(1, 0, 0)),
        {{"element reference", [&](giNormArr& a) -> Write { return [&r = a[3], up] { r = up; }; }},
         {"at", [&](giNormArr& a) -> Write { return [&r = a.at(2), up] { r = up; }; }},
         {"front", [&](giNormArr& a) -> Write { return [&r = a.front(), up] { r = up; }; }},
         {"back", [&](giNormArr& a) -> Write { return [&r = a.back(), up] { r = up; }; }},
         {"pointer", [&](giNormArr& a) -> Write { return [p = a.data(), up] { p[5] = up; }; }},
         {"iterator", [&](giNormArr& a) -> Write { return [i = a.begin(), up] { i[1] = up; }; }},
         {"end", [&](giNormArr& a) -> Write { return [i = a.end(), up] { i[-1] = up; }; }},
         {"emplaced",
          [&](giNormArr& a) -> Write { return [&r = a.emplace_back(1, 0, 0), up] { r = up; }; }},
         {"inserted",
          [&](giNormArr& a) -> Write {
              a.reserve(20);
              return [i = a.insert(a.begin() + 2, giVector3(1, 0, 0)), up] { *i = up; };
          }},
         {"left by an erase",
          [&](giNormArr& a) -> Write { return [i = a.erase(a.begin() + 1), up] { *i = up; }; }},
         {"kept across a change by a member",
          [&](giNormArr& a) -> Write {
              // Room for 20 keeps the push from reallocating, so r still leads into the array. The
              // push must not end the watch on it.
              a.reserve(20);
              giVector3& r = a[0];
              a.push_back(giVector3(1, 0, 0));
              return [&r, up] { r = up; };
          }},
         {"kept across a move",
          [&](giNormArr& a) -> Write {
              // Moving a vector hands over its storage, so p still points into the array after the
              // trip through moved and back. The watch has to travel with the storage.
              giVector3* p = a.data();
              giNormArr moved = std::move(a);
              a = std::move(moved);
              return [p, up] { p[4] = up; };
          }},
         {"kept across a swap", [&](giNormArr& a) -> Write {
              // The pointer comes from the other array, whose storage a takes over in the swap.
              // This array holds up already, so a different value is written.
              giNormArr other(3, up);
              giVector3* p = other.data();
              a.swap(other);
              return [p] { p[1] = giVector3(0, 1, 0); };
          }}});

    // With 70 flags, index 65 lies beyond a first word of 64 bits. The bit reference is a
    // temporary object, so the function holds a copy of it and is mutable to let that copy be
    // assigned.
    expect_kept_writes_seen<pmTriMaskArr>(
        pmTriMaskArr(70, false),
        {{"bit reference",
          [](pmTriMaskArr& a) -> Write { return [r = a[65]]() mutable { r = true; }; }},
         {"iterator", [](pmTriMaskArr& a) -> Write { return [i = a.begin()] { i[3] = true; }; }}});

    // Writing one corner changes only part of an element, and must be seen just like replacing a
    // whole triangle.
    expect_kept_writes_seen<giTriArr>(
        giTriArr(4, giTriangle(0, 1, 2)),
        {{"corner reference",
          [](giTriArr& a) -> Write { return [&corner = a[0][1]] { corner = 3; }; }},
         {"pointer",
          [](giTriArr& a) -> Write { return [p = a.data()] { p[2] = giTriangle(2, 1, 0); }; }}});

    expect_kept_writes_seen<giBoxArrPoint3>(
        giBoxArrPoint3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}),
        {{"span", [](giBoxArrPoint3& a) -> Write { return [span = a.edit()] { span[1].x = 7; }; }},
         {"span kept across a move", [](giBoxArrPoint3& a) -> Write {
              const std::span<giPoint3> span = a.edit();
              giBoxArrPoint3 moved = std::move(a);
              a = std::move(moved);
              return [span] { span[2].y = -4; };
          }}});
}

TEST(StampedArrays, TheBoxFollowsPointsMovedThroughAKeptSpan) {
    giBoxArrPoint3 points({{0, 0, 0}, {1, 1, 1}});
    const std::span<giPoint3> span = points.edit();
    // Reading the box here must not settle it for good: the span is still open, and the next line
    // moves a point without calling any member.
    EXPECT_EQ(points.get_box().max, giPoint3(1, 1, 1));
    span[1] = giPoint3(5, -2, 3);
    // The points are now (0, 0, 0) and (5, -2, 3), so the box must also shrink from its earlier
    // upper y of 1 to 0.
    EXPECT_EQ(points.get_box().max, giPoint3(5, 0, 3));
    EXPECT_EQ(points.get_box().min, giPoint3(0, -2, 0));
}

TEST(StampedArrays, WatchOnlyWhileWhatWasHandedOutCanStillWrite) {
    coStampedElements<std::vector<int>> elements(std::vector<int>(4));
    EXPECT_FALSE(elements.open()) << "made, nothing handed out";
    // The change goes through the vector's own member and leaves no reference behind, so there is
    // nothing to watch afterwards.
    elements.change()->push_back(1);
    EXPECT_FALSE(elements.open()) << "a member hands nothing out";
    elements.hand_out();
    EXPECT_TRUE(elements.open());
    // Reserving no more than the present capacity does not reallocate, so references handed out
    // earlier can still write.
    elements.change()->reserve(std::size_t(elements.elements().capacity()));
    EXPECT_TRUE(elements.open()) << "the storage stays";
    // Asking for more than the capacity forces new storage. Older references are then dangling and
    // no longer a reason to watch.
    elements.change()->reserve(std::size_t(elements.elements().capacity()) + 100);
    EXPECT_FALSE(elements.open()) << "new storage: nothing handed out leads into it";

    // The reallocation above ended the watch, so it is opened again before copying and moving are
    // compared.
    elements.hand_out();
    coStampedElements<std::vector<int>> copy(elements);
    EXPECT_FALSE(copy.open()) << "a copy has storage of its own";
    coStampedElements<std::vector<int>> moved(std::move(elements));
    EXPECT_TRUE(moved.open()) << "the storage, and what leads into it, moved";
    EXPECT_FALSE(elements.open());
    // The watch belongs to the storage: after the swap, copy holds the storage that was handed out
    // and moved holds the one that never was.
    copy.swap(moved);
    EXPECT_TRUE(copy.open());
    EXPECT_FALSE(moved.open());

    coStampedElements<std::vector<giVector3>> check(std::vector<giVector3>(3));
    check.change_in_place([](std::span<giVector3>) {});
    EXPECT_FALSE(check.open()) << "a change in place hands out nothing that outlives it";
}

/// Random edits of a point array through members and through ways in of every kind, kept until
/// the vector's own rules end them, against a plain vector of the same points: whenever the
/// points differ from what they were at the last reading, the version differs too, and the box
/// is always that of the points as they are.
TEST(StampedArrays, KeepUpWithAPlainVectorUnderRandomEdits) {
    // The seed fixes the whole run, and failures print seed and step, so a failing sequence can be
    // repeated exactly.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeededNumbers number(seed);
        // Small whole coordinates make points repeat and lie on the faces of the box, where moving
        // one may have to shrink it.
        const auto point = [&] { return giPoint3(number(-3, 3), number(-3, 3), number(-3, 3)); };
        giBoxArrPoint3 points({point(), point()});
        giNormArr normals(2, giVector3(1, 0, 0));
        std::vector<std::span<giPoint3>> spans;
        std::vector<giVector3*> pointers;
        std::vector<giPoint3> read_points(points.begin(), points.end());
        std::vector<giVector3> read_normals = normals.elements();
        std::uint64_t points_version = points.version().value();
        std::uint64_t normals_version = normals.version().value();
        const giPoint3* points_storage = points.data();
        // Read through elements(), because data() on a changeable array hands out a pointer that
        // can write and would itself open a watch.
        const giVector3* normals_storage = normals.elements().data();
        for (int step = 0; step < 300; ++step) {
            const int n = points.size();
            switch (number(0, 9)) {
            case 0:
                points.append(point());
                normals.push_back(giVector3(0, 1, 0));
                break;
            case 1:
                if (n > 0)
                    points.set(number(0, n - 1), point());
                break;
            case 2:
                spans.push_back(points.edit());
                pointers.push_back(normals.data());
                break;
            case 3:
            case 4:
            case 5:
                // Through a kept way in, perhaps with what is there already.
                if (!spans.empty()) {
                    const std::span<giPoint3> span =
                        spans[std::size_t(number(0, int(spans.size()) - 1))];
                    // A kept span may be longer than the array after a shrinking resize, or
                    // shorter after an append that did not reallocate. Taking the lesser size
                    // keeps the write among elements that exist in both.
                    const int size = std::min(int(span.size()), points.size());
                    if (size > 0)
                        span[std::size_t(number(0, size - 1))] = number(0, 2) ? point() : span[0];
                }
                if (!pointers.empty() && normals.size() > 0)
                    pointers[std::size_t(number(0, int(pointers.size()) - 1))]
                            [number(0, normals.size() - 1)] = giVector3(number(0, 1), 1, 0);
                break;
            case 6:
                // The size can drop to zero, so later steps must cope with empty arrays.
                points.resize(std::max(0, n + number(-2, 2)), point());
                normals.resize(std::size_t(std::max(0, normals.size() + number(-2, 2))));
                break;
            case 7:
                points.reserve(n + number(0, 8));
                normals.shrink_to_fit();
                break;
            // The points are replaced by a single one. Copying may keep the old storage, leaving
            // kept spans valid for that one point; moving may bring in the other array's storage.
            case 8: {
                giBoxArrPoint3 other({point()});
                if (number(0, 1))
                    points = std::move(other);
                else
                    points = other;
                break;
            }
            default: {
                // Readings in between, as each frame makes.
                const std::uint64_t again = points.version().value();
                if (std::vector<giPoint3>(points.begin(), points.end()) == read_points) {
                    EXPECT_EQ(again, points_version) << seed << " " << step;
                }
                break;
            }
            }
            // Ways into storage that has gone are ended, as the standard vector says.
            if (points.data() != points_storage)
                spans.clear();
            // This has to come before the next step, which would otherwise write through pointers
            // into freed memory.
            if (normals.elements().data() != normals_storage)
                pointers.clear();
            points_storage = points.data();
            normals_storage = normals.elements().data();

            const std::vector<giPoint3> now(points.begin(), points.end());
            // Only a missed change fails here. An edit that ends with equal points is not held to
            // keeping its version at this place.
            if (now != read_points) {
                EXPECT_NE(points.version().value(), points_version) << seed << " " << step;
            }
            if (normals.elements() != read_normals) {
                EXPECT_NE(normals.version().value(), normals_version) << seed << " " << step;
            }
            // The box is built afresh from the points alone. With no points it stays empty, and
            // the array's box must then have the same bounds.
            giBox3 fresh;
            for (const giPoint3& p : now)
                fresh.merge(p);
            EXPECT_EQ(points.get_box().min, fresh.min) << seed << " " << step;
            EXPECT_EQ(points.get_box().max, fresh.max) << seed << " " << step;
            // The readings are renewed after each step, so the next comparison covers one edit
            // only.
            read_points = now;
            read_normals = normals.elements();
            points_version = points.version().value();
            normals_version = normals.version().value();
        }
    }
}

} // namespace
