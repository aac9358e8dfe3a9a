// How fast the library draws, picks and builds its scenes, against the best plain OpenGL for the
// same pictures, measured in one run on one machine. Before timing anything it checks that every
// drawing covers as many pixels as its plain GL twin, within 2%, and in the same places, and that
// every pick hits.
//
//     qvs_bench [--quick] [Google Benchmark's flags]
//
// With --quick each case runs once, to show that it works; the ratios then mean little.

#include "raw_gl.h"
#include "scenes.h"

#include "support/allocations.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace {

constexpr int assembly_columns = 200;
constexpr int assembly_rows = 100;
constexpr int assembly_parts = assembly_columns * assembly_rows;

/// Everything that the cases draw, made once.
struct Scenes {
    RawContext raw;
    LibraryGL gl;
    LibraryImage image;
    LibraryPicker picker;

    giTriBlock mesh_shape = torus(0.6, 0.3, 1000, 500);
    std::optional<RawMesh> raw_mesh;
    qvHandle<qvClientStructure> mesh;

    giTriBlock part_shape = torus(part_big_radius, part_tube_radius, 6, 4);
    std::vector<giPoint3> centres = part_centres(assembly_columns, assembly_rows);
    std::vector<gsColour> colours;
    std::optional<RawMesh> raw_part;
    qvHandle<qvClientStructure> assembly = assembly_network(assembly_columns, assembly_rows, false);
    qvHandle<qvClientStructure> zoned_assembly =
        assembly_network(assembly_columns, assembly_rows, true);

    std::vector<giTriBlock> flat_shapes = distinct_parts(flat_part_columns, flat_part_rows);
    std::vector<giPoint3> flat_centres = part_centres(flat_part_columns, flat_part_rows);
    std::vector<gsColour> flat_colours;
    std::vector<std::unique_ptr<RawMesh>> raw_flat_parts;
    qvHandle<qvClientStructure> flat_parts = flat_parts_network(flat_shapes, flat_centres);

    std::vector<std::vector<giPoint3>> line_paths = wavy_lines(1000, 1000);
    std::optional<RawLines> raw_lines;
    qvHandle<qvClientStructure> lines = lines_network(line_paths);

    // The mesh again, its nodes moved before every frame through a span that the application
    // took once, and its plain GL twin, which sends the moved vertices every frame.
    std::span<const giPoint3> rest{mesh_shape.nodes().data(),
                                   std::size_t(mesh_shape.nodes().size())};
    qvHandle<qvClientStructure> animated;
    std::span<giPoint3> animated_nodes;
    giTriBlock raw_animated_shape = mesh_shape;
    std::span<giPoint3> raw_animated_nodes = raw_animated_shape.get<giNodeXYZ>()->edit();
    std::optional<RawMesh> raw_animated;
    int frames_moved = 0;

    Cloud cloud_points = random_cloud(5'000'000);
    std::optional<RawCloud> raw_cloud;
    qvHandle<qvClientStructure> cloud = cloud_network(cloud_points);

    Scenes() : mesh(mesh_network(new giTriBlock(mesh_shape))) {
        auto* moving = new giTriBlock(mesh_shape);
        animated_nodes = moving->get<giNodeXYZ>()->edit();
        animated = mesh_network(moving);
        for (int k = 0; k < assembly_parts; ++k)
            colours.push_back(part_colour(k, assembly_columns, assembly_rows));
        for (int k = 0; k < int(flat_shapes.size()); ++k)
            flat_colours.push_back(part_colour(k, flat_part_columns, flat_part_rows));
        raw.make_current();
        for (const giTriBlock& shape : flat_shapes)
            raw_flat_parts.push_back(std::make_unique<RawMesh>(shape));
        raw_mesh.emplace(mesh_shape);
        raw_part.emplace(part_shape);
        raw_animated.emplace(raw_animated_shape);
        raw_lines.emplace(line_paths);
        raw_cloud.emplace(cloud_points);
        raw.done_current();
    }

    void raw_mesh_frame() { ::raw_mesh_frame(raw, *raw_mesh); }
    /// Frame `frame` of the animation, drawn by the library or by plain GL.
    void animated_frame(int frame) {
        move(animated_nodes, frame);
        gl.lists(Lists::off);
        gl.frame(animated.get());
    }
    void raw_animated_frame(int frame) {
        move(raw_animated_nodes, frame);
        ::raw_animated_frame(raw, *raw_animated, raw_animated_shape);
    }
    /// The torus slid along x and back, a little further each frame.
    void move(std::span<giPoint3> nodes, int frame) const {
        const double dx = 0.05 * std::sin(0.1 * frame);
        for (std::size_t k = 0; k < nodes.size(); ++k)
            nodes[k] = giPoint3(rest[k].x + dx, rest[k].y, rest[k].z);
    }
    void raw_assembly_frame() { ::raw_assembly_frame(raw, *raw_part, centres, colours); }
    void raw_flat_parts_frame() {
        ::raw_flat_parts_frame(raw, raw_flat_parts, flat_centres, flat_colours);
    }
};

Scenes* scenes = nullptr;

/// Where the picks aim: on the mesh's ring, and on a part near the middle of the assembly.
giPoint2 mesh_target() {
    return device_point(0.75, 0.0);
}
giPoint2 part_target() {
    const giPoint3& c = scenes->centres[std::size_t(assembly_rows / 2 * assembly_columns + 77)];
    return device_point(c.x, c.y);
}

/// The pixels of a frame, after drawing it.
Picture drawn(const std::function<void()>& frame, const std::function<Picture()>& read) {
    frame();
    return read();
}

/// Pixels of `picture` that are not the background.
long covered(const Picture& picture) {
    return long(std::count_if(picture.begin(), picture.end(),
                              [](std::uint32_t pixel) { return pixel != background_rgb; }));
}

/// Covered pixels of `picture` with no covered pixel of `other` at or next to them: what a
/// misplaced, mirrored or partly missing drawing leaves, beyond the rasterisers' own differences
/// along edges.
long stray(const Picture& picture, const Picture& other) {
    const auto covers = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < frame_side && y < frame_side &&
               other[std::size_t(y) * frame_side + std::size_t(x)] != background_rgb;
    };
    long count = 0;
    for (int y = 0; y < frame_side; ++y)
        for (int x = 0; x < frame_side; ++x) {
            if (picture[std::size_t(y) * frame_side + std::size_t(x)] == background_rgb)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = covers(x + dx, y + dy);
            count += !near;
        }
    return count;
}

/// Pixels of the same colour in both pictures, background aside.
long same_colour(const Picture& picture, const Picture& other) {
    long count = 0;
    for (std::size_t k = 0; k < picture.size(); ++k)
        count += picture[k] != background_rgb && picture[k] == other[k];
    return count;
}

/// Prints how a case covers against its baseline; false if it covers a number of pixels more
/// than 2% off, or lays more than 2% of them where the baseline has none. With `colours`, also
/// false unless 98% of the baseline's pixels have the same colour in the case: a cloud covers
/// nearly every pixel of its square, so that only its colours show points left out.
bool same_coverage(const char* name, const Picture& picture, const Picture& baseline,
                   bool colours = false) {
    if (picture.size() != baseline.size()) {
        std::printf("  %-18s could not be read back\n", name);
        return false;
    }
    const long pixels = covered(picture), base = covered(baseline);
    if (base == 0) {
        std::printf("  %-18s plain GL draws nothing\n", name);
        return false;
    }
    const double off = std::abs(double(pixels - base)) / double(base);
    const double away = double(stray(picture, baseline) + stray(baseline, picture)) / double(base);
    std::printf("  %-18s %8ld pixels, plain GL %8ld (%.2f%% off, %.2f%% misplaced", name, pixels,
                base, 100 * off, 100 * away);
    bool ok = off <= 0.02 && away <= 0.02;
    if (colours) {
        const double same = double(same_colour(picture, baseline)) / double(base);
        std::printf(", %.2f%% of the same colour", 100 * same);
        ok &= same >= 0.98;
    }
    std::printf(")\n");
    return ok;
}

/// Draws every case once, compares its coverage and makes every pick.
bool check_scenes() {
    Scenes& s = *scenes;
    std::printf("GL: %s\nChecking the scenes:\n", s.raw.describe().c_str());
    bool ok = true;
    const auto raw = [&](const std::function<void()>& frame) {
        return drawn(frame, [&] { return s.raw.picture(); });
    };
    const Picture raw_mesh = raw([&] { s.raw_mesh_frame(); });
    const Picture raw_assembly = raw([&] { s.raw_assembly_frame(); });
    const Picture raw_flat_parts = raw([&] { s.raw_flat_parts_frame(); });
    const Picture raw_lines = raw([&] { s.raw_lines->frame(s.raw); });
    const Picture raw_cloud = raw([&] { s.raw_cloud->frame(s.raw); });
    const auto gl = [&](qvStructure* root, Lists lists) {
        s.gl.lists(lists);
        return drawn([&] { s.gl.frame(root); }, [&] { return s.gl.picture(); });
    };
    const auto image = [&](qvStructure* root) {
        return drawn([&] { s.image.frame(root); }, [&] { return s.image.picture(); });
    };
    ok &= same_coverage("mesh/gl_lists", gl(s.mesh.get(), Lists::on), raw_mesh);
    ok &= same_coverage("mesh/gl", gl(s.mesh.get(), Lists::off), raw_mesh);
    ok &= same_coverage("mesh/image", image(s.mesh.get()), raw_mesh);
    const Picture raw_animated = raw([&] { s.raw_animated_frame(7); });
    ok &= same_coverage("animated/gl",
                        drawn([&] { s.animated_frame(7); }, [&] { return s.gl.picture(); }),
                        raw_animated);
    ok &= same_coverage("assembly/gl_lists", gl(s.assembly.get(), Lists::on), raw_assembly);
    ok &= same_coverage("assembly/gl", gl(s.assembly.get(), Lists::off), raw_assembly);
    ok &= same_coverage("assembly/image", image(s.assembly.get()), raw_assembly);
    ok &= same_coverage("parts/gl_flat", gl(s.flat_parts.get(), Lists::off), raw_flat_parts);
    ok &= same_coverage("lines/gl", gl(s.lines.get(), Lists::off), raw_lines);
    ok &= same_coverage("cloud/gl", gl(s.cloud.get(), Lists::off), raw_cloud, true);

    const auto pick = [&](const char* name, qvStructure* root, const giPoint2& where) {
        const int hits = s.picker.pick(root, where);
        std::printf("  %-18s %d hits at (%.1f, %.1f)\n", name, hits, where.x, where.y);
        return hits > 0;
    };
    ok &= pick("mesh/pick", s.mesh.get(), mesh_target());
    ok &= pick("assembly/pick", s.assembly.get(), part_target());
    ok &= pick("assembly/pick_zones", s.zoned_assembly.get(), part_target());
    return ok;
}

bool quick = false;
/// Whether the command line sets the least time of a case itself.
bool min_time_given = false;

void timed(const char* name, std::function<void()> frame) {
    benchmark::internal::Benchmark* bench =
        benchmark::RegisterBenchmark(name, [frame = std::move(frame)](benchmark::State& state) {
            for (auto _ : state)
                frame();
        });
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    if (quick)
        bench->Iterations(1);
    else if (!min_time_given)
        bench->MinTime(1.0);
}

void register_cases() {
    Scenes& s = *scenes;
    const auto gl = [&](qvStructure* root, Lists lists) {
        return [&s, root, lists] {
            s.gl.lists(lists);
            s.gl.frame(root);
        };
    };
    timed("mesh/raw_gl", [&s] { s.raw_mesh_frame(); });
    timed("mesh/gl_lists", gl(s.mesh.get(), Lists::on));
    timed("mesh/gl", gl(s.mesh.get(), Lists::off));
    timed("mesh/image", [&s] { s.image.frame(s.mesh.get()); });
    timed("mesh/pick", [&s] { s.picker.pick(s.mesh.get(), mesh_target()); });
    timed("animated/raw_gl", [&s] { s.raw_animated_frame(++s.frames_moved); });
    timed("animated/gl", [&s] { s.animated_frame(++s.frames_moved); });
    timed("assembly/raw_gl", [&s] { s.raw_assembly_frame(); });
    timed("assembly/gl_lists", gl(s.assembly.get(), Lists::on));
    timed("assembly/gl", gl(s.assembly.get(), Lists::off));
    timed("assembly/image", [&s] { s.image.frame(s.assembly.get()); });
    timed("assembly/pick", [&s] { s.picker.pick(s.assembly.get(), part_target()); });
    timed("assembly/pick_zones", [&s] { s.picker.pick(s.zoned_assembly.get(), part_target()); });
    timed("assembly/build", [] {
        benchmark::DoNotOptimize(assembly_network(assembly_columns, assembly_rows, false));
    });
    timed("parts/raw_gl", [&s] { s.raw_flat_parts_frame(); });
    timed("parts/gl_flat", gl(s.flat_parts.get(), Lists::off));
    timed("lines/raw_gl", [&s] { s.raw_lines->frame(s.raw); });
    timed("lines/gl", gl(s.lines.get(), Lists::off));
    timed("cloud/raw_gl", [&s] { s.raw_cloud->frame(s.raw); });
    timed("cloud/gl", gl(s.cloud.get(), Lists::off));
}

/// Keeps the wall-clock time of each case, in milliseconds, as the console shows it: the median
/// of the repetitions where there are several.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration &&
                           !medians.contains(run.run_name.function_name)))
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (median)
                medians.insert(run.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    std::map<std::string, double> times;
};

void print_table(const std::map<std::string, double>& times) {
    struct Row {
        const char* name;
        double at_most;
        const char* of;
        const char* how;
    };
    const Row rows[] = {
        {"mesh/gl_lists", 1.05, "mesh/raw_gl", "display lists on"},
        {"mesh/gl", 1.05, "mesh/raw_gl", "default settings"},
        {"mesh/image", 0.75, "mesh/raw_gl", "software, one thread"},
        {"mesh/pick", 0.02, "mesh/raw_gl", "software, one point"},
        {"animated/gl", 1.2, "animated/raw_gl", "the nodes moved through a span kept from set-up"},
        {"assembly/gl", 1.1, "assembly/raw_gl", "the faster of lists on and off"},
        {"assembly/image", 1.0, "assembly/raw_gl", ""},
        {"assembly/pick", 0.01, "assembly/raw_gl", "software, no zone boxes"},
        {"assembly/pick_zones", 0.01, "assembly/raw_gl", "a zone box on each part"},
        {"assembly/build", 0.1, "assembly/raw_gl", "create and release"},
        {"parts/gl_flat", 1.1, "parts/raw_gl", "2,000 distinct flat-shaded blocks"},
        {"lines/gl", 1.2, "lines/raw_gl", ""},
        {"cloud/gl", 1.2, "cloud/raw_gl", ""},
    };
    const auto time_of = [&](const std::string& name) -> std::optional<double> {
        if (name == "assembly/gl") {
            const auto off = times.find("assembly/gl"), on = times.find("assembly/gl_lists");
            if (off == times.end() || on == times.end())
                return std::nullopt;
            return std::min(off->second, on->second);
        }
        const auto found = times.find(name);
        return found == times.end() ? std::nullopt : std::optional(found->second);
    };
    std::printf("\n| case | at most | of | measured | ms | |\n|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        const std::optional<double> time = time_of(row.name), base = time_of(row.of);
        const std::string label =
            std::string("`") + row.name + "`" + (*row.how ? std::string(" (") + row.how + ")" : "");
        if (!time || !base) {
            std::printf("| %s | %.2f | `%s` | not run | | |\n", label.c_str(), row.at_most, row.of);
            continue;
        }
        const double ratio = *time / *base;
        std::printf("| %s | %.2f | `%s` | %.3f | %.1f of %.1f | %s |\n", label.c_str(), row.at_most,
                    row.of, ratio, *time, *base, ratio <= row.at_most ? "met" : "missed");
    }
}

/// Bytes that the heap holds now, whoever allocated them.
double heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

/// The least wall-clock seconds of a few runs.
double seconds(const std::function<void()>& run) {
    double best = 1e300;
    for (int k = 0; k < (quick ? 1 : 3); ++k) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// Build, draw with the OpenGL driver's default settings, and pick a part, as one run; the pick
/// must hit.
double assembly_cost(int columns, int rows, bool& hit) {
    Scenes& s = *scenes;
    hit = true;
    return seconds([&] {
        qvHandle<qvClientStructure> root = assembly_network(columns, rows, false);
        s.gl.lists(Lists::off);
        s.gl.frame(root.get());
        hit &= s.picker.pick(root.get(), part_target()) > 0;
    });
}

/// The mean milliseconds of a pick of the moving mesh when a node moves through the kept span
/// before every `every`th pick (never for 0), over `picks` picks; with `member`, the mesh of
/// `mesh/pick` instead, its node moved through a member, so that nothing watches its content.
double edited_pick_ms(int every, int picks, bool member = false) {
    Scenes& s = *scenes;
    qvStructure* root = member ? s.mesh.get() : s.animated.get();
    giBoxArrPoint3& nodes = *static_cast<qvTriangleBlock*>(s.mesh->element(s.mesh->nelements() - 1))
                                 ->get_triangle_block()
                                 .get<giNodeXYZ>();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < picks; ++k) {
        if (every > 0 && k % every == 0) {
            if (member)
                nodes.set(k, nodes[k] + giVector3(0, 0, 1e-6));
            else
                s.animated_nodes[std::size_t(k)].z += 1e-6;
        }
        s.picker.pick(root, mesh_target());
    }
    return 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           picks;
}

void print_also() {
    Scenes& s = *scenes;
    std::printf("\n");
    {
        const int picks = quick ? 66 : 198;
        const double plain = edited_pick_ms(1, picks, true);
        const double scan = edited_pick_ms(1, picks);
        const double worst = edited_pick_ms(33, picks);
        edited_pick_ms(0, 20);
        const double unchanged = edited_pick_ms(0, picks);
        std::printf("Picks of the mesh with a node moved through a member before each: %.1f ms a "
                    "pick, the whole mesh tested; through a kept span before each: %.1f ms, %.2f "
                    "times; before every 33rd, when the tree is made just before the data "
                    "changes: %.1f ms, %.2f times (at most 2, %s); unchanged: %.1f ms\n",
                    plain, scan, scan / plain, worst, worst / plain,
                    worst <= 2 * plain ? "met" : "missed", unchanged);
    }
    bool small_hit = false, large_hit = false;
    const double small = assembly_cost(assembly_columns, assembly_rows, small_hit);
    const double large = assembly_cost(400, 500, large_hit);
    std::printf("Ten times the assembly (400 by 500 parts) costs %.2f times as much to build, draw "
                "and pick (at most 12): %.0f ms against %.0f ms%s\n",
                large / small, 1000 * large, 1000 * small,
                small_hit && large_hit ? "" : "; a pick missed, so the figure means nothing");

    const double array_bytes = double(s.mesh_shape.num_nodes()) * 6 * sizeof(double) +
                               double(s.mesh_shape.num_triangles()) * 3 * 4;
    // The driver settles on a frame of nothing first, so that what earlier scenes left it counts
    // for none.
    s.gl.lists(Lists::off);
    s.gl.frame(qvHandle<qvClientStructure>(new qvClientStructure).get());
    const double before_mesh = heap_bytes();
    {
        const qvHandle<qvClientStructure> root = mesh_network(new giTriBlock(s.mesh_shape));
        const double built = heap_bytes() - before_mesh;
        s.gl.frame(root.get());
        s.gl.frame(root.get());
        const double drawn = heap_bytes() - before_mesh;
        std::printf("The mesh takes %.1f MB, %.2f times its arrays as doubles and 32-bit indices "
                    "(%.1f MB; at most 1.25, %s); after two frames without display lists the heap "
                    "holds %.1f MB for it, %.2f times, GL's own copies included (at most 2, %s)\n",
                    built / 1e6, built / array_bytes, array_bytes / 1e6,
                    built <= 1.25 * array_bytes ? "met" : "missed", drawn / 1e6,
                    drawn / array_bytes, drawn <= 2 * array_bytes ? "met" : "missed");
    }
    // The plain GL twin measured the same way, after a frame of nothing: its own buffers of the
    // mesh and two frames of them, what GL keeps of its frames included.
    s.raw.begin_frame(true);
    s.raw.end_frame();
    const double before_twin = heap_bytes();
    {
        std::optional<RawMesh> twin;
        s.raw.make_current();
        twin.emplace(s.mesh_shape);
        s.raw.done_current();
        ::raw_mesh_frame(s.raw, *twin);
        ::raw_mesh_frame(s.raw, *twin);
        const double drawn = heap_bytes() - before_twin;
        s.raw.make_current();
        twin.reset();
        s.raw.done_current();
        std::printf("The plain GL twin holds %.1f MB for it after two frames, %.2f times the "
                    "mesh's arrays\n",
                    drawn / 1e6, drawn / array_bytes);
    }

    // The mesh's buffers are let go by the frame after it goes: settle again, so that the parts
    // are not credited with what the mesh gave back.
    s.gl.frame(qvHandle<qvClientStructure>(new qvClientStructure).get());
    const double before_parts = heap_bytes();
    {
        const qvHandle<qvClientStructure> root =
            assembly_network(assembly_columns, assembly_rows, false);
        const double part = (heap_bytes() - before_parts) / assembly_parts;
        // What the drivers keep of each part once it has been drawn counts as well.
        s.image.frame(root.get());
        const double imaged = (heap_bytes() - before_parts) / assembly_parts;
        s.gl.lists(Lists::off);
        s.gl.frame(root.get());
        const double drawn = (heap_bytes() - before_parts) / assembly_parts;
        std::printf("A part of the assembly takes %.0f bytes (at most 1024); after a frame on the "
                    "image driver the heap holds %.0f bytes a part, and after one more on the "
                    "OpenGL driver without display lists %.0f, GL's own copies included\n",
                    part, imaged, drawn);
    }

    // Allocations per structure show as a count that grows with the parts: the assembly is
    // redrawn at its own size and at ten times it.
    const auto steady_allocations = [&](qvStructure* root) {
        s.image.frame(root);
        return allocations_during([&] { s.image.frame(root); });
    };
    const long allocations = steady_allocations(s.assembly.get());
    const long larger = steady_allocations(assembly_network(400, 500, false).get());
    std::printf("A steady redraw of the assembly on the image driver makes %ld allocations for "
                "%d structures, and %ld for ten times the parts (%.4f more a part; at most none "
                "per structure)\n",
                allocations, assembly_parts + 2, larger,
                double(larger - allocations) / (9.0 * assembly_parts));
}

/// Takes --quick out of the arguments, and sees whether they set a least time.
void read_quick(int& argc, char** argv) {
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--quick") == 0) {
            quick = true;
            continue;
        }
        min_time_given |= std::strncmp(argv[k], "--benchmark_min_time", 20) == 0;
        argv[kept++] = argv[k];
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv) {
    read_quick(argc, argv);
    benchmark::Initialize(&argc, argv);
    qvSopen();
    int status = 0;
    {
        Scenes built;
        scenes = &built;
        if (!built.raw.ok() || !built.gl.ok()) {
            std::printf("No off-screen GL context could be made\n");
            status = 1;
        } else if (!check_scenes()) {
            std::printf("A case does not draw or pick what its baseline does\n");
            status = 1;
        } else {
            register_cases();
            KeepingReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            print_table(reporter.times);
            print_also();
        }
        scenes = nullptr;
    }
    qvSclose();
    return status;
}
