/*
 * Turns text into vertex and fragment shader sources. Marked input is cut into sections by
 * read_shader_lines, has its include lines replaced when a finder is given, and is joined into one
 * text per shader. On that route a file is opened, noted on a shared list of files being read and
 * handed to the overload that parses a stream. The .vert and .frag route takes whole files through
 * slurp instead. Failure comes back as a null handle or 0.
 */
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/shader_source.h>

#include <qvs/base/utils.h>
#include <qvs/platform/utility/file_stream.h>

#include <algorithm>
#include <filesystem>
#include <istream>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t longest_line = 1023;
constexpr std::string_view section_start = "shader_start";
constexpr std::string_view section_end = "shader_end";
constexpr std::string_view include_directive = "#include";

/// Reads one line of at most `longest_line` characters, without the carriage return of a CR LF
/// line end; false at the end of the input, after a read error or for a longer line.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    too_long = false;
    if (!std::getline(in, line))
        return false;
    if (line.ends_with('\r'))
        line.pop_back();
    // The carriage return is already gone, so 1023 characters and a CR LF still pass. The flag
    // lets callers tell this stop from the end of the input, as the stream itself has not failed.
    if (line.size() > longest_line) {
        too_long = true;
        return false;
    }
    return true;
}

/// Without blanks at either end; a line of nothing but blanks becomes one blank.
std::string trimmed(const std::string& line) {
    // Tabs are not blanks here, so a marker or include line must be indented with spaces alone.
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return " ";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string joined(const utStringcoDList& lines) {
    std::string text;
    for (const utString& line : lines)
        (text += line.str()) += '\n';
    return text;
}

/// The paths of the files whose sections are being read, so that a file cannot include itself.
std::vector<std::string>& files_being_read() {
    static std::vector<std::string> the_files;
    return the_files;
}

/// Marks a file as being read while it lives.
class ReadingFile {
public:
    explicit ReadingFile(const utString& path) { files_being_read().push_back(path.str()); }
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;
    // Pops the newest entry, which is its own only while objects end in the reverse order of their
    // making, as locals do.
    ~ReadingFile() { files_being_read().pop_back(); }

    static bool reading(const utString& path) {
        const auto& files = files_being_read();
        return std::find(files.begin(), files.end(), path.str()) != files.end();
    }
};

/// Replaces each include line by the first section of the file it names.
void include_files(utStringcoDList& lines, qvFileFinder& finder) {
    // The list is emptied here and filled again in order, so included text lands where its include
    // line stood. An include that fails is logged and dropped, and the rest of the section is
    // still used.
    utStringcoDList section;
    section.swap(lines);
    for (const utString& line : section) {
        if (line.view().substr(0, include_directive.size()) != include_directive) {
            lines.push_back(line);
            continue;
        }
        const std::string& text = line.str();
        // For #include "a.glsl" the quotes stand at 9 and 16, so the name is the 6 characters from
        // 10. Without a closing quote the name runs to the end of the line; without a quote it is
        // empty and ends as a path not found.
        const auto open = text.find('"');
        const auto close = open == std::string::npos ? open : text.find('"', open + 1);
        const std::string name = open == std::string::npos ? std::string()
                                 : close == std::string::npos
                                     ? text.substr(open + 1)
                                     : text.substr(open + 1, close - open - 1);
        if (name.find('\\') != std::string::npos) {
            qvOGLLogs::error_log() << "Back slashes not allowed in: " << text << std::endl;
            continue;
        }
        const utString path = name.empty() ? utString("") : finder.find(name);
        if (path.empty()) {
            qvOGLLogs::error_log() << "Subpath not found: " << text << std::endl;
            continue;
        }
        utStringcoDList included;
        // The check comes first, so that a file already being read is not opened again. If a
        // includes b and b includes a, the line in b is dropped and a keeps the rest of b. The
        // same finder goes down to nested includes.
        if (ReadingFile::reading(path) ||
            !qvSLPSrcLoader::load_shader_fragment(path, included, &finder)) {
            qvOGLLogs::error_log() << "Invalid partial shader in: " << text << std::endl;
            continue;
        }
        lines.splice(lines.end(), included);
    }
}

/// Opens a file for reading as text, saying so on the error log when it cannot.
bool open_for_reading(kvIFStream& file, const utString& path) {
    file.open(path);
    if (file.is_open())
        return true;
    qvOGLLogs::error_log() << "Fail to open file for read: " << path << std::endl;
    return false;
}

} // namespace

qvSLPShdSrc::qvSLPShdSrc(const utStringcoDList& lines)
    : the_text(joined(lines)), the_has_text(!lines.empty()) {}

qvSLPShdSrc::qvSLPShdSrc(utCopy, const qvSLPShdSrc& other) {
    become(other);
}

qvSLPShdSrc& qvSLPShdSrc::become(const qvSLPShdSrc& other) {
    if (&other == this)
        return *this;
    // Keeps flag and text in step: a source flagged as having text but holding none is copied as
    // having none.
    the_has_text = other.the_has_text && !other.the_text.empty();
    the_text = the_has_text ? other.the_text : std::string();
    return *this;
}

int qvSLPShdSrc::equal(const qvSLPShdSrc& other) const {
    // Two invalid sources are equal whatever their text, and an invalid one never equals a valid
    // one.
    if (invalid() || other.invalid())
        return invalid() == other.invalid();
    return the_text == other.the_text;
}

int qvSLPShdSrc::slurp(std::istream& in, utStringcoDList& lines) {
    std::string line;
    bool too_long = false;
    while (read_line(in, line, too_long))
        lines.emplace_back(line);
    // Only reaching the end of the input is success. An overlong last line without a line end also
    // sets eof, so the flag has to be tested as well. Lines read before a failure stay in the
    // list.
    return !too_long && in.eof() && !in.bad();
}

int qvSLPSrc::equal(const qvSLPSrc& other) const {
    return the_vertex.equal(other.the_vertex) && the_fragment.equal(other.the_fragment);
}

utString qvFileFinderPath::find(const utString& name) {
    utString path = the_directory;
    path += '/';
    path += name;
    // The names come from the files read, and a step up would leave the directory.
    const std::filesystem::path steps(name.str());
    const bool stays_inside =
        std::none_of(steps.begin(), steps.end(), [](const auto& step) { return step == ".."; });
    // A folder opens like a file here, but holds no lines.
    std::error_code ignored;
    if (stays_inside && !std::filesystem::is_directory(path.str(), ignored) &&
        kvIFStream(path).is_open())
        return path;
    qvOGLLogs::error_log() << "Invalid file: " << path << std::endl;
    return utString("");
}

// Appends the next section from the stream's present position and leaves the stream behind its end
// marker, so that a second call reads the section after it. An unfinished section still hands over
// its lines before 0 is returned.
int qvSLPSrcLoader::load_shader_fragment(std::istream& in, utStringcoDList& lines,
                                         qvFileFinder* finder) {
    int lines_read = 0;
    utStringcoDList section;
    const int ended = qvOGLUtils::read_shader_lines(in, section, lines_read);
    if (!ended) {
        lines.splice(lines.end(), section);
        qvOGLLogs::error_log() << "Failed to read shader from stream." << std::endl;
        return 0;
    }
    if (section.empty()) {
        qvOGLLogs::error_log() << "Empty shader fragment." << std::endl;
        return 0;
    }
    // Includes are resolved before the section joins the caller's lines, so that only this section
    // is scanned. Without a finder, include lines stay in the text.
    if (finder)
        include_files(section, *finder);
    lines.splice(lines.end(), section);
    return 1;
}

int qvSLPSrcLoader::load_shader_fragment(const utString& path, utStringcoDList& lines,
                                         qvFileFinder* finder) {
    kvIFStream file;
    if (!open_for_reading(file, path))
        return 0;
    // Must be in place before the parsing below, which may come back to this method for an
    // include.
    const ReadingFile reading(path);
    return load_shader_fragment(file, lines, finder);
}

qvHandle<qvSLPShdSrc> qvSLPSrcLoader::load_shader(std::istream& in, qvFileFinder* finder) {
    utStringcoDList lines;
    if (!load_shader_fragment(in, lines, finder)) {
        qvOGLLogs::error_log() << "Failed to read shader from stream." << std::endl;
        return {};
    }
    // A section of nothing but failed includes passes the fragment loader's own test for emptiness
    // and is found empty only here.
    if (lines.empty()) {
        qvOGLLogs::error_log() << "Empty shader." << std::endl;
        return {};
    }
    return new qvSLPShdSrc(lines);
}

qvHandle<qvSLPShdSrc> qvSLPSrcLoader::load_shader(const utString& path, qvFileFinder* finder) {
    kvIFStream file;
    if (!open_for_reading(file, path))
        return {};
    const ReadingFile reading(path);
    qvHandle<qvSLPShdSrc> shader = load_shader(file, finder);
    if (!shader)
        qvOGLLogs::error_log() << "Failed to read shader from: " << path << std::endl;
    return shader;
}

// The vertex section must come first in the stream, as the fragment shader is read from where the
// vertex shader ended.
qvHandle<qvSLPSrc> qvSLPSrcLoader::load_program(std::istream& in, qvFileFinder* finder) {
    const qvHandle<qvSLPShdSrc> vertex = load_shader(in, finder);
    if (!vertex) {
        qvOGLLogs::error_log() << "Failed to read vertex shader from input stream" << std::endl;
        return {};
    }
    const qvHandle<qvSLPShdSrc> fragment = load_shader(in, finder);
    if (!fragment) {
        qvOGLLogs::error_log() << "Failed to read fragment shader from input stream" << std::endl;
        return {};
    }
    return new qvSLPSrc(vertex, fragment);
}

qvHandle<qvSLPSrc> qvSLPSrcLoader::load_program(const utString& vertex_path,
                                                const utString& fragment_path,
                                                qvFileFinder* finder) {
    const qvHandle<qvSLPShdSrc> vertex = load_shader(vertex_path, finder);
    if (!vertex) {
        qvOGLLogs::error_log() << "Failed to read vertex shader from: " << vertex_path << std::endl;
        return {};
    }
    const qvHandle<qvSLPShdSrc> fragment = load_shader(fragment_path, finder);
    if (!fragment) {
        qvOGLLogs::error_log() << "Failed to read fragment shader from: " << fragment_path
                               << std::endl;
        return {};
    }
    return new qvSLPSrc(vertex, fragment);
}

qvHandle<qvSLPSrc> qvSLPSrcLoader::load_program(const utString& path, qvFileFinder* finder) {
    kvIFStream file;
    if (!open_for_reading(file, path))
        return {};
    const ReadingFile reading(path);
    qvHandle<qvSLPSrc> program = load_program(file, finder);
    if (!program)
        qvOGLLogs::error_log() << "Failed to load SLP program from: " << path << std::endl;
    return program;
}

std::ostream* qvOGLLogs::s_error_stream = nullptr;
std::ostream* qvOGLLogs::s_info_stream = nullptr;

std::ostream& qvOGLLogs::error_log() {
    if (!s_error_stream)
        return gsUtils::null_stream();
    return *s_error_stream << "qvOGLError: ";
}

std::ostream& qvOGLLogs::info_log() {
    if (!s_info_stream)
        return gsUtils::null_stream();
    return *s_info_stream << "qvOGLInfo: ";
}

// Returns 1 only when the end marker is met. The count grows by each line read, markers and
// skipped lines included, and is not reset. The lines x, shader_start, a, an empty one and
// shader_end give a and one blank, and add 5 to the count.
int qvOGLUtils::read_shader_lines(std::istream& in, utStringcoDList& lines, int& lines_read) {
    std::string line;
    bool too_long = false;
    bool inside = false;
    while (read_line(in, line, too_long)) {
        ++lines_read;
        const std::string text = trimmed(line);
        if (!inside) {
            inside = text == section_start;
        } else if (text == section_end) {
            return 1;
        } else {
            lines.emplace_back(text);
        }
    }
    return 0;
}

qvHandle<qvSLPSrc> qvOGLUtils::load_program(std::istream& in) {
    return qvSLPSrcLoader::load_program(in, nullptr);
}

qvHandle<qvSLPSrc> qvOGLUtils::load_program(const utString& path) {
    return qvSLPSrcLoader::load_program(path, nullptr);
}

qvHandle<qvSLPSrc> qvOGLUtils::read_program(const utString& text) {
    std::istringstream in(text.str());
    return load_program(in);
}

// Takes the whole file as one shader, without markers or trimming. An empty file gives a source
// without text, not a null handle.
qvHandle<qvSLPShdSrc> qvOGLUtils::load_shader(const utString& path) {
    kvIFStream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return {};
    utStringcoDList lines;
    if (!qvSLPShdSrc::slurp(file, lines))
        return {};
    return new qvSLPShdSrc(lines);
}

qvHandle<qvSLPSrc> qvOGLUtils::load_program(int need_vertex, int need_fragment,
                                            const utString& directory, const utString& name) {
    utString stem = directory;
    stem += '/';
    stem += name;
    utString vertex_path = stem;
    vertex_path += ".vert";
    utString fragment_path = stem;
    fragment_path += ".frag";
    const qvHandle<qvSLPShdSrc> vertex = load_shader(vertex_path);
    const qvHandle<qvSLPShdSrc> fragment = load_shader(fragment_path);
    // The flags are made bool, so that a need of 2 counts like 1. With need_vertex 1 and
    // need_fragment 0, the .vert file has to load and the .frag file must not; the stage that is
    // not needed is passed on as a null handle.
    if (bool(vertex) != bool(need_vertex) || bool(fragment) != bool(need_fragment))
        return {};
    return new qvSLPSrc(vertex, fragment);
}
