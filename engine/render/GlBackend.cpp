#include "engine/render/GlBackend.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Four matrix columns and a colour, each four floats, make 20 floats or 80 bytes. DrawItem's
// attribute offsets depend on this layout having no padding.
static_assert(sizeof(InstancedMeshRenderer::Instance) == 20 * sizeof(float),
              "instances are uploaded as they are");

// A matrix attribute takes one slot per column, so the instance matrix fills slots 4 to 7, after
// the mesh's own 0 to 3. The colour must follow directly, since DrawItem walks the slots as one
// run.
constexpr GLuint kInstanceColumn0 = 4;
constexpr GLuint kInstanceColor = 8;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint32_t version = 0;
  bool instanceArrays = false;  // the instance attributes are switched on in its vertex array
};

// What the lit shaders read of a vertex: position, normal and colour. (A mesh's uv is for pictures; the
// lit shaders have none, so it is not uploaded.)
constexpr std::size_t kVertexFloats = 10;

// The GPU copy of one instance set. The capacity is the buffer's allocated bytes and may exceed
// what the latest version fills.
struct GpuInstances {
  GLuint vbo = 0;
  std::uint32_t version = 0;
  std::size_t capacity = 0;
};

// Frames in a row that need no frame image (or no effect's copy of the picture) before it is given back:
// a pause's tint coming and going does not reallocate it every time.
constexpr int kFramesBeforeFreeingTargets = 120;

// Floats of vertex staging kept between frames (256 KB).
constexpr std::size_t kKeptScratchFloats = 64 * 1024;

// The size is kept here so that UpdateTexture can check its rectangle without asking GL.
struct GpuTexture {
  GLuint name = 0;
  glm::ivec2 size{0};
  bool coverage = false;  // one red byte per pixel, swizzled to white with that alpha
};

// One off-screen image, for a frame of another size than the window. Both ping-pong targets share the
// depth buffer, so a camera drawn after another camera's effects still depth-tests against what it draws.
struct Target {
  GLuint fbo = 0, color = 0;
};

// A failed build stays in the cache with its flag set, so a broken shader is compiled and reported
// once instead of each frame.
struct CustomProgram {
  GlProgram program;
  bool failed = false;
};

// Eight floats, 32 bytes, matching the three attributes set up in Init: position at byte 0, uv at
// 8 and colour at 16.
struct OverlayVertex {
  float x, y, u, v, r, g, b, a;
};

}  // namespace

struct GlBackend::Impl {
  explicit Impl(Window& w) : window(w) {}

  Window& window;
  // The lit shader for plain draws and for instanced ones; `litInUse` is the one bound now.
  GlProgram lit, litInstanced, sky, overlay, overlayColor;
  GlProgram* litInUse = nullptr;
  GLuint emptyVao = 0, overlayVao = 0, overlayVbo = 0;
  std::size_t overlayCapacity = 0;
  GLuint whiteTexture = 0;
  // The sky's gradient by the height of the view direction, filled for the colours it was last drawn with.
  GLuint skyRamp = 0;
  glm::vec3 skyRampColors[3]{glm::vec3(-1.0f), glm::vec3(-1.0f), glm::vec3(-1.0f)};
  Target targets[2];
  GLuint depth = 0;
  glm::ivec2 targetSize{0};
  int current = 0;
  bool haveFrame = false;
  // The last frame went straight to the window (the usual case; the frame images are for a frame whose
  // size is not the window's).
  bool direct = false;
  glm::ivec2 frameSize{0};
  // Frames drawn straight since the frame images were last used; they are freed after a while.
  int framesWithoutTargets = 0;
  // A screen effect drawn straight to the window reads the picture so far from this copy of it, made
  // while an effect is on and freed a while after the last one.
  GLuint effectSource = 0;
  glm::ivec2 effectSourceSize{0};
  int framesWithoutEffects = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuInstances> instanceSets;
  std::unordered_map<std::uint64_t, CustomProgram> customPrograms;
  std::unordered_map<TextureId, GpuTexture> textures;
  TextureId nextTexture = 1;
  std::vector<std::uint64_t> released;
  std::vector<float> vertexScratch;
  int drawCalls = 0;            // this frame's
  bool arraysReleased = false;  // this frame's uploads freed a mesh's arrays
  std::vector<OverlayVertex> overlayScratch;
  std::vector<const OverlayQuad*> overlayShown;

  void Init();
  void Shutdown();
  void EnsureTargets(glm::ivec2 size);
  void FreeTargets();
  void FreeEffectSource();
  void DrawSky(const FrameDrawList& frame, const CameraPass& pass, const glm::mat4& viewProj);
  void FillSkyRamp(const SceneLighting& lighting);
  void FreeReleased();
  GpuMesh& Upload(const Mesh& mesh);
  void DrawCamera(const FrameDrawList& frame, const CameraPass& pass);
  void DrawItem(const engine::DrawItem& item);
  void SetPassUniforms(GlProgram& program, const FrameDrawList& frame, const CameraPass& pass,
                       const glm::mat4& viewProj);
  void UseLit(GlProgram& program);
  void ApplyEffect(const Material& material, glm::ivec2 size);
  void DrawOverlay(const FrameDrawList& frame);
  void DrawQuads(const OverlayQuad* quads, std::size_t count, glm::ivec2 size);
  CustomProgram* ProgramFor(const Shader& shader);
  void SetMaterialUniforms(GlProgram& program, const Material& material, glm::ivec2 size);
  GLuint TextureName(TextureId id) const {
    auto it = textures.find(id);
    return it == textures.end() ? whiteTexture : it->second.name;
  }
};

// Init makes GL calls, so the window's context must already be current here.
GlBackend::GlBackend(Window& window) : impl_(std::make_unique<Impl>(window)) {
  impl_->Init();
}

// The GL names are deleted by hand while the context still exists; the map entries are plain
// structs that would not release them.
GlBackend::~GlBackend() {
  impl_->Shutdown();
}

void GlBackend::Impl::Init() {
  const std::string prelude = GlShaderSources::Prelude();
  lit = GlProgram::Build(prelude + GlShaderSources::LitVertex(false),
                         prelude + GlShaderSources::LitFragment(), "lit");
  litInstanced = GlProgram::Build(prelude + GlShaderSources::LitVertex(true),
                                  prelude + GlShaderSources::LitFragment(), "lit instanced");
  sky = GlProgram::Build(prelude + GlShaderSources::SkyVertex(), prelude + GlShaderSources::SkyFragment(),
                         "sky");
  overlay = GlProgram::Build(
      prelude + GlShaderSources::OverlayVertex(),
      prelude + GlShaderSources::CustomFragmentHeader() + GlShaderSources::OverlayFragment(), "overlay");
  overlayColor = GlProgram::Build(
      prelude + GlShaderSources::OverlayVertex(),
      prelude + GlShaderSources::CustomFragmentHeader() + GlShaderSources::OverlayColorFragment(),
      "overlay colour");
  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &skyRamp);
  glBindTexture(GL_TEXTURE_2D, skyRamp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Faces are wound clockwise seen from the front, the convention of our meshes.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

void GlBackend::Impl::Shutdown() {
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, s] : instanceSets) glDeleteBuffers(1, &s.vbo);
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
  FreeTargets();
  FreeEffectSource();
  glDeleteTextures(1, &whiteTexture);
  glDeleteTextures(1, &skyRamp);
  glDeleteBuffers(1, &overlayVbo);
  glDeleteVertexArrays(1, &overlayVao);
  glDeleteVertexArrays(1, &emptyVao);
  customPrograms.clear();
}

// Makes both colour targets and their shared depth buffer match the frame size, creating the names
// once and replacing the storage on a change. A size of 0 is raised to 1, since GL cannot attach
// an image with no pixels.
void GlBackend::Impl::EnsureTargets(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  // The fbo test forces creation on the first call. After that an unchanged size costs nothing and
  // leaves the image as it was.
  if (size == targetSize && targets[0].fbo != 0) return;
  targetSize = size;
  haveFrame = false;
  if (depth == 0) glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  for (auto& t : targets) {
    if (t.fbo == 0) {
      glGenFramebuffers(1, &t.fbo);
      glGenTextures(1, &t.color);
    }
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Debug::LogError("the frame image ({}x{}) cannot be drawn to", size.x, size.y);
  }
}

void GlBackend::Impl::FreeTargets() {
  for (auto& t : targets) {
    if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
    if (t.color != 0) glDeleteTextures(1, &t.color);
    t = Target{};
  }
  if (depth != 0) glDeleteRenderbuffers(1, &depth);
  depth = 0;
  targetSize = glm::ivec2(0);
}

void GlBackend::Impl::FreeEffectSource() {
  if (effectSource != 0) glDeleteTextures(1, &effectSource);
  effectSource = 0;
  effectSourceSize = glm::ivec2(0);
}

// The sky's colour by the height h of the view direction (-1 straight down to 1 straight up): from the
// horizon's colour to the top's above, to the ground's below, steepest near the horizon. Worked out here
// once per change of colours instead of per pixel, in 1024 steps of the signed square root of h (the sky
// shader reads it so), which keep the picture within a level or two of it.
void GlBackend::Impl::FillSkyRamp(const SceneLighting& l) {
  if (l.skyTop == skyRampColors[0] && l.skyHorizon == skyRampColors[1] && l.skyGround == skyRampColors[2])
    return;
  constexpr int kSteps = 1024;
  std::uint8_t ramp[kSteps * 4];
  for (int i = 0; i < kSteps; ++i) {
    const float along = (static_cast<float>(i) + 0.5f) / kSteps * 2.0f - 1.0f;
    const float h = along * std::abs(along);
    const glm::vec3 color = h >= 0.0f ? glm::mix(l.skyHorizon, l.skyTop, std::pow(h, 0.6f))
                                      : glm::mix(l.skyHorizon, l.skyGround, std::pow(-h, 0.4f));
    for (int c = 0; c < 3; ++c)
      ramp[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    ramp[i * 4 + 3] = 255;
  }
  glBindTexture(GL_TEXTURE_2D, skyRamp);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSteps, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
  skyRampColors[0] = l.skyTop;
  skyRampColors[1] = l.skyHorizon;
  skyRampColors[2] = l.skyGround;
}

void GlBackend::Impl::DrawSky(const FrameDrawList& frame, const CameraPass& pass, const glm::mat4& viewProj) {
  sky.Use();
  const glm::mat4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.Uniform("uCameraPos"), 1, glm::value_ptr(pass.position));
  glUniform1i(sky.Uniform("uSkyRamp"), 0);
  glActiveTexture(GL_TEXTURE0);
  FillSkyRamp(frame.lighting);
  glBindTexture(GL_TEXTURE_2D, skyRamp);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

// Runs before anything is drawn in a frame, so that memory of vanished meshes and sets is freed
// before new uploads. An id may be missing from the map when its object was never drawn.
void GlBackend::Impl::FreeReleased() {
  released.clear();
  Mesh::TakeReleased(released);
  for (std::uint64_t id : released) {
    auto it = meshes.find(id);
    if (it == meshes.end()) continue;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes.erase(it);
  }
  released.clear();
  InstancedMeshRenderer::TakeReleased(released);
  for (std::uint64_t id : released) {
    auto it = instanceSets.find(id);
    if (it == instanceSets.end()) continue;
    glDeleteBuffers(1, &it->second.vbo);
    instanceSets.erase(it);
  }
}

GpuMesh& GlBackend::Impl::Upload(const Mesh& mesh) {
  GpuMesh& gpu = meshes[mesh.id()];
  if (gpu.vao != 0 && gpu.version == mesh.version()) return gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colors = mesh.colors();
  vertexScratch.resize(positions.size() * kVertexFloats);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    float* v = vertexScratch.data() + i * kVertexFloats;
    const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
    const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
    const float values[kVertexFloats] = {
        positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.x, c.y, c.z, c.w};
    std::memcpy(v, values, sizeof(values));
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(float)),
               vertexScratch.data(), GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  // Indices past the vertex array would read outside the buffer on the GPU: such a mesh draws nothing.
  const auto& indices = mesh.triangles();
  const bool inRange =
      std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
  gpu.indexCount = inRange ? static_cast<GLsizei>(indices.size() - indices.size() % 3) : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  gpu.version = mesh.version();
  arraysReleased = arraysReleased || !mesh.readable();
  mesh.ReleaseArraysIfUnreadable();
  return gpu;
}

void GlBackend::Impl::DrawItem(const engine::DrawItem& item) {
  GpuMesh& gpu = Upload(*item.mesh);
  if (gpu.indexCount == 0) return;
  const Material& material = *item.material;
  GlProgram& program = item.instances == nullptr ? lit : litInstanced;
  UseLit(program);
  glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniform4fv(program.Uniform("uTint"), 1, glm::value_ptr(material.color));
  glUniform1f(program.Uniform("uLit"), material.lit ? 1.0f : 0.0f);
  glBindVertexArray(gpu.vao);
  if (item.instances == nullptr) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (gpu.instanceArrays) {
      for (GLuint a = kInstanceColumn0; a <= kInstanceColor; ++a) glDisableVertexAttribArray(a);
      gpu.instanceArrays = false;
    }
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    return;
  }
  gpu.instanceArrays = true;
  GpuInstances& set = instanceSets[item.instanceSetId];
  if (set.vbo == 0) glGenBuffers(1, &set.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, set.vbo);
  const std::size_t bytes =
      static_cast<std::size_t>(item.instanceCount) * sizeof(InstancedMeshRenderer::Instance);
  if (set.version != item.instanceVersion || bytes > set.capacity) {
    if (bytes > set.capacity) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), item.instances, GL_DYNAMIC_DRAW);
      set.capacity = bytes;
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), item.instances);
    }
    set.version = item.instanceVersion;
  }
  const GLsizei stride = sizeof(InstancedMeshRenderer::Instance);
  for (GLuint c = 0; c < 5; ++c) {
    const GLuint attribute = kInstanceColumn0 + c;
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(c * 4 * sizeof(float)));
    glVertexAttribDivisor(attribute, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, item.instanceCount);
  ++drawCalls;
}

void GlBackend::Impl::UseLit(GlProgram& program) {
  if (litInUse == &program) return;
  program.Use();
  litInUse = &program;
}

void GlBackend::Impl::SetPassUniforms(GlProgram& program, const FrameDrawList& frame, const CameraPass& pass,
                                      const glm::mat4& viewProj) {
  const SceneLighting& l = frame.lighting;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(l.lightDirection));
  glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(l.lightColor));
  glUniform3fv(program.Uniform("uAmbientSky"), 1, glm::value_ptr(l.ambientSky));
  glUniform3fv(program.Uniform("uAmbientGround"), 1, glm::value_ptr(l.ambientGround));
  glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(pass.position));
  glUniform1f(program.Uniform("uFogEnabled"), l.fog ? 1.0f : 0.0f);
  glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(l.fogColor));
  glUniform2f(program.Uniform("uFogRange"), l.fogStart, 1.0f / (l.fogEnd - l.fogStart));
  litInUse = &program;
}

void GlBackend::Impl::DrawCamera(const FrameDrawList& frame, const CameraPass& pass) {
  glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
  glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const glm::mat4 viewProj = pass.projection * pass.view;
  // The sky goes behind everything, so it is drawn after the opaque items and only where none of them
  // drew (they mark their pixels in the stencil): it shades what they left uncovered, a small part of a
  // race's picture, instead of the whole picture first. The blended items come after it, to show it
  // through. Every pixel ends as it would with the sky drawn first and then covered. (The stencil, not a
  // depth test at the far plane: with that, the software rasteriser spends more on the race's frame.)
  bool skyLast = pass.clearFlags == Camera::ClearFlags::Skybox && pass.underlayCount == 0;
  bool ground = false;
  const auto drawSkyNow = [&] {
    skyLast = false;
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawSky(frame, pass, viewProj);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    litInUse = nullptr;
  };
  switch (pass.clearFlags) {
    case Camera::ClearFlags::SolidColor:
      glClearColor(pass.backgroundColor.x, pass.backgroundColor.y, pass.backgroundColor.z,
                   pass.backgroundColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Skybox:
      if (skyLast) {
        glClearStencil(0);
        glStencilMask(0xFF);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      } else {
        // A backdrop goes on top of the sky, so then the sky has to be there first.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        DrawSky(frame, pass, viewProj);
      }
      break;
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);
  // The backdrop sits on the cleared picture; the depth buffer stays clear, so every 3D object is in front.
  if (pass.underlayCount > 0) {
    DrawQuads(frame.underlay.data() + pass.firstUnderlay, pass.underlayCount, frame.size);
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
  }
  if (pass.itemCount == 0) {
    if (skyLast) {
      drawSkyNow();
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(0);
    }
    return;
  }

  SetPassUniforms(litInstanced, frame, pass, viewProj);
  SetPassUniforms(lit, frame, pass, viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  bool blending = false;
  for (std::uint32_t i = 0; i < pass.itemCount; ++i) {
    const engine::DrawItem& item = frame.items[pass.firstItem + i];
    if (skyLast && item.material->transparent) drawSkyNow();
    // The ground is drawn after what stands on it but gives way where they meet at one depth, as it
    // would drawn first.
    if ((item.queue == Material::kGroundQueue) != ground) {
      ground = item.queue == Material::kGroundQueue;
      glDepthFunc(ground ? GL_LESS : GL_LEQUAL);
    }
    if (item.material->transparent != blending) {
      blending = item.material->transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    DrawItem(item);
  }
  if (skyLast) drawSkyNow();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(0);
}

// Builds a shader's program on first use and returns the cached one afterwards, or null if the
// build failed. Callers skip the draw on null. The vertex stage is chosen by the shader's kind, so
// the same fragment header serves effects and overlay materials.
CustomProgram* GlBackend::Impl::ProgramFor(const Shader& shader) {
  auto [it, inserted] = customPrograms.try_emplace(shader.id());
  if (inserted) {
    const std::string prelude = GlShaderSources::Prelude();
    const char* vertex = shader.kind() == Shader::Kind::ScreenEffect ? GlShaderSources::FullScreenVertex()
                                                                     : GlShaderSources::OverlayVertex();
    try {
      it->second.program = GlProgram::Build(
          prelude + vertex, prelude + GlShaderSources::CustomFragmentHeader() + shader.fragmentSource(),
          shader.name());
    } catch (const std::exception& e) {
      // A broken effect is skipped, with one message, rather than taking the game down.
      Debug::LogError("{}", e.what());
      it->second.failed = true;
    }
  }
  return it->second.failed ? nullptr : &it->second;
}

// The program must be in use already, as glUniform writes to the current one. Texture unit 0 is
// where both callers bind the image.
void GlBackend::Impl::SetMaterialUniforms(GlProgram& program, const Material& material, glm::ivec2 size) {
  glUniform1i(program.Uniform("_MainTex"), 0);
  // Size and its reciprocal: for 1920 × 1080 this is (1920, 1080, 1/1920, 1/1080), so z and w are
  // the step of one pixel in uv.
  glUniform4f(program.Uniform("_ScreenParams"), static_cast<float>(size.x), static_cast<float>(size.y),
              1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  for (const auto& p : material.properties()) {
    const int location = program.Uniform(p.name);
    if (location < 0) continue;
    if (p.isFloat) {
      glUniform1f(location, p.value.x);
    } else {
      glUniform4fv(location, 1, glm::value_ptr(p.value));
    }
  }
}

void GlBackend::Impl::ApplyEffect(const Material& material, glm::ivec2 size) {
  if (material.shader()->kind() != Shader::Kind::ScreenEffect) return;
  CustomProgram* custom = ProgramFor(*material.shader());
  if (custom == nullptr) return;
  GLuint source = 0;
  int next = current;
  if (direct) {
    // The picture so far is copied out of the window's back buffer and the effect drawn back over it.
    framesWithoutEffects = 0;
    if (effectSource == 0 || effectSourceSize != size) {
      FreeEffectSource();
      glGenTextures(1, &effectSource);
      glBindTexture(GL_TEXTURE_2D, effectSource);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      effectSourceSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, effectSource);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.x, size.y);
    source = effectSource;
  } else {
    source = targets[current].color;
    next = 1 - current;
    glBindFramebuffer(GL_FRAMEBUFFER, targets[next].fbo);
  }
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  custom->program.Use();
  SetMaterialUniforms(custom->program, material, size);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  current = next;
}

void GlBackend::Impl::DrawOverlay(const FrameDrawList& frame) {
  const auto& quads = frame.overlay.quads();
  DrawQuads(quads.data(), quads.size(), frame.size);
}

namespace {

// A quad drawn by a registered shader decides its own look; the plain ones multiply by their colour.
bool PlainQuad(const OverlayQuad& q) {
  return q.material == nullptr || q.material->shader() == nullptr ||
         q.material->shader()->kind() != Shader::Kind::Overlay;
}

// Whether drawing a quad changes any pixel: it has an area on the screen (and in its clip), and a plain
// one is not fully clear.
bool QuadShows(const OverlayQuad& q, glm::ivec2 size) {
  if (q.rect.z <= 0.0f || q.rect.w <= 0.0f) return false;
  if (q.rect.x >= static_cast<float>(size.x) || q.rect.y >= static_cast<float>(size.y) ||
      q.rect.x + q.rect.z <= 0.0f || q.rect.y + q.rect.w <= 0.0f)
    return false;
  if (q.clipped() && (q.clip.z == 0 || q.clip.w == 0)) return false;
  return !PlainQuad(q) || q.color.w > 0.0f;
}

}  // namespace

void GlBackend::Impl::DrawQuads(const OverlayQuad* all, std::size_t total, glm::ivec2 size) {
  // Quads that would leave the picture as it is (the fully clear ones, those off the screen) are left out.
  overlayShown.clear();
  for (std::size_t i = 0; i < total; ++i)
    if (QuadShows(all[i], size)) overlayShown.push_back(&all[i]);
  const std::size_t count = overlayShown.size();
  if (count == 0) return;
  // A plain quad of solid colour alone covers what is under it: a draw of only such quads needs no
  // blending (a draw is not split for it: a draw more costs more than the blending saves).
  const auto solid = [this](const OverlayQuad& q) {
    return q.color.w >= 1.0f && PlainQuad(q) && textures.find(q.texture) == textures.end();
  };
  overlayScratch.resize(count * 6);
  for (std::size_t i = 0; i < count; ++i) {
    const OverlayQuad& q = *overlayShown[i];
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.z, y1 = q.rect.y + q.rect.w;
    const glm::vec4& c = q.color;
    const OverlayVertex topLeft{x0, y1, q.uv.x, q.uv.y, c.x, c.y, c.z, c.w};
    const OverlayVertex topRight{x1, y1, q.uv.z, q.uv.y, c.x, c.y, c.z, c.w};
    const OverlayVertex bottomRight{x1, y0, q.uv.z, q.uv.w, c.x, c.y, c.z, c.w};
    const OverlayVertex bottomLeft{x0, y0, q.uv.x, q.uv.w, c.x, c.y, c.z, c.w};
    OverlayVertex* v = overlayScratch.data() + i * 6;
    v[0] = topLeft;
    v[1] = topRight;
    v[2] = bottomRight;
    v[3] = topLeft;
    v[4] = bottomRight;
    v[5] = bottomLeft;
  }
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  const std::size_t bytes = overlayScratch.size() * sizeof(OverlayVertex);
  if (bytes > overlayCapacity) {
    overlayCapacity = std::max(bytes, overlayCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), overlayScratch.data());

  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);

  std::size_t start = 0;
  while (start < count) {
    const OverlayQuad& first = *overlayShown[start];
    bool allSolid = solid(first);
    std::size_t end = start + 1;
    while (end < count && overlayShown[end]->texture == first.texture &&
           overlayShown[end]->material == first.material && overlayShown[end]->clip == first.clip) {
      allSolid = allSolid && solid(*overlayShown[end]);
      ++end;
    }
    if (allSolid) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
    }
    // A quad without a picture is its colour alone: no texture is read for it.
    const bool textured = textures.find(first.texture) != textures.end();
    GlProgram* program = textured ? &overlay : &overlayColor;
    if (first.material != nullptr && first.material->shader() != nullptr &&
        first.material->shader()->kind() == Shader::Kind::Overlay) {
      CustomProgram* custom = ProgramFor(*first.material->shader());
      program = custom ? &custom->program : nullptr;
    }
    if (program != nullptr) {
      program->Use();
      glUniform2f(program->Uniform("uScreenSize"), static_cast<float>(size.x), static_cast<float>(size.y));
      if (program == &overlay) {
        glUniform1i(overlay.Uniform("_MainTex"), 0);
      } else if (program != &overlayColor) {
        SetMaterialUniforms(*program, *first.material, size);
      }
      if (first.clipped()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(first.clip.x, first.clip.y, first.clip.z, first.clip.w);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, TextureName(first.texture));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
      ++drawCalls;
    }
    start = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

glm::ivec2 GlBackend::drawableSize() const {
  return impl_->window.drawableSize();
}

void GlBackend::Render(const FrameDrawList& frame) {
  Impl& d = *impl_;
  d.drawCalls = 0;
  d.FreeReleased();
  for (const Mesh* mesh : frame.uploads) d.Upload(*mesh);
  // A frame of the window's size is drawn straight into the window's back buffer: no frame image of its
  // own and no copy to the window. Only a frame of another size goes through the two frame images (with
  // their depth), which are not held otherwise.
  d.direct = frame.size == d.window.drawableSize();
  if (d.direct) {
    if (d.targetSize != glm::ivec2(0) && ++d.framesWithoutTargets > kFramesBeforeFreeingTargets)
      d.FreeTargets();
    if (d.effectSource != 0 && frame.effects.empty() &&
        ++d.framesWithoutEffects > kFramesBeforeFreeingTargets)
      d.FreeEffectSource();
  } else {
    d.framesWithoutTargets = 0;
    d.EnsureTargets(frame.size);
  }
  const glm::ivec2 size = d.direct ? glm::max(frame.size, glm::ivec2(1)) : d.targetSize;
  d.frameSize = size;
  d.current = 0;
  const auto frameBuffer = [&d](int target) { return d.direct ? 0u : d.targets[target].fbo; };
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer(0));
  // Whatever no camera covers is black, as on a device.
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraPass& pass : frame.cameras) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer(d.current));
    d.DrawCamera(frame, pass);
    for (std::uint32_t i = 0; i < pass.effectCount; ++i)
      d.ApplyEffect(*frame.effects[pass.firstEffect + i], size);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer(d.current));
  d.DrawOverlay(frame);
  d.haveFrame = true;
  // Uploading the course's big meshes needs a large staging buffer once; keeping it would hold megabytes
  // for the rest of the run.
  if (d.vertexScratch.capacity() > kKeptScratchFloats) std::vector<float>().swap(d.vertexScratch);
  // The arrays of meshes now held only here were freed in the middle of the heap, among what stays:
  // handing those pages back keeps them from counting for the rest of the run.
  if (d.arraysReleased) malloc_trim(0);
  d.arraysReleased = false;
}

void GlBackend::Present() {
  Impl& d = *impl_;
  if (d.direct) {
    d.window.Swap();
    return;
  }
  const glm::ivec2 window = d.window.drawableSize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.targets[d.current].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, window.x, window.y);
  glBlitFramebuffer(0, 0, d.targetSize.x, d.targetSize.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.window.Swap();
}

bool GlBackend::Screenshot(const std::filesystem::path& path) {
  Impl& d = *impl_;
  if (!d.haveFrame) return false;
  PixelImage image;
  image.width = d.frameSize.x;
  image.height = d.frameSize.y;
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
  if (d.direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.targets[d.current].fbo);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
  }
  // What the player saw was opaque, whatever alpha the cameras cleared to.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return ImageIO::WritePng(path, image);
}

// Returns the new texture's id, or 0 for an empty size, in which case no GL texture is made.
TextureId GlBackend::CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) {
  if (width <= 0 || height <= 0) return 0;
  GpuTexture texture;
  texture.size = {width, height};
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The same filter serves both directions. No mipmaps exist, so a mipmap filter could not be used
  // here.
  const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureId id = impl_->nextTexture++;
  impl_->textures[id] = texture;
  return id;
}

// Makes a texture from one byte per pixel, a quarter of the RGBA size. The coverage flag tells
// UpdateTexture to expect the same format.
TextureId GlBackend::CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) {
  if (width <= 0 || height <= 0) return 0;
  GpuTexture texture;
  texture.size = {width, height};
  texture.coverage = true;
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // With 4-byte alignment GL would assume padded rows: a row 5 pixels wide holds 5 bytes but 8
  // would be stepped over, skewing the picture. RGBA rows are always a multiple of 4 and
  // unaffected.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Sampled as (1, 1, 1, coverage), so the overlay's one textured shader draws it like a white picture.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureId id = impl_->nextTexture++;
  impl_->textures[id] = texture;
  return id;
}

// Replaces a rectangle of an existing texture. The data must be in the texture's own format: one
// byte per pixel for a coverage texture, four otherwise.
bool GlBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return false;
  const glm::ivec2 size = it->second.size;
  // Touching the edge is allowed: in a texture 16 wide, x 12 with width 4 fits and x 13 does not.
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > size.x || y + height > size.y) return false;
  // An empty rectangle inside the texture counts as success, with no GL call.
  if (width == 0 || height == 0) return true;
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  if (it->second.coverage) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  return true;
}

// Unknown ids are ignored, so destroying twice does no harm. Quads still naming the id are drawn
// with the white texture.
void GlBackend::DestroyTexture(TextureId id) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return;
  glDeleteTextures(1, &it->second.name);
  impl_->textures.erase(it);
}

int GlBackend::drawCallsLastFrame() const {
  return impl_->drawCalls;
}

// Gives (0, 0) for an unknown id, which no real texture can have since the create calls reject
// empty sizes.
glm::ivec2 GlBackend::textureSize(TextureId id) const {
  auto it = impl_->textures.find(id);
  return it == impl_->textures.end() ? glm::ivec2(0) : it->second.size;
}

}  // namespace engine
