#include "engine/render/GlShaderSources.h"

namespace engine {

std::string GlShaderSources::Prelude() {
  return "#version 330 core\nprecision highp float;\n";
}

// The lit shader's vertex half. Our meshes are flat-shaded (every vertex of a face carries the face's
// normal and its part's colour), so lighting a vertex lights its whole face: the light is worked out once
// per vertex here and the fragments only add the fog, which changes with the distance of each pixel.
// A plain draw places the mesh with uModel and turns its normals with uNormalMatrix (both set per draw);
// an instanced draw multiplies in each instance's matrix and colour.
std::string GlShaderSources::LitVertex(bool instanced) {
  std::string source = instanced ? "#define INSTANCED 1\n" : "";
  source += R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec4 aInstance0;
layout(location = 5) in vec4 aInstance1;
layout(location = 6) in vec4 aInstance2;
layout(location = 7) in vec4 aInstance3;
layout(location = 8) in vec4 aInstanceColor;
#else
uniform mat3 uNormalMatrix;
#endif

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

out vec4 vColor;
out vec3 vWorld;

void main() {
#ifdef INSTANCED
  mat4 model = uModel * mat4(aInstance0, aInstance1, aInstance2, aInstance3);
  // Boxes are scaled unevenly all the time (planks, fences): keep their normals square to the faces. The
  // cofactors are the inverse transpose times the determinant, whose sign keeps them pointing out.
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 normal = cofactors * aNormal * sign(dot(m[0], cofactors[0]));
  vec4 color = aColor * uTint * aInstanceColor;
#else
  mat4 model = uModel;
  vec3 normal = uNormalMatrix * aNormal;
  vec4 color = aColor * uTint;
#endif
  vec4 world = model * vec4(aPosition, 1.0);
  if (uLit > 0.5) {
    vec3 n = normalize(normal);
    // Hemisphere ambient: up-facing surfaces take the sky's tint, down-facing ones the ground's.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    color.rgb *= ambient + uLightColor * diffuse;
  }
  vColor = color;
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";
  return source;
}

const char* GlShaderSources::LitFragment() {
  return R"(
in vec4 vColor;
in vec3 vWorld;

uniform vec3 uCameraPos;
uniform float uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // where the fog starts, and 1 / the distance over which it thickens

out vec4 fragColor;

void main() {
  vec3 color = vColor.rgb;
  if (uFogEnabled > 0.5) {
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, vColor.a);
}
)";
}

// The sky: one triangle over the whole view, at the far plane. The view direction through a pixel is linear
// across the screen before it is normalised, so the vertices work it out and the pixels only normalise its
// height and read the gradient from a ramp (GlBackend fills it from the sky's colours, indexed by the
// height's signed square root from -1 to 1, so the steps are finest at the horizon, where the gradient is
// steepest).
const char* GlShaderSources::SkyVertex() {
  return R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = (far.xyz - uCameraPos * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* GlShaderSources::SkyFragment() {
  return R"(
in vec3 vDir;
uniform sampler2D uSkyRamp;
out vec4 fragColor;
void main() {
  float height = vDir.y * inversesqrt(dot(vDir, vDir));
  float along = sign(height) * sqrt(abs(height));
  fragColor = vec4(texture(uSkyRamp, vec2(along * 0.5 + 0.5, 0.5)).rgb, 1.0);
}
)";
}

// The uv runs from 0 to 2 over the triangle, which is 0 to 1 on screen. White vColor leaves a body
// that multiplies by it unchanged.
const char* GlShaderSources::FullScreenVertex() {
  return R"(
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  vColor = vec4(1.0);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Positions count from the bottom left: with a uScreenSize of 800 by 600, (200, 150) lands at
// (-0.5, -0.5).
const char* GlShaderSources::OverlayVertex() {
  return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

const char* GlShaderSources::CustomFragmentHeader() {
  return R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _ScreenParams;
out vec4 fragColor;
)";
}

const char* GlShaderSources::OverlayFragment() {
  return R"(
void main() {
  fragColor = texture(_MainTex, vUv) * vColor;
}
)";
}

const char* GlShaderSources::OverlayColorFragment() {
  return R"(
void main() {
  fragColor = vColor;
}
)";
}

}  // namespace engine
