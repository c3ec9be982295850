#pragma once
// Small helpers over the GL objects the passes share.
#include <string>

#include "engine/window/Gl.h"

namespace Vorn::Engine::Window {

// Compiles and links a vertex and fragment shader pair; 0 with `problem` (the driver's
// log) when either fails.
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& problem);

// A GL object name released with the pass that made it.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* vertexSource, const char* fragmentSource, std::string& problem)
      : _id(CompileProgram(vertexSource, fragmentSource, problem)) {}
  ~GlProgram() {
    if (_id) glDeleteProgram(_id);
  }
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GLuint Id() const { return _id; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

 private:
  GLuint _id = 0;
};

}  // namespace Vorn::Engine::Window
