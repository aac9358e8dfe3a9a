#include <qvs/driver/opengl/shader_source.h>

#include "scratch_folder.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

/// The files that a program may include.
const ScratchFolder& include_folder() {
    static const ScratchFolder folder("shader_source_fuzzer");
    return folder;
}

void check(const qvHandle<qvSLPShdSrc>& shader) {
    if (!shader)
        return;
    // A loaded shader has text, and copies as an equal one.
    const char* const text = shader->source();
    if (shader->invalid() || !text)
        __builtin_trap();
    const qvSLPShdSrc copy(utCOPY, *shader);
    if (!copy.equal(*shader))
        __builtin_trap();
}

} // namespace

// The input is a shader file and the two files "a" and "b" that it may include, parted by NUL
// bytes. It is read as a program and as single shaders, from the stream and from the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        qvOGLLogs::set_error_log_stream(nullptr);
        qvOGLLogs::set_info_log_stream(nullptr);
        return true;
    }();
    (void)once;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first_end = std::min(input.find('\0'), input.size());
    const std::string_view main_file = input.substr(0, first_end);
    std::string_view rest = input.substr(std::min(first_end + 1, input.size()));
    const std::size_t second_end = std::min(rest.find('\0'), rest.size());
    const std::string_view files[] = {main_file, rest.substr(0, second_end),
                                      rest.substr(std::min(second_end + 1, rest.size()))};
    const char* const names[] = {"main", "a", "b"};
    for (int i = 0; i < 3; ++i)
        include_folder().write(names[i], files[i]);

    // The finder keeps the names that the input includes inside the folder.
    qvFileFinderPath finder(utString(include_folder().path()));
    std::istringstream in{std::string(main_file)};
    if (const qvHandle<qvSLPSrc> program = qvSLPSrcLoader::load_program(in, &finder)) {
        check(program->shader_source(qvSLP_VERTEX_SHADER));
        check(program->shader_source(qvSLP_FRAGMENT_SHADER));
        if (!program->equal(*program))
            __builtin_trap();
    }
    const utString main_path(include_folder().path() + "/main");
    check(qvSLPSrcLoader::load_shader(main_path, &finder));
    check(qvSLPSrcLoader::load_shader(main_path, nullptr));
    if (const qvHandle<qvSLPSrc> program = qvSLPSrcLoader::load_program(main_path, &finder)) {
        check(program->shader_source(qvSLP_VERTEX_SHADER));
        check(program->shader_source(qvSLP_FRAGMENT_SHADER));
    }
    std::istringstream lines_in{std::string(main_file)};
    utStringcoDList lines;
    qvSLPShdSrc::slurp(lines_in, lines);
    return 0;
}
