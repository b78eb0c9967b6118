#include "engine/render/GlProgram.h"

#include <stdexcept>

#include "engine/render/GlApi.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in this length and reports 0 when there is no log; one byte is
  // still allocated then.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

GLuint Compile(GLenum type, std::string_view source, std::string_view label) {
  GLuint shader = glCreateShader(type);
  const char* text = source.data();
  // The length goes along because a string_view need not end in a null.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(label) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test a self-move would delete the very program it should keep.
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0u);
    uniforms_ = std::move(other.uniforms_);
  }
  return *this;
}

GlProgram GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                           std::string_view label) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GlProgram program;
  program.id_ = glCreateProgram();
  glAttachShader(program.id_, vs);
  glAttachShader(program.id_, fs);
  glLinkProgram(program.id_);
  // Detached, the two stages are really deleted (with the driver's copy of their source and code); the
  // linked program keeps what it runs.
  glDetachShader(program.id_, vs);
  glDetachShader(program.id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program.id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.id_, length, nullptr, log.data());
    throw std::runtime_error(std::string(label) + " program does not link: " + log);
  }
  return program;
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

// Misses are cached too, so an absent uniform costs one GL query and afterwards returns the stored
// -1.
int GlProgram::Uniform(std::string_view name) {
  for (const auto& [n, location] : uniforms_) {
    if (n == name) return location;
  }
  const std::string key(name);
  const int location = glGetUniformLocation(id_, key.c_str());
  uniforms_.emplace_back(key, location);
  return location;
}

}  // namespace engine
