/*
 * Builds a GL program from two GLSL sources: both stages are compiled, then linked. A failure at
 * any step deletes what was made so far, puts the driver's log in `problem` and returns 0, which
 * is not a valid object name.
 */
#include "engine/window/GlProgram.h"

#include <vector>

namespace Vorn::Engine::Window {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& problem) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A reported length of 0 or 1 still gets one zero byte, so the log then reads as an empty
  // string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  problem = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& problem) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, problem);
  if (!vertex) return 0;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, problem);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it along with the program, so neither
  // outcome of the link has to clean it up.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  problem = std::string("linking: ") + log.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace Vorn::Engine::Window
