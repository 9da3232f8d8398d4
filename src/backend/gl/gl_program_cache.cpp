/*
 * Turns a pair of shader sources into a linked GL program, preferring a binary stored by an
 * earlier run to compiling. Link names the file from a hash of both sources and tries Load; when
 * that gives 0 it compiles, then hands the result to Store. SetDir has to come first, with a GL
 * context current, because it settles the folder and the stamp that Load compares; without it Link
 * just compiles. A failed load or store costs time but not the program.
 */
#include "backend/gl/gl_program_cache.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace gloam::gl {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Passing an earlier hash as `h` continues it: Link's nested call hashes the vertex source
// followed by the fragment source. Bytes are taken unsigned so that characters above 127 are not
// sign-extended, and the product wraps modulo 2^64.
uint64_t Fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Sixteen digits and the terminator fill the 17 bytes; zero padding keeps the names one length, so
// 255 gives 00000000000000ff.
std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// glGetString gives null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

GLuint Compile(GLenum type, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One byte more than reported, so a log length of 0 still leaves an empty, terminated
        // string.
        std::vector<char> log(size_t(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string("shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Linked(GLuint p, std::string* error) {
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return true;
    if (error) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        *error = std::string("program: ") + log.data();
    }
    return false;
}

GLuint CompileAndLink(const std::string& vs, const std::string& fs, bool retrievable,
                      std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    // The hint counts only for a later link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!Linked(p, error)) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A stored binary: the stamp it was made under, its format, then its bytes.
struct BinaryHeader {
    uint32_t stampLength;
    uint32_t format;
    uint32_t length;
};

}  // namespace

std::string ProgramCache::DriverId() {
    return GlString(GL_VENDOR) + "|" + GlString(GL_RENDERER) + "|" + GlString(GL_VERSION) + "|" +
           GlString(GL_SHADING_LANGUAGE_VERSION);
}

std::string ProgramCache::BuildId() {
    // The executable itself: any rebuild changes its size or time.
    struct stat st {};
    if (stat("/proc/self/exe", &st) == 0)
        return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime);
    return __DATE__ " " __TIME__;
}

void ProgramCache::SetDir(std::string dir) {
    dir_ = std::move(dir);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    binaries_ = formats > 0 && !dir_.empty();
    stamp_ = DriverId() + "|" + BuildId();
}

GLuint ProgramCache::Link(const std::string& vertex, const std::string& fragment,
                          std::string* error) {
    std::string path;
    if (binaries_) {
        // The name depends on the sources alone; the stamp is inside the file. After a driver or
        // game update the old entry is therefore found, rejected and overwritten under the same
        // name.
        path = dir_ + "/" + Hex(Fnv1a(fragment, Fnv1a(vertex))) + ".bin";
        auto t = Clock::now();
        if (GLuint p = Load(path, stamp_)) {
            ++stats_.loaded;
            stats_.loadMs += MsSince(t);
            return p;
        }
    }
    auto t = Clock::now();
    GLuint p = CompileAndLink(vertex, fragment, binaries_, error);
    if (!p) return 0;
    ++stats_.compiled;
    stats_.compileMs += MsSince(t);
    if (binaries_) Store(p, path, stamp_);
    return p;
}

GLuint ProgramCache::Load(const std::string& path, const std::string& stamp) {
    std::string file, why;
    ReadResult r = ReadWholeFile(path, FileKinds::ShaderCache, file, &why);
    // Refusals are all counted, but only the first is printed.
    if (r == ReadResult::Refused && stats_.refused++ == 0)
        std::fprintf(stderr,
                     "warning: RENDER: shader cache entry %s refused (%s); compiled afresh\n",
                     path.c_str(), why.c_str());
    BinaryHeader h{};
    // A file shorter than the 12-byte header could not fill `h`, and the subtractions below would
    // wrap. With a 100-byte stamp, a 1112-byte file leaves 1112 - 12 - 100 = 1000, which has to
    // equal `h.length`.
    if (r != ReadResult::Read || file.size() < sizeof h) return 0;
    std::memcpy(&h, file.data(), sizeof h);
    // The lengths come from the file: checked against what it holds before use.
    if (h.stampLength != stamp.size() || file.size() - sizeof h < h.stampLength ||
        file.size() - sizeof h - h.stampLength != h.length ||
        file.compare(sizeof h, h.stampLength, stamp) != 0)
        return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, file.data() + sizeof h + h.stampLength, GLsizei(h.length));
    if (!Linked(p, nullptr)) {
        glDeleteProgram(p);  // the driver refused it: compile afresh
        return 0;
    }
    return p;
}

void ProgramCache::Store(GLuint program, const std::string& path, const std::string& stamp) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.data());
    // Without a binary nothing is written; Link still returns the program it compiled.
    if (glGetError() != GL_NO_ERROR) return;
    // Written aside and renamed, so a reader never sees half a binary.
    if (!CreateDirectories(dir_)) return;
    BinaryHeader h{uint32_t(stamp.size()), format, uint32_t(length)};
    WriteWholeFile(path, {Bytes(reinterpret_cast<const uint8_t*>(&h), sizeof h),
                          Bytes(reinterpret_cast<const uint8_t*>(stamp.data()), stamp.size()),
                          Bytes(reinterpret_cast<const uint8_t*>(binary.data()), binary.size())});
}

}  // namespace gloam::gl
