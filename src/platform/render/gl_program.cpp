/*
 * Builds a GL program from two shader sources and wraps its use. Compile and link failures leave
 * as a WindowError carrying the driver's log, so a constructed object holds a linked program until
 * its destructor deletes it.
 */
#include "platform/render/gl_program.h"

#include "platform/render/gl_api.h"
#include "platform/window/window.h"

namespace fw {

namespace {

GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw WindowError(std::string("a shader does not compile: ") + log);
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader just marks it; GL frees it when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // A throwing constructor gets no destructor call, so the program is deleted here.
    glDeleteProgram(program_);
    throw WindowError(std::string("a shader program does not link: ") + log);
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

void GlProgram::use() const {
    glUseProgram(program_);
}

// Gives -1 for a name that is not an active uniform; glUniform calls silently ignore that
// location.
int GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

void GlProgram::bindBlock(const char* name, unsigned binding) const {
    glUniformBlockBinding(program_, glGetUniformBlockIndex(program_, name), binding);
}

}  // namespace fw
