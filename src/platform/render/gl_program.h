#pragma once

#include <string>

namespace fw {

// A linked GLSL ES 3.00 program; uniforms are looked up by name. Needs a current GL context.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    int uniform(const char* name) const;
    // Reads the named uniform block from a uniform buffer binding point.
    void bindBlock(const char* name, unsigned binding) const;

private:
    unsigned program_ = 0;
};

}  // namespace fw
