// GL loading through SDL, shader building and streamed buffers.
#include "platform/desktop/GlCommon.h"

#include <SDL.h>

#include <vector>

namespace desktop {
namespace {

// Wraps the OpenGL calls that the desktop drawing code shares. LoadGl must come first, with a
// context current, since it fills in the function pointers that the rest calls. Shader sources
// pass through Compile, which puts the API's version line in front, and Build links two of them
// into a program. Failures come back as text in *error; programs and buffers are deleted by their
// destructors, which skip an id of 0.
GLADapiproc LoadProc(const char* name) {
    return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so a driver that reports no log gives an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, bool es, std::string_view body, std::string* error) {
    const std::string prefix = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    "precision mediump sampler2D;\n"
                                  : "#version 330 core\n";
    // The version directive has to precede all other code, and ES fragment shaders have no default
    // float precision.
    const std::string source = prefix + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool LoadGl(bool es, std::string* error) {
    const int version = es ? gladLoadGLES2(&LoadProc) : gladLoadGL(&LoadProc);
    if (version == 0) {
        *error = "cannot load the OpenGL functions";
        return false;
    }
    return true;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(bool es, std::string_view name, std::string_view vertex, std::string_view fragment,
                          std::string* error) {
    std::string reason;
    GLuint vs = Compile(GL_VERTEX_SHADER, es, vertex, &reason);
    // A failed vertex stage skips the fragment stage, so reason keeps the first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, es, fragment, &reason) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        *error = std::string(name) + " " + reason;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(id_, length, nullptr, text.data());
        *error = std::string(name) + " link: " + text.data();
        return false;
    }
    return true;
}

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Create(GLenum target) {
    target_ = target;
    glGenBuffers(1, &id_);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(target_, id_);
    if (bytes > capacity_) {
        // Reserve half as much again, so the size stays steady while the data grows a little: 1000
        // bytes reserve 1500, and 1400 later still fit.
        capacity_ = bytes + bytes / 2;
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace desktop
