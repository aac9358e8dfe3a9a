#pragma once

#include <qvs/base/base.h>
#include <qvs/base/handle.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/utility/copy.h>

#include <iosfwd>

/// Which shader of a program: any value but the vertex shader's selects the fragment shader.
enum qvSLPShdType : int { qvSLP_VERTEX_SHADER, qvSLP_FRAGMENT_SHADER };

/// The source text of one shader. A source without text is invalid; an empty text is valid.
class qvSLPShdSrc : public qvBase {
public:
    qvSLPShdSrc() = default;
    explicit qvSLPShdSrc(const utString& text) : the_text(text.str()), the_has_text(true) {}
    /// Each line followed by a line end; no lines make an invalid source.
    explicit qvSLPShdSrc(const utStringcoDList& lines);
    /// An invalid source, or one of empty text, copies as an invalid one.
    qvSLPShdSrc(utCopy, const qvSLPShdSrc& other);

    qvSLPShdSrc& become(const qvSLPShdSrc& other);

    /// The text, or null.
    const char* source() const { return the_has_text ? the_text.c_str() : nullptr; }
    bool invalid() const { return !the_has_text; }
    /// Two invalid sources are equal; otherwise the texts must be the same bytes.
    int equal(const qvSLPShdSrc& other) const;

    /// Appends every line of the stream. 1 when the input ended cleanly; 0 when the stream failed
    /// or a line was longer than 1023 characters.
    static int slurp(std::istream& in, utStringcoDList& lines);

private:
    std::string the_text;
    bool the_has_text = false;
};

/// The source of a program: a vertex and a fragment shader, each of which may be missing. Copies
/// share the shader sources.
class qvSLPSrc : public qvBase {
public:
    qvSLPSrc() = default;
    qvSLPSrc(qvHandle<qvSLPShdSrc> vertex, qvHandle<qvSLPShdSrc> fragment)
        : the_vertex(std::move(vertex)), the_fragment(std::move(fragment)) {}
    qvSLPSrc(const qvSLPSrc& other) = default;
    qvSLPSrc(utCopy, const qvSLPSrc& other) : qvSLPSrc(other) {}
    qvSLPSrc& operator=(const qvSLPSrc& other) = default;
    qvSLPSrc& become(const qvSLPSrc& other) { return *this = other; }

    const qvHandle<qvSLPShdSrc>& shader_source(qvSLPShdType type) const {
        return type == qvSLP_VERTEX_SHADER ? the_vertex : the_fragment;
    }
    bool invalid() const { return !the_vertex && !the_fragment; }
    /// Each shader present in both or in neither, and the present ones equal.
    int equal(const qvSLPSrc& other) const;
    bool operator==(const qvSLPSrc& other) const { return equal(other); }

private:
    qvHandle<qvSLPShdSrc> the_vertex;
    qvHandle<qvSLPShdSrc> the_fragment;
};

/// Turns the names of included files into paths; an empty path when a name cannot be found.
class qvFileFinder {
public:
    qvFileFinder() = default;
    qvFileFinder(const qvFileFinder&) = delete;
    qvFileFinder& operator=(const qvFileFinder&) = delete;
    virtual ~qvFileFinder() = default;

    virtual utString find(const utString& name) = 0;
};

/// Finds files in one directory.
class qvFileFinderPath : public qvFileFinder {
public:
    explicit qvFileFinderPath(const utString& directory) : the_directory(directory) {}

    /// The directory, a slash and the name, when that file can be read.
    utString find(const utString& name) override;
    const utString& path() const { return the_directory; }

private:
    utString the_directory;
};

/// Reads shader and program sources from the text format of shader files.
///
/// A shader is a section of lines between a line "shader_start" and a line "shader_end"; lines
/// are trimmed of blanks and whatever stands outside the sections is skipped. A program is two
/// sections, the vertex shader and then the fragment shader. With a finder, a section's lines
/// `#include "name"` are replaced by the first section of the file that the finder names. Every
/// failure goes to the error log and gives null or 0.
class qvSLPSrcLoader {
public:
    qvSLPSrcLoader() = delete;

    /// The next section's lines, appended, with its includes read.
    static int load_shader_fragment(std::istream& in, utStringcoDList& lines, qvFileFinder* finder);
    static int load_shader_fragment(const utString& path, utStringcoDList& lines,
                                    qvFileFinder* finder);
    static qvHandle<qvSLPShdSrc> load_shader(std::istream& in, qvFileFinder* finder);
    /// The first section of the file.
    static qvHandle<qvSLPShdSrc> load_shader(const utString& path, qvFileFinder* finder);
    /// The next two sections.
    static qvHandle<qvSLPSrc> load_program(std::istream& in, qvFileFinder* finder);
    /// The first section of each file.
    static qvHandle<qvSLPSrc> load_program(const utString& vertex_path,
                                           const utString& fragment_path, qvFileFinder* finder);
    /// The first two sections of the file.
    static qvHandle<qvSLPSrc> load_program(const utString& path, qvFileFinder* finder);
};

/// The two logs of the shader-program machinery. Until a stream is set its messages are dropped.
class qvOGLLogs {
public:
    qvOGLLogs() = delete;

    /// The error stream, after "qvOGLError: ".
    static std::ostream& error_log();
    /// The info stream, after "qvOGLInfo: ".
    static std::ostream& info_log();
    /// Not owned; null stops the log.
    static void set_error_log_stream(std::ostream* out) { s_error_stream = out; }
    static void set_info_log_stream(std::ostream* out) { s_info_stream = out; }
    /// Nothing is kept of what was logged.
    static const char* get_error_log() { return nullptr; }
    static const char* get_info_log() { return nullptr; }

private:
    static std::ostream* s_error_stream;
    static std::ostream* s_info_stream;
};
