#pragma once

#include "render_gl/GlHeaders.h"

namespace tidepool::render_gl {

// A linked vertex + fragment program. Throws GlError with the compiler's log when either stage fails, so a
// broken shader is found at start-up rather than drawn as nothing.
class ShaderProgram {
public:
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // -1 for a uniform the compiler optimised away; setting -1 is a no-op in OpenGL.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace tidepool::render_gl
