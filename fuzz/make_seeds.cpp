#include <qvs/tblock/quantized_points.h>
#include <qvs/tblock/quantized_vectors.h>
#include <qvs/tblock/rl_seq.h>
#include <qvs/tblock/sel_int_array.h>
#include <qvs/tblock/seq_ints.h>
#include <qvs/tblock/stripped_tris.h>
#include <qvs/tblock/var_int_array.h>
#include <qvs/texture/image.h>
#include <qvs/texture/vell_image_file.h>

#include "scene_ops.h"
#include "support/type1_font.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes the seeds of the mesh codecs', the image file's and the Type 1 fonts' fuzzers: a few small
// streams of each, as the library writes them; and the scene fuzzer's networks.   usage: make_seeds
// SEEDS_FOLDER
namespace {

std::filesystem::path seeds;

template <class Object>
void seed(const char* fuzzer, const char* name, const Object& object) {
    const std::filesystem::path folder = seeds / fuzzer;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    object.write(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    seeds = argv[1];

    for (const int bits : {3, 17}) {
        gsSelIntArray array(bits, 1, 4);
        for (const int value : {0, 1, -2, 3})
            array.append(value);
        seed("sel_int_array", ("signed_" + std::to_string(bits)).c_str(), array);
    }
    gsVarIntArray varying(4, 1, intcoDynArr{2, 6, 16});
    for (const int value : {1, -1, 30, -30, 1000})
        varying.append(value);
    seed("var_int_array", "three_widths", varying);

    gsRLSeq runs(8, 8, intcoDynArr{2, 8});
    for (const unsigned value : {5u, 5u, 5u, 7u, 200u, 200u})
        runs.append(value);
    seed("rl_seq", "runs", runs);

    gsSeqInts sequence;
    for (const int value : {1, 2, 3, 4, 10, 9, 8, 20})
        sequence.append(value);
    seed("seq_ints", "up_and_down", sequence);

    gsQuantizedPoints3 points;
    points.quantize(giBoxArr<giPoint3, giBox3>{{0, 0, 0}, {1, 2, 3}, {-1, 0.5, 2}}, 10);
    seed("quantized_points", "three_points", points);
    gsQuantizedPoints2 flat;
    flat.quantize(giBoxArr<giPoint2, giBox2>{{0, 0}, {4, -4}}, 6);
    seed("quantized_points", "two_flat_points", flat);

    gsQuantizedVectors3 vectors;
    vectors.quantize(giNormArr{{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, giAngle(giAngleDegrees, 5));
    seed("quantized_vectors", "axes", vectors);

    const gsStrippedTris strips(giTriArr{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {5, 6, 7}}, nullptr, 16);
    seed("stripped_tris", "strip_and_single", strips);

    std::filesystem::create_directories(seeds / "vell_image");
    qvVellImage wide("wide", 3, 1);
    qvVellImage tall("tall", 1, 2);
    const double red[] = {1, 0, 0}, grey[] = {0.5, 0.5, 0.5};
    wide.set_pixel(0, 0, red);
    wide.set_pixel(2, 0, grey);
    tall.set_pixel(0, 1, red);
    qvVellImage* const images[] = {&wide, &tall};
    int ok = 0;
    gsVellImageWrite((seeds / "vell_image" / "two_images").c_str(), 0, ok).write_file(images, 2);

    // A flags byte, the AFM text and the clear text each after its length, then the private part.
    Type1Font type1;
    type1.standard_subrs();
    type1.glyph("A", "40 700 hsbw 0 0 rmoveto 600 0 rlineto -300 500 rlineto closepath endchar");
    type1.glyph("O", "0 600 hsbw 300 0 rmoveto 100 100 100 100 hvcurveto 100 -100 100 -100 "
                     "hvcurveto closepath endchar");
    const std::string afm = "StartFontMetrics 2.0\nFontName QvsSeed\nFontBBox -20 -100 800 700\n"
                            "StartKernData\nStartKernPairs 1\nKPX A O -70\nEndKernPairs\n"
                            "EndKernData\nEndFontMetrics\n";
    const auto with_length = [](const std::string& text) {
        return std::string{static_cast<char>(text.size() & 0xFF),
                           static_cast<char>(text.size() >> 8)} +
               text;
    };
    std::filesystem::create_directories(seeds / "type1_font");
    for (const char flags : {0, 1}) {
        std::ofstream out(seeds / "type1_font" / (flags ? "two_glyphs_pfb" : "two_glyphs_pfa"),
                          std::ios::binary);
        out << flags << with_length(afm) << with_length(type1.clear_text()) << type1.private_text();
    }

    // Scenes: a structure count less one and the settings, then elements. Small numbers are
    // (byte - 128) / 4, so 8 is -30, 128 is 0 and 248 is 30; a polyline across the middle:
    const std::initializer_list<int> across = {scene_polyline, 2, 8, 128, 128, 248, 128, 128};
    const auto scene = [](std::initializer_list<std::initializer_list<int>> parts) {
        std::vector<int> bytes;
        for (const auto& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    const auto write = [](const char* name, const std::vector<int>& bytes) {
        const std::filesystem::path folder = seeds / "scene";
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary);
        for (const int byte : bytes)
            out.put(static_cast<char>(byte));
    };
    const std::initializer_list<int> green = {scene_line_colour, 128, 132, 128};
    // A null element between a colour and a primitive, and one before them.
    write("null_inside", scene({{0, 0}, green, {scene_null}, across}));
    write("null_first", scene({{0, 0}, {scene_null}, green, across, across}));
    // The picked primitive made null before it is highlighted.
    write("picked_then_null", scene({{0, scene_null_picked}, green, across}));
    // A structure that calls itself, moving on each time, once kept from flattening.
    const std::initializer_list<int> shift = {scene_transform, 0, 1, 132, 128, 128};
    write("calls_itself", scene({{0, 0}, shift, across, {scene_call, 0, 0}}));
    // Kept from flattening, with no primitive before the call, alone and between a null and a
    // line.
    write("calls_itself_kept", scene({{0, 0}, {scene_call, 0, 1}}));
    write("calls_itself_kept_line",
          scene({{0, 0}, {scene_null, scene_call, 0, 1, scene_line, 8, 128, 128, 248, 128, 128}}));
    // Two structures calling each other, with edits at their cursors.
    write("call_each_other", scene({{1, 3},
                                    across,
                                    {scene_call, 1, 2, scene_edit, 1, 1, scene_next_structure},
                                    green,
                                    {scene_null, scene_call, 0, 0, scene_edit, 0, 2}}));
    // Larger networks: four structures holding an element of every kind each, with calls between
    // them and to themselves, zones round and away from the view, edits and measures leaving
    // primitives out. Each kind reads its bytes from a run of small numbers that read as null
    // elements too, so that what a kind leaves of the run adds nulls.
    const auto every_kind = [&](int settings, int first_structure, bool far_zones) {
        std::vector<int> bytes = {3, settings};
        for (int structure = 0; structure < 4; ++structure) {
            const int s = (structure + first_structure) % 4;
            // Far away, at 1e300, every other structure is culled.
            if (far_zones && s % 2 == 1)
                bytes.insert(bytes.end(), {scene_zone, scene_huge, scene_huge, scene_huge,
                                           scene_huge, scene_huge, scene_huge});
            else
                bytes.insert(bytes.end(), {scene_zone, 8, 8, 8, 248, 248, 248});
            for (int op = scene_null; op < scene_op_count; ++op) {
                if (op == scene_call) {
                    bytes.insert(bytes.end(), {scene_call, (s + 1) % 4, s & 1});
                    continue;
                }
                if (op == scene_zone)
                    continue;
                bytes.push_back(op);
                for (int i = 0; i < 7; ++i)
                    bytes.push_back(scene_null + scene_op_count * (2 + (i + s + op) % 3));
            }
            bytes.push_back(scene_next_structure);
        }
        return bytes;
    };
    write("every_kind", every_kind(0, 0, false));
    write("every_kind_culled", every_kind(2 | scene_highlight_names, 1, true));
    write("every_kind_cull_debug", every_kind(2 | scene_cull_debug, 0, true));
    write("every_kind_perspective",
          every_kind(1 | scene_invisible_names | scene_null_picked, 2, false));
    return 0;
}
