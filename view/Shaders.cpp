/*
 * Holds the GLSL ES 3.00 sources that draw a frame, as string constants: posed solid models, their
 * depth, a sky, particles and a screen overlay. The world vertex shader poses a model's parts and
 * passes its local position and raw parameters on, so that the fragment shader can paint patterns
 * measured in metres. Attribute locations are fixed in the text, so vertex buffers must be laid
 * out to match them. The #version line must come first in a shader, hence no line break after the
 * opening bracket.
 */
#include "view/Shaders.h"

namespace view::shaders {

// The three rows hold an affine matrix. Its column lengths are taken out as scale and applied
// first, so parts turn in metres and a stretched instance does not shear its limbs; the normal is
// divided by the scale to stay perpendicular. aParams changes meaning with uKind. For a person, x
// = 1.57 and y = 1 give a swing of 0.75: legs at 0.75 and -0.75 radians, arms at -0.6 and 0.6. The
// fall comes after the limbs so that it carries them along. Front wheels roll before they steer;
// the other order would roll them about the unsteered axle.
const char* const kWorldVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aPart;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aParams;
layout(location = 9) in vec3 aPivot;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform int uKind; // 0 box, 1 person, 2 car, 3 van, 4 bus, 5 bike, 6 helicopter, 7 coin
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec3 vLocal;
out vec4 vParams;
out vec4 vSun;

mat3 turnX(float a) { float c = cos(a), s = sin(a); return mat3(1., 0., 0., 0., c, s, 0., -s, c); }
mat3 turnY(float a) { float c = cos(a), s = sin(a); return mat3(c, 0., -s, 0., 1., 0., s, 0., c); }

// A part turned by `m` about `pivot` (in metres, in the instance's own frame).
void turnAbout(inout vec3 p, inout vec3 n, vec3 pivot, mat3 m) {
  p = pivot + m * (p - pivot);
  n = m * n;
}

void main() {
  vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
  vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
  vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
  vec3 scale = vec3(length(c0), length(c1), length(c2));
  mat3 rot = mat3(c0 / max(scale.x, 1e-6), c1 / max(scale.y, 1e-6), c2 / max(scale.z, 1e-6));
  vec3 p = aPosition * scale;
  vec3 n = aNormal / max(scale, vec3(1e-6));
  int part = int(aPart + 0.5);
  if (uKind == 1) {
    float swing = sin(aParams.x) * 0.75 * max(aParams.y, 0.);
    float hip = -0.02 * scale.y, shoulder = 0.27 * scale.y;
    // A negative stride is a seat: both legs forward.
    float seated = aParams.y < 0. ? -1.35 : 0.;
    if (part == 1) turnAbout(p, n, vec3(0., hip, 0.), turnX(swing + seated));
    if (part == 2) turnAbout(p, n, vec3(0., hip, 0.), turnX(-swing + seated));
    float arm = -swing * 0.8;
    if (part == 3) turnAbout(p, n, vec3(0., shoulder, 0.), turnX(mix(arm, -1.45, aParams.z)));
    if (part == 4) turnAbout(p, n, vec3(0., shoulder, 0.), turnX(mix(-arm, -1.5, aParams.z)));
    // Fallen: the whole body tips forward about its feet.
    if (aParams.w > 0.) turnAbout(p, n, vec3(0., -0.5 * scale.y, 0.), turnX(aParams.w * 1.5));
  } else if (uKind >= 2 && uKind <= 5) {
    // Wheels roll about their hubs; the front ones steer.
    vec3 hub = aPivot * scale;
    if (part == 1 || part == 2) turnAbout(p, n, hub, turnX(aParams.x));
    if (part == 1) turnAbout(p, n, hub, turnY(aParams.y * 0.45));
  } else if (uKind == 6) {
    vec3 hub = aPivot * scale;
    if (part == 3) turnAbout(p, n, hub, turnY(aParams.x));
    if (part == 4) turnAbout(p, n, hub, turnX(aParams.x * 1.7));
  }
  vec3 world = vec3(aRow0.w, aRow1.w, aRow2.w) + rot * p;
  vWorld = world;
  vNormal = normalize(rot * n);
  // A vertex's own colour, or the instance's paint shaded by the vertex's grey.
  vColour = vec4(aColour.a > 0.5 ? aColour.rgb : aTint.rgb * aColour.rgb, aTint.a);
  vLocal = p;
  vParams = aParams;
  // Looked up a little off the surface, so a face does not shadow itself.
  vSun = uSunViewProjection * vec4(world + vNormal * 0.06, 1.);
  gl_Position = uViewProjection * vec4(world, 1.);
}
)";

// Only boxes (uKind 0) carry a surface number in vParams.x; other kinds keep a pose there, so they
// are forced to surface 0. uKind is shared with the vertex shader and must have the same precision
// there, hence highp int. Points outside the shadow map count as lit. On facades the roof and
// underside return before the cross product, which would vanish for a vertical normal. A 60 by 10
// street has halfWidth 5: kerbs beyond 4.5, lane dashes at 2.5; at 6 wide or less it has no
// markings. With fog from 50 to 250, distance 150 gives 0.5, squared to a quarter fog.
const char* const kWorldFragment = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec3 vLocal;
in vec4 vParams;
in vec4 vSun;
uniform int uKind;
uniform int uShadowPass;
uniform int uUnlit;
uniform vec3 uSunDirection; // the way the light travels
uniform vec3 uCamera;
uniform vec3 uFogColour;
uniform vec2 uFog; // start, end
uniform float uGround;
uniform float uTime;
uniform sampler2DShadow uShadow;
uniform float uShadowTexel;
out vec4 outColour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float sunlight() {
  vec3 s = vSun.xyz / vSun.w * 0.5 + 0.5;
  if (s.x <= 0. || s.x >= 1. || s.y <= 0. || s.y >= 1. || s.z >= 1.) return 1.;
  // One lookup: the comparison is filtered over the four nearest texels (a soft edge).
  return texture(uShadow, vec3(s.xy, s.z - 0.0008));
}

// Windows in rows of floors on the walls, doors at street level, a flat roof.
vec3 facade(vec3 base, vec3 n, inout float shine) {
  if (n.y > 0.5) return base * 0.62 + vec3(0.02);
  if (n.y < -0.5) return base * 0.4;
  vec3 along = normalize(cross(vec3(0., 1., 0.), n));
  float u = dot(vWorld, along), v = vWorld.y - uGround;
  if (v < 0.) return base * 0.8;
  vec2 cell = vec2(u / 3., v / 3.3);
  vec2 f = fract(cell);
  float column = floor(cell.x), floorNo = floor(cell.y);
  if (floorNo < 1.) {
    if (mod(column, 4.) == 1. && f.x > 0.2 && f.x < 0.8 && f.y < 0.7) return vec3(0.25, 0.16, 0.1);
    if (f.x > 0.12 && f.x < 0.88 && f.y > 0.2 && f.y < 0.8) { shine = 0.6; return vec3(0.2, 0.27, 0.32); }
    return base * 0.85;
  }
  if (f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.82) {
    float lit = hash(vec2(column, floorNo) + floor(vWorld.xz / 50.));
    shine = 0.8;
    return lit > 0.85 ? vec3(0.75, 0.68, 0.45) : vec3(0.14, 0.2, 0.27) + lit * 0.06;
  }
  if (f.y < 0.08) return base * 0.75; // a ledge between floors
  return base;
}

vec3 asphalt(vec3 base) {
  // The longer side of the strip is the street's way; a dashed line down its middle, kerbs at
  // its edges.
  bool alongX = vParams.y >= vParams.z;
  float across = alongX ? vLocal.z : vLocal.x;
  float along = alongX ? vLocal.x : vLocal.z;
  float halfWidth = (alongX ? vParams.z : vParams.y) * 0.5;
  float grain = hash(floor(vWorld.xz * 3.)) * 0.04;
  if (halfWidth > 3. && abs(across) > halfWidth - 0.5) return vec3(0.55, 0.55, 0.53);
  if (halfWidth > 3. && abs(across) < 0.1 && fract(along / 6.) < 0.5) return vec3(0.9, 0.8, 0.3);
  if (halfWidth > 3. && abs(abs(across) - halfWidth * 0.5) < 0.07 && fract(along / 4.) < 0.4)
    return vec3(0.8);
  return base + grain;
}

vec3 crossing(vec3 base) {
  bool alongX = vParams.y >= vParams.z;
  float along = alongX ? vLocal.x : vLocal.z;
  return fract(along / 1.2) < 0.5 ? vec3(0.86) : base;
}

void main() {
  if (uShadowPass == 1) { outColour = vec4(1.); return; }
  vec3 n = normalize(vNormal);
  vec3 base = vColour.rgb;
  float shine = 0.;
  int surface = uKind == 0 ? int(vParams.x + 0.5) : 0;
  if (surface == 1) base = facade(base, n, shine);
  else if (surface == 2 && n.y > 0.5) base = asphalt(base);
  else if (surface == 3 && n.y > 0.5) base = crossing(base);
  else if (surface == 4) {
    float w = sin(vWorld.x * 0.7 + uTime * 1.3) * sin(vWorld.z * 0.9 - uTime * 1.1);
    base += vec3(0.03, 0.05, 0.06) * w;
    shine = 1.;
  } else if (surface == 5) base *= 0.95 + hash(floor(vWorld.xz * 0.5)) * 0.07;
  else if (surface == 6 && n.y > 0.5) {
    vec2 f = fract(vWorld.xz / 1.5);
    if (min(f.x, f.y) < 0.04) base *= 0.85;
  }
  if (uKind == 7) shine = 1.;
  if (uUnlit == 1) {
    // A mark: its colour, bright at the ground, fading up a beacon's column.
    float fade = uKind == 0 && vParams.w > 0. ? 1. - clamp((vLocal.y / vParams.w) + 0.5, 0., 1.) : 1.;
    float pulse = 0.8 + 0.2 * sin(uTime * 4.);
    outColour = vec4(base * pulse, vColour.a * fade);
    return;
  }
  vec3 toSun = -normalize(uSunDirection);
  float diffuse = max(dot(n, toSun), 0.) * sunlight();
  vec3 sky = mix(vec3(0.42, 0.4, 0.37), vec3(0.68, 0.74, 0.82), n.y * 0.5 + 0.5);
  vec3 view = normalize(uCamera - vWorld);
  float glint = pow(max(dot(reflect(-toSun, n), view), 0.), 24.) * shine * diffuse;
  vec3 colour = base * (sky * 0.8 + vec3(1., 0.96, 0.88) * diffuse * 0.75) + vec3(glint * 0.6);
  float distance = length(uCamera - vWorld);
  float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 1.), 0., 1.);
  outColour = vec4(mix(colour, uFogColour, fog * fog), vColour.a);
}
)";

// Writes no colour: the depth comes from the rasteriser, so an empty main is enough. Outputs of
// the vertex shader that are not read here are still legal when the two are linked.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Makes one triangle larger than the screen from gl_VertexID alone, with no vertex attributes: ids
// 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so the draw must be of three vertices starting at
// 0. The depth of 0.9999 lies just inside the far plane, so it is not clipped and still passes a
// less-than test against a buffer cleared to 1.
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 vScreen;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2. - 1.;
  vScreen = p;
  gl_Position = vec4(p, 0.9999, 1.);
}
)";

// Unprojects the pixel on the near and far planes; their difference is the view ray, whatever the
// camera's position. uRotation turns only the clouds, while the sun keeps to uSunDirection so that
// it agrees with the light on the world. Both branches reach uFogColour at d.y = 0, which hides
// the seam at the horizon and meets fully fogged ground. Adding 0.15 to the height keeps the cloud
// coordinates finite there, and clouds fade in up to d.y = 0.25.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vScreen;
uniform mat4 uInverseViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uFogColour;
uniform float uRotation; // radians: the sky turned about the vertical
out vec4 outColour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3. - 2. * f);
  return mix(mix(hash(i), hash(i + vec2(1., 0.)), f.x), mix(hash(i + vec2(0., 1.)), hash(i + 1.), f.x), f.y);
}

void main() {
  vec4 far = uInverseViewProjection * vec4(vScreen, 1., 1.);
  vec4 near = uInverseViewProjection * vec4(vScreen, -1., 1.);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  float c = cos(uRotation), s = sin(uRotation);
  vec3 turned = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  vec3 zenith = vec3(0.22, 0.42, 0.75);
  vec3 colour = mix(uFogColour, zenith, pow(clamp(d.y, 0., 1.), 0.6));
  if (d.y > 0.) {
    vec2 at = turned.xz / (turned.y + 0.15) * 2.;
    float cloud = noise(at) * 0.65 + noise(at * 2.7) * 0.35;
    cloud = smoothstep(0.5, 0.8, cloud) * clamp(d.y * 4., 0., 1.);
    colour = mix(colour, vec3(0.96), cloud * 0.8);
  } else {
    colour = mix(uFogColour, vec3(0.36, 0.38, 0.36), clamp(-d.y * 3., 0., 1.));
  }
  vec3 toSun = -normalize(uSunDirection);
  float sun = max(dot(d, toSun), 0.);
  colour += vec3(1., 0.9, 0.6) * (pow(sun, 600.) * 2. + pow(sun, 12.) * 0.25);
  outColour = vec4(colour, 1.);
}
)";

// aPosition goes straight to the projection, so a vertex must arrive already at its own place in
// the world. aCorner does not move it; it is interpolated for the fragment shader to measure the
// distance from the centre.
const char* const kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColour;
out vec2 vCorner;
void main() {
  vColour = aColour;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.);
}
)";

// With uRound at 1 the alpha falls off linearly from the centre: a corner distance of 0.25 keeps
// three quarters of it, and from 1 outwards nothing is left, which turns a quad with corners at -1
// and 1 into a soft disc. Otherwise the whole shape keeps its colour's alpha.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec4 vColour;
in vec2 vCorner;
uniform highp int uRound;
out vec4 outColour;
void main() {
  float a = 1.;
  if (uRound == 1) a = clamp(1. - length(vCorner), 0., 1.);
  outColour = vec4(vColour.rgb, vColour.a * a);
}
)";

// Positions are measured from the top left with y downwards, in the same unit as uScreen, so y is
// flipped for clip space. On a 1280 by 720 screen, (0, 0) becomes (-1, 1) and (640, 180) becomes
// (0, 0.5). Neither side of uScreen may be zero.
const char* const kOverlayVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition.x / uScreen.x * 2. - 1., 1. - aPosition.y / uScreen.y * 2., 0., 1.);
}
)";

// The texture is multiplied in for everything drawn, alpha included, so a plain coloured shape
// needs an opaque white texel under its coordinates to keep its own colour.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * vColour; }
)";

} // namespace view::shaders
