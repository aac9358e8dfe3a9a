#pragma once

#include <qvs/base/string_utils.h>
#include <qvs/driver/opengl/shader_source.h>
#include <qvs/driver/timer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

/// The number of a shader program in the source store.
using qvSLPId = int;
/// Grows whenever a program's source is replaced, so that a context knows when to compile again.
using qvSLPGenNum = std::uint32_t;

/// The programs that the library brings: one for textured, coloured and bump-mapped surfaces, and
/// one for lit point clouds.
enum qvSLPPreDef : int { qvSLP_TEX_COL_BUMP = 2, qvSLP_POINT_SHADER = 3 };

/// The sources of the built-in programs, read afresh from their text at every call.
class qvSLPPreDefs {
public:
    qvSLPPreDefs() = delete;

    /// An invalid program source for any other value.
    static qvSLPSrc program_source(qvSLPPreDef program);
};

/// The process-wide table of program sources by id, each with its generation. The surface
/// program is there from the start, with generation 0; ids that the store hands out start at 5000
/// and are never used twice, even after the store is deleted.
class qvSLPSrcStore {
public:
    qvSLPSrcStore(const qvSLPSrcStore&) = delete;
    qvSLPSrcStore& operator=(const qvSLPSrcStore&) = delete;

    /// Made at the first call.
    static qvSLPSrcStore& singleton() { return *access_singleton(get); }
    /// The next `singleton()` makes a new store.
    static void delete_singleton() { access_singleton(remove); }

    /// Enters a new program with generation 1 and returns its id.
    qvSLPId add_program_source(const qvSLPSrc& source);
    void replace_program_source(qvSLPId id, const qvSLPSrc& source);
    /// An id that was never stored gets an empty program source.
    qvSLPSrc& get_program_source(qvSLPId id) { return the_sources[id]; }
    /// 0 for an id that has no generation.
    qvSLPGenNum get_program_generation_number(qvSLPId id) const;

protected:
    enum Action : int { get, remove };
    static qvSLPSrcStore* access_singleton(Action action);

private:
    qvSLPSrcStore();

    std::unordered_map<qvSLPId, qvSLPSrc> the_sources;
    std::unordered_map<qvSLPId, qvSLPGenNum> the_generations;
};

/// A program that a shader store loaded from a file.
class qvFoundSLP {
public:
    /// `modified` is in seconds, 0 when the file's time could not be read.
    qvFoundSLP(const utString& path, std::int64_t modified, qvSLPId id)
        : the_path(path), the_modified_time(modified), the_id(id) {}

    const utString& shader_file_path() const { return the_path; }
    std::int64_t shader_file_modified_time() const { return the_modified_time; }
    qvSLPId slp_id() const { return the_id; }

private:
    utString the_path;
    std::int64_t the_modified_time;
    qvSLPId the_id;
};

/// Loads programs from named files into the source store once, and loads them again when they
/// change on disk. Reloading is on when `QV_SHADER_RELOAD_SECONDS` gives an interval in seconds.
class qvShaderStore {
public:
    explicit qvShaderStore(std::shared_ptr<qvFileFinder> finder);
    qvShaderStore(const qvShaderStore&) = delete;
    qvShaderStore& operator=(const qvShaderStore&) = delete;

    /// The id of the named program file, loading it the first time; 0 and id -1 on failure.
    int load_shader_file(const utString& name, int& id);
    /// Once the interval has passed, reloads the files that have changed; 1 when one had.
    int reload_shader_files();

protected:
    void enable_reloading(double seconds);

private:
    std::shared_ptr<qvFileFinder> the_finder;
    std::map<utString, std::unique_ptr<qvFoundSLP>, gsStringUtils::operator_less_than> the_files;
    double the_reload_interval = 0.0;
    gsTimer the_stopwatch;
};
