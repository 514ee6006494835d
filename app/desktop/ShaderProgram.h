#pragma once
#include <string>

#include <GL/glcorearb.h>

// A linked pair of GLSL shaders.
class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false, with `error` naming the stage and the driver's log, on failure.
  bool build(const std::string& name, const std::string& vertex, const std::string& fragment, std::string& error);
  // Where a uniform lives; -1 when the shader does not use it.
  GLint uniform(const char* name) const;
  // Makes this the program that draws.
  void use() const;

private:
  GLuint program_ = 0;  // the linked program
};
