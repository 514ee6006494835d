/*
 * Builds an OpenGL program from a vertex and a fragment source and owns its handle until
 * destruction. build compiles both stages, links them and copies the driver's log into the error
 * text when a step fails; uniform and use then work on the linked handle. A GL context must be
 * current for these calls and for the destructor.
 */
#include "desktop/ShaderProgram.h"

#include <vector>

namespace {

// Compiles one stage; 0, with `error` set, when the driver refuses it.
GLuint compile(GLenum stage, const std::string& source, const std::string& label, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The buffer has at least one zeroed byte, so an empty log still reads as an empty string.
  std::vector<char> log(std::size_t(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
  error = label + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                          std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name, error);
  if (!fs) {
    // No program holds the vertex shader yet, so it has to be freed here.
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::size_t(length > 0 ? length : 1));
  glGetProgramInfoLog(program_, GLsizei(log.size()), nullptr, log.data());
  error = name + " program: " + log.data();
  glDeleteProgram(program_);
  // Zero keeps the destructor from deleting the same handle again.
  program_ = 0;
  return false;
}

GLint ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::use() const { glUseProgram(program_); }
