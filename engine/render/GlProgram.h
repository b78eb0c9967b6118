#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A linked GL program with its uniform locations looked up once. Needs the GL context current while it
// is built and destroyed.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept { *this = std::move(other); }
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  static GlProgram Build(std::string_view vertexSource, std::string_view fragmentSource,
                         std::string_view label);

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  void Use() const;
  // -1 when the program has no such active uniform.
  int Uniform(std::string_view name);

 private:
  unsigned id_ = 0;
  std::vector<std::pair<std::string, int>> uniforms_;
};

}  // namespace engine
