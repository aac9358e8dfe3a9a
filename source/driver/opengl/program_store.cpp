/*
 * Holds shader sources under ids, whether built in or read from files, and keeps them up to date.
 * The source store, one at a time for the process, gives a source a generation number that rises
 * on replacement, which tells the contexts that build GL programs when to rebuild. The shader
 * store finds files by name, adds their sources to it and, when reloading is on, compares
 * modification times and replaces changed sources under the same id. No GL object is made here, so
 * a change shows only when the program is next used.
 */
#include <qvs/driver/opengl/program_store.h>

#include <qvs/base/utils.h>
#include <qvs/driver/opengl/gl_utils.h>

#include <cstdlib>
#include <ostream>

namespace {

// The built-in programs, in the sectioned format of shader files. They are written for the
// fixed-function state of GLSL 1.10, so that the lights, materials and matrices that the driver
// sets apply to them as they do to drawing without a program.

/// "tex_col_bump": light 1 on surfaces with a colour texture, a bump texture of perturbed normals
/// and an environment texture, any of which may be off.
constexpr const char* tex_col_bump = R"(shader_start
attribute vec3 qvBiTangent;
uniform int qvUniColourTextureEnabled;
uniform int qvUniBumpTextureEnabled;
uniform int qvUniEnvTextureEnabled;
uniform int qvUniTextureCoordIdx;
varying vec3 qv_normal;
varying vec3 qv_light_dir;
varying vec3 qv_eye_dir;
void main() {
    gl_Position = ftransform();
    gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
    if (qvUniColourTextureEnabled > 0 || qvUniBumpTextureEnabled > 0) {
        if (qvUniTextureCoordIdx == 0)
            gl_TexCoord[0] = gl_MultiTexCoord0;
        else
            gl_TexCoord[0] = gl_MultiTexCoord1;
    }
    if (qvUniBumpTextureEnabled > 0) {
        vec3 n = normalize(gl_NormalMatrix * gl_Normal);
        vec3 t = normalize(gl_NormalMatrix * qvBiTangent);
        vec3 b = cross(n, t);
        vec3 l = gl_LightSource[1].position.xyz;
        qv_light_dir = normalize(vec3(dot(l, t), dot(l, b), dot(l, n)));
        vec3 p = vec3(gl_ModelViewMatrix * gl_Vertex);
        qv_eye_dir = normalize(vec3(dot(p, t), dot(p, b), dot(p, n)));
    }
    qv_normal = normalize(gl_NormalMatrix * gl_Normal);
}
shader_end
shader_start
uniform int qvUniColourTextureEnabled;
uniform int qvUniBumpTextureEnabled;
uniform int qvUniEnvTextureEnabled;
uniform sampler2D qvUniColourTexturePTUSampler;
uniform sampler2D qvUniBumpTexturePTUSampler;
uniform sampler2D qvUniEnvTexturePTUSampler;
varying vec3 qv_normal;
varying vec3 qv_light_dir;
varying vec3 qv_eye_dir;
void main() {
    bool front = qv_normal.z >= 0.0;
    float sense = front ? 1.0 : -1.0;
    vec3 normal = sense * qv_normal;
    float nl;
    float nh;
    if (qvUniBumpTextureEnabled > 0) {
        vec3 texel = texture2D(qvUniBumpTexturePTUSampler, gl_TexCoord[0].st).rgb;
        vec3 bumped = normalize(vec3(2.0 * (texel.r - 0.5), 2.0 * (texel.g - 0.5), texel.b));
        vec3 light_dir = sense * qv_light_dir;
        vec3 eye_dir = sense * qv_eye_dir;
        nl = max(0.0, dot(bumped, light_dir));
        nh = max(0.0, dot(eye_dir, reflect(light_dir, bumped)));
    } else {
        nl = max(0.0, dot(normal, normalize(gl_LightSource[1].position.xyz)));
        nh = max(0.0, dot(normal, gl_LightSource[1].halfVector.xyz));
    }
    float shininess = front ? gl_FrontMaterial.shininess : gl_BackMaterial.shininess;
    vec4 diffuse_light = gl_LightSource[1].diffuse * nl;
    float specular_factor = nl == 0.0 ? 0.0 : pow(nh, shininess);
    vec4 specular_light = gl_LightSource[1].specular * specular_factor;
    vec4 ambient_light = gl_LightSource[1].ambient;
    vec4 diffuse_colour = front ? gl_FrontMaterial.diffuse : gl_BackMaterial.diffuse;
    if (qvUniColourTextureEnabled > 0)
        diffuse_colour = texture2D(qvUniColourTexturePTUSampler, gl_TexCoord[0].st);
    if (qvUniEnvTextureEnabled > 0)
        diffuse_colour += 0.00001 * texture2D(qvUniEnvTexturePTUSampler, gl_TexCoord[0].st);
    vec4 scene = front ? gl_FrontLightModelProduct.sceneColor : gl_BackLightModelProduct.sceneColor;
    vec4 specular = front ? gl_FrontMaterial.specular : gl_BackMaterial.specular;
    vec4 ambient = front ? gl_FrontMaterial.ambient : gl_BackMaterial.ambient;
    gl_FragColor = min(vec4(1.0), scene + diffuse_colour * diffuse_light +
                                      specular * specular_light + ambient * ambient_light);
}
shader_end
)";

/// "point_shader.slp".
constexpr const char* point_shader =
    R"(Lit points for point clouds. Every point faces the eye and is lit from both sides by up to
eight directional lights; highlighted points take the highlight colour, and the highlight
factor scales the result.
shader_start
attribute float qvHighlightFlag;
uniform int qvUniClipping;
uniform int qvUniHilightPoints;
uniform vec3 qvUniHilightColour;
uniform int qvUniLighting;
varying vec3 qv_normal;
void main() {
    gl_Position = ftransform();
    if (qvUniClipping > 0)
        gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
    if (qvUniLighting > 0) {
        qv_normal = normalize(gl_NormalMatrix * gl_Normal);
        if (qv_normal.z < 0.0)
            qv_normal = -qv_normal;
    }
    if (qvUniHilightPoints > 0 && qvHighlightFlag > 0.0)
        gl_FrontColor = vec4(qvUniHilightColour, 1.0);
    else
        gl_FrontColor = gl_Color;
}
shader_end
shader_start
uniform int qvUniLighting;
uniform int qvUniNumLights;
uniform float qvUniHilightFactor;
varying vec3 qv_normal;
void add_light(gl_LightSourceParameters light, vec3 n, inout vec4 ambient, inout vec4 diffuse,
               inout vec4 specular) {
    float d = max(0.0, dot(n, normalize(light.position.xyz)));
    float s = d == 0.0 ? 0.0 : pow(max(0.0, dot(n, light.halfVector.xyz)),
                                   gl_FrontMaterial.shininess);
    ambient += light.ambient;
    diffuse += light.diffuse * d;
    specular += light.specular * s;
}
void main() {
    float f = qvUniHilightFactor;
    if (qvUniLighting > 0) {
        vec3 n = normalize(qv_normal);
        vec4 ambient = vec4(0.0);
        vec4 diffuse = vec4(0.0);
        vec4 specular = vec4(0.0);
        if (qvUniNumLights > 0)
            add_light(gl_LightSource[0], n, ambient, diffuse, specular);
        if (qvUniNumLights > 1)
            add_light(gl_LightSource[1], n, ambient, diffuse, specular);
        if (qvUniNumLights > 2)
            add_light(gl_LightSource[2], n, ambient, diffuse, specular);
        if (qvUniNumLights > 3)
            add_light(gl_LightSource[3], n, ambient, diffuse, specular);
        if (qvUniNumLights > 4)
            add_light(gl_LightSource[4], n, ambient, diffuse, specular);
        if (qvUniNumLights > 5)
            add_light(gl_LightSource[5], n, ambient, diffuse, specular);
        if (qvUniNumLights > 6)
            add_light(gl_LightSource[6], n, ambient, diffuse, specular);
        if (qvUniNumLights > 7)
            add_light(gl_LightSource[7], n, ambient, diffuse, specular);
        vec4 colour = gl_FrontLightModelProduct.sceneColor + gl_FrontMaterial.ambient * ambient +
                      gl_Color * diffuse * f + gl_FrontMaterial.specular * specular;
        gl_FragColor = min(colour * f, vec4(1.0));
    } else {
        gl_FragColor = min(gl_Color * f, vec4(1.0));
    }
}
shader_end
)";

/// Shared by every store, so that ids are never used twice.
qvSLPId next_id = 5000;

/// Deletes the store when the process ends.
struct StoreDeleter {
    // The store is held by a raw pointer, which runs no destructor of its own at exit.
    ~StoreDeleter() { qvSLPSrcStore::delete_singleton(); }
} store_deleter;

} // namespace

// Parses the built-in text afresh at each call. A value that names neither text, or a text that
// cannot be read, gives an empty source.
qvSLPSrc qvSLPPreDefs::program_source(qvSLPPreDef program) {
    const char* text = program == qvSLP_TEX_COL_BUMP   ? tex_col_bump
                       : program == qvSLP_POINT_SHADER ? point_shader
                                                       : nullptr;
    if (!text)
        return {};
    const qvHandle<qvSLPSrc> source = qvOGLUtils::read_program(utString(text));
    return source ? *source : qvSLPSrc();
}

qvSLPSrcStore::qvSLPSrcStore() {
    // Only this program is stored from the start, with its enumerator as its id. It gets no
    // generation entry, so its number reads as 0 until it is replaced, and 0 is what a context
    // records when it builds it.
    the_sources[qvSLP_TEX_COL_BUMP] = qvSLPPreDefs::program_source(qvSLP_TEX_COL_BUMP);
}

// An access after removal starts a new store, which has the built-in program but none of the
// sources added to the old one.
qvSLPSrcStore* qvSLPSrcStore::access_singleton(Action action) {
    static qvSLPSrcStore* the_store = nullptr;
    if (action == remove) {
        delete the_store;
        the_store = nullptr;
        return nullptr;
    }
    if (!the_store)
        the_store = new qvSLPSrcStore;
    return the_store;
}

// The first source added gets id 5000, the next 5001. Generations start at 1, apart from the 0
// that stands for an id without an entry.
qvSLPId qvSLPSrcStore::add_program_source(const qvSLPSrc& source) {
    const qvSLPId id = next_id++;
    the_sources[id] = source;
    the_generations[id] = 1;
    return id;
}

// Raising the generation is what makes a context rebuild: a program built at 1 no longer matches
// 2, so use_program deletes it and compiles the new source. An id without an entry goes from 0 to
// 1, so that replacing the built-in program is noticed too.
void qvSLPSrcStore::replace_program_source(qvSLPId id, const qvSLPSrc& source) {
    the_sources[id] = source;
    ++the_generations[id];
}

// Uses find rather than operator[], so that asking about an unknown id adds no entry.
qvSLPGenNum qvSLPSrcStore::get_program_generation_number(qvSLPId id) const {
    const auto found = the_generations.find(id);
    return found == the_generations.end() ? 0 : found->second;
}

// A stopped stopwatch is what marks reloading as off. It stays off unless QV_SHADER_RELOAD_SECONDS
// holds a number or enable_reloading is called later; a text that does not parse is logged and
// changes nothing.
qvShaderStore::qvShaderStore(std::shared_ptr<qvFileFinder> finder) : the_finder(std::move(finder)) {
    the_stopwatch.stop();
    the_stopwatch.reset();
    const char* setting = std::getenv("QV_SHADER_RELOAD_SECONDS");
    if (!setting)
        return;
    double seconds = 0.0;
    if (!utString(setting).parse(seconds)) {
        qvOGLLogs::error_log() << "Failed to parse seconds from " << setting << std::endl;
        return;
    }
    qvOGLLogs::info_log() << "Shader reload interval is " << seconds << " seconds." << std::endl;
    enable_reloading(seconds);
}

// The first interval counts from this call, and calling again sets a new interval and starts the
// wait afresh.
void qvShaderStore::enable_reloading(double seconds) {
    the_reload_interval = seconds;
    the_stopwatch.reset();
    the_stopwatch.start();
}

// Reads the file for a name only the first time; later calls answer from the_files, and edits to
// the file come in through reload_shader_files alone. On failure `id` is -1 and nothing is
// recorded, so the next call searches again.
int qvShaderStore::load_shader_file(const utString& name, int& id) {
    id = -1;
    if (const auto found = the_files.find(name); found != the_files.end()) {
        id = found->second->slp_id();
        return 1;
    }
    // Having no finder gives an empty path, which ends the same way as a name that is not found.
    const utString path = the_finder ? the_finder->find(name) : utString("");
    if (path.empty()) {
        qvOGLLogs::error_log() << "Failed to find file for shader " << name << std::endl;
        return 0;
    }
    const qvHandle<qvSLPSrc> program = qvSLPSrcLoader::load_program(path, the_finder.get());
    if (!program) {
        qvOGLLogs::error_log() << "Failed to load shader from " << path << std::endl;
        return 0;
    }
    const std::int64_t modified = gsUtils::file_modified_time(path);
    // A time of 0 does not stop the loading: the program can be used, but reload_shader_files
    // passes over it, having no time to compare with.
    if (modified == 0)
        qvOGLLogs::error_log() << "Failed to get mtime of " << path << std::endl;
    id = qvSLPSrcStore::singleton().add_program_source(*program);
    the_files[name] = std::make_unique<qvFoundSLP>(path, modified, id);
    qvOGLLogs::info_log() << "Loaded shader " << name << " from " << path << " into qvSLPId " << id
                          << "." << std::endl;
    return 1;
}

// Looks at the files only when more than the interval has passed: with 2 seconds, a call at
// exactly 2.0 still returns 0. Gives 1 when a file newer than its record was found, even if it
// then fails to load.
int qvShaderStore::reload_shader_files() {
    if (!the_stopwatch.started() || !(the_stopwatch.elapsed_seconds() > the_reload_interval))
        return 0;
    // Restarting before the files are read makes the time spent loading count towards the next
    // interval.
    the_stopwatch.stop();
    the_stopwatch.reset();
    the_stopwatch.start();
    int changed = 0;
    for (auto& [name, file] : the_files) {
        if (file->shader_file_modified_time() == 0)
            continue;
        const utString path = file->shader_file_path();
        const std::int64_t modified = gsUtils::file_modified_time(path);
        // An equal time means no change. A time of 0, which load_shader_file takes as a failure,
        // is not above a positive recorded one either, so the source already loaded stays in use.
        if (modified <= file->shader_file_modified_time())
            continue;
        changed = 1;
        const qvHandle<qvSLPSrc> program = qvSLPSrcLoader::load_program(path, the_finder.get());
        // The old source and the old recorded time both stay, so the last source that loaded
        // remains in use and the file is tried again after the next interval.
        if (!program) {
            qvOGLLogs::error_log()
                << "Failed to reload shader " << name << " from " << path << std::endl;
            continue;
        }
        qvOGLLogs::info_log() << "Reloaded shader " << name << " from " << path << std::endl;
        // Keeping the id means that whoever holds it need not be told. The new record carries the
        // new time, without which the file would be loaded again at every interval.
        qvSLPSrcStore::singleton().replace_program_source(file->slp_id(), *program);
        file = std::make_unique<qvFoundSLP>(path, modified, file->slp_id());
    }
    return changed;
}
