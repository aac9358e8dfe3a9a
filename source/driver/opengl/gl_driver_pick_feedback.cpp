// GL feedback: a debugging aid that captures the transformed vertices of a frame, with their
// colours, instead of drawing them.

#include <qvs/driver/opengl/gl_driver.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <ostream>
#include <utility>

namespace {

/// Values of one vertex in the GL_3D_COLOR format: x, y, z, red, green, blue and alpha.
constexpr int vertex_values = 7;

/// Reads the values of a feedback buffer in turn, never past its end.
class FeedbackReader {
public:
    FeedbackReader(const float* values, int count) : the_values(values), the_count(count) {}

    bool more() const { return the_at < the_count; }
    bool next(float& value) {
        if (!more())
            return false;
        value = the_values[the_at++];
        return true;
    }
    /// One vertex as a line: two blanks, then its seven values in fields of 19.
    void vertex(std::ostream& out) {
        out << " ";
        for (int i = 0; i < vertex_values; ++i) {
            float value = 0;
            if (!next(value))
                break;
            out << ' ' << std::setw(19) << std::setprecision(10) << value;
        }
        out << '\n';
    }

private:
    const float* the_values;
    int the_count;
    int the_at = 0;
};

/// The token that a value names; 0 for a value that names none.
GLenum token_of(float value) {
    return value >= 0 && value < 65536 && value == std::floor(value) ? GLenum(value) : 0;
}

const char* token_name(GLenum token) {
    switch (token) {
    case GL_POINT_TOKEN:
        return "GL_POINT_TOKEN";
    case GL_BITMAP_TOKEN:
        return "GL_BITMAP_TOKEN";
    case GL_DRAW_PIXEL_TOKEN:
        return "GL_DRAW_PIXEL_TOKEN";
    case GL_COPY_PIXEL_TOKEN:
        return "GL_COPY_PIXEL_TOKEN";
    case GL_LINE_TOKEN:
        return "GL_LINE_TOKEN";
    case GL_LINE_RESET_TOKEN:
        return "GL_LINE_RESET_TOKEN";
    default:
        return nullptr;
    }
}

} // namespace

void qvGLDriver::feedback_buffer_size(int n) {
    if (the_feedback_active) {
        // GL is writing into the buffer: it goes when the frame ends.
        the_pending_feedback_size = n;
        return;
    }
    the_feedback_buffer.clear();
    the_feedback_buffer.shrink_to_fit();
    the_feedback_size = n;
    the_feedback_count = 0;
}

const float* qvGLDriver::feedback_buffer(int& count) const {
    count = the_feedback_count;
    return the_feedback_buffer.empty() ? nullptr : the_feedback_buffer.data();
}

void qvGLDriver::begin_feedback() {
    if (the_feedback_size < 1)
        return;
    if (the_feedback_buffer.empty())
        the_feedback_buffer.assign(std::size_t(the_feedback_size), 0.0f);
    glFeedbackBuffer(the_feedback_size, GL_3D_COLOR, the_feedback_buffer.data());
    glRenderMode(GL_FEEDBACK);
    the_feedback_active = 1;
}

void qvGLDriver::end_feedback() {
    the_feedback_count = glRenderMode(GL_RENDER);
    if (!the_feedback_active)
        return;
    the_feedback_active = 0;
    if (const std::optional<int> size = std::exchange(the_pending_feedback_size, std::nullopt))
        feedback_buffer_size(*size);
}

void qvGLDriver::print_feedback_buffer(std::ostream& out) const {
    out << "qvGLDriver::print_feedback_buffer {\n";
    out << "returned feedback buffer size was " << the_feedback_count << '\n';
    FeedbackReader reader(the_feedback_buffer.data(),
                          std::min(the_feedback_count, int(the_feedback_buffer.size())));
    float value = 0;
    while (reader.next(value)) {
        const GLenum token = token_of(value);
        if (token == GL_PASS_THROUGH_TOKEN) {
            float passed = 0;
            reader.next(passed);
            out << "GL_PASS_THROUGH_TOKEN\n" << passed << '\n';
        } else if (token == GL_POLYGON_TOKEN) {
            float vertices = 0;
            reader.next(vertices);
            const long n = vertices >= 0 && vertices < 1e9f ? std::lround(vertices) : 0;
            out << "GL_POLYGON_TOKEN\n"
                << "npolygon is " << n << '\n';
            for (long i = 0; i < n && reader.more(); ++i) {
                out << "polylgon point " << i << " is \n";
                reader.vertex(out);
            }
        } else if (const char* name = token_name(token)) {
            out << name << '\n';
            const int vertices = token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN ? 2 : 1;
            for (int i = 0; i < vertices && reader.more(); ++i)
                reader.vertex(out);
        } else {
            out << "Unknown token = " << value << '\n';
        }
    }
    out << "}\n";
}
