// OpenGL plumbing shared by the desktop renderer's passes: the generated loader, shader
// programs written once for desktop GL 3.3 core and OpenGL ES 3.0, and buffer helpers.
#pragma once

#include <glad/gl.h>

#include <string>
#include <string_view>

namespace desktop {

// Loads the GL entry points for the current context. es picks the ES 3.0 loader.
bool LoadGl(bool es, std::string* error);

// A linked program. Sources have no #version line: the prefix for the context's API is
// added (with default precisions for ES), so every shader is written once.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(bool es, std::string_view name, std::string_view vertex, std::string_view fragment,
               std::string* error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

  private:
    GLuint id_ = 0;
};

// A buffer that is refilled every frame; grows, never shrinks.
class StreamBuffer {
  public:
    ~StreamBuffer();
    void Create(GLenum target);
    // Uploads bytes, orphaning the old storage so the driver need not wait for draws using it.
    void Upload(const void* data, size_t bytes);
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
    GLenum target_ = GL_ARRAY_BUFFER;
    size_t capacity_ = 0;
};

}  // namespace desktop
