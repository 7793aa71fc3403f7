/*
 * Draws one frame of a 3D scene through OpenGL ES 3.0. The constructor loads the entry points and
 * builds the programs, buffers, shadow map and overlay, while models are uploaded when a frame
 * first needs them. In render, a plan of draw calls is made first, then each instance of the frame
 * goes into one shared buffer whose range starts are remembered, and the passes read plan and
 * ranges to draw shadows, solid world, sky, translucent marks, particles and last the held weapon.
 * The passes share GL state, so their order and the state they restore matter. feedback draws 2D
 * effects separately, through the overlay.
 */
#include "view/Renderer.h"

#include "view/Materials.h"
#include "view/Shaders.h"
#include "view/Shapes.h"
#include "view/gl/Program.h"

#ifdef PURSUIT_VIEW_MESH
#include "view/mesh/MeshBuilder.h"
#include "view/mesh/ModelStyles.h"
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace view {

namespace {

// Shared by the clear colour, the world's fog and the sky, so that distant ground fades into the
// same tone the sky is given.
const glm::vec3 kFogColour{0.74f, 0.8f, 0.86f};
// The shadow map therefore covers a square 140 metres wide.
constexpr float kShadowReach = 70.f;  // metres each way around the point the camera looks at
constexpr float kShadowDepth = 300.f; // metres along the sun's rays
constexpr float kPi = 3.14159265f;
constexpr float kCityBlock = 64.f; // metres: the city is drawn by blocks this size

// The member types must match the attribute pointers set in build: 3 floats at location 0, 4 at
// location 1 and 2 at location 2.
struct ParticleVertex {
    glm::vec3 position;
    glm::vec4 colour;
    glm::vec2 corner;
};

} // namespace

// Builds the world-to-eye matrix by hand. glm indexes as m[column][row], so each axis fills a row,
// and the last column moves the camera to the origin. A point 10 metres straight ahead gets z =
// dot(-f, point) + dot(f, position) = -10, which is in front of the eye for GL.
glm::mat4 viewMatrix(const CameraView& c) {
    // The game's frame has x right, y up and z forward; GL looks down -z.
    const glm::vec3 r = c.right(), u = c.up(), f = c.forward();
    glm::mat4 m(1.f);
    m[0][0] = r.x;
    m[1][0] = r.y;
    m[2][0] = r.z;
    m[0][1] = u.x;
    m[1][1] = u.y;
    m[2][1] = u.z;
    m[0][2] = -f.x;
    m[1][2] = -f.y;
    m[2][2] = -f.z;
    m[3][0] = -glm::dot(r, c.position);
    m[3][1] = -glm::dot(u, c.position);
    m[3][2] = glm::dot(f, c.position);
    return m;
}

// The field of view is kept in degrees and glm takes it in radians, as the vertical angle; the
// horizontal one follows from the aspect (width over height).
glm::mat4 projectionMatrix(const CameraView& c, float aspect) {
    return glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearPlane, c.farPlane);
}

// Failure is reported through error_ and not by an exception, so the object exists even when
// nothing can be drawn.
Renderer::Renderer(gl::ProcLoader loader) {
    if (!loader) {
        error_ = "no GL loader";
        return;
    }
    if (const std::string missing = gl::load(gl_, loader); !missing.empty()) {
        error_ = "the GL ES 3.0 entry point " + missing + " is missing";
        return;
    }
    // Set before build, so that the destructor frees whatever a build that stopped halfway had
    // already made.
    loaded_ = true;
    // A message already left by build names the exact cause and is kept; the general one only
    // fills a gap.
    if (!build() && error_.empty())
        error_ = "the renderer could not set up its buffers";
}

Renderer::~Renderer() {
    if (!loaded_)
        return; // nothing was made
    // The overlay holds a reference to gl_, so it goes while the entry points are still there,
    // ahead of the renderer's own members.
    overlay_.reset();
    // Models that no frame has drawn still have handles of 0, which GL's delete calls ignore.
    for (Mesh& m : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vertices);
        gl_.DeleteBuffers(1, &m.indices);
    }
    for (Mesh& m : guns_)
        deleteMesh(m);
    deleteMesh(city_);
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteBuffers(1, &particleBuffer_);
    gl_.DeleteVertexArrays(1, &particleVao_);
    gl_.DeleteVertexArrays(1, &emptyVao_);
    gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    gl_.DeleteTextures(1, &shadowTexture_);
    for (std::uint32_t p : {world_, sky_, particles_, depth_})
        if (p)
            gl_.DeleteProgram(p);
}

// Gives the version followed by the renderer in brackets, or an empty string when the GetString
// entry point is not loaded.
std::string Renderer::describe() const {
    if (!gl_.GetString)
        return {};
    auto text = [&](GLenum what) {
        // GL may return null here, and a std::string must not be built from a null pointer.
        const GLubyte* s = gl_.GetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

// Makes everything that does not depend on a scene. The programs build as a chain: each is tried
// only if the one before succeeded, so a nonzero depth_ at the end proves that all four exist, and
// error_ stays that of the first failure.
bool Renderer::build() {
    world_ = gl::buildProgram(gl_, shaders::kWorldVertex, shaders::kWorldFragment, error_);
    if (world_)
        sky_ = gl::buildProgram(gl_, shaders::kSkyVertex, shaders::kSkyFragment, error_);
    if (sky_)
        particles_ =
            gl::buildProgram(gl_, shaders::kParticleVertex, shaders::kParticleFragment, error_);
    // The depth program shares the world's vertex shader, so shadows are cast from the same vertex
    // positions as the visible models.
    if (particles_)
        depth_ = gl::buildProgram(gl_, shaders::kWorldVertex, shaders::kDepthFragment, error_);
    if (!depth_)
        return false;
    depthViewProjection_ = gl_.GetUniformLocation(depth_, "uViewProjection");
    depthSun_ = gl_.GetUniformLocation(depth_, "uSunViewProjection");
    depthKind_ = gl_.GetUniformLocation(depth_, "uKind");
    auto at = [&](const char* name) { return gl_.GetUniformLocation(world_, name); };
    // Filled by position, so the order of names here must stay the order of the fields in u_.
    u_ = {at("uViewProjection"),
          at("uSunViewProjection"),
          at("uKind"),
          at("uShadowPass"),
          at("uUnlit"),
          at("uSunDirection"),
          at("uCamera"),
          at("uFogColour"),
          at("uFog"),
          at("uGround"),
          at("uTime"),
          at("uShadow"),
          at("uShadowTexel")};
    skyInverse_ = gl_.GetUniformLocation(sky_, "uInverseViewProjection");
    skySun_ = gl_.GetUniformLocation(sky_, "uSunDirection");
    skyFog_ = gl_.GetUniformLocation(sky_, "uFogColour");
    skyRotation_ = gl_.GetUniformLocation(sky_, "uRotation");
    particleViewProjection_ = gl_.GetUniformLocation(particles_, "uViewProjection");
    particleRound_ = gl_.GetUniformLocation(particles_, "uRound");

    // The buffer's name must exist before any upload, which binds it. Its storage comes later,
    // from uploadInstances.
    gl_.GenBuffers(1, &instanceBuffer_); // the models are made as frames first draw them

    // The sky reads no attributes but still draws with a vertex array bound, so it gets one with
    // nothing enabled.
    gl_.GenVertexArrays(1, &emptyVao_);
    gl_.GenVertexArrays(1, &particleVao_);
    gl_.GenBuffers(1, &particleBuffer_);
    gl_.BindVertexArray(particleVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, colour)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
    gl_.BindVertexArray(0);

    gl_.GenTextures(1, &shadowTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth against the
    // stored one instead of the depth itself. A point counts as lit when its depth is less than or
    // equal to the stored depth.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &shadowFramebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has a depth attachment and no colour, so colour output is switched off.
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is bound again before the result is looked at, so a failure does not
    // leave the shadow target bound.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error_ = "the shadow map's framebuffer is not complete";
        return false;
    }
    overlay_ = std::make_unique<Overlay>(gl_);
    if (!overlay_->ok()) {
        error_ = "the interface's program did not build";
        return false;
    }
    return true;
}

// Copies a shape into buffers of its own and records the attribute layout in a vertex array.
// Locations 0 to 3 and 9 advance per vertex, 4 to 8 per instance. The instance pointers are not
// set here, so bindInstances has to run before the mesh is drawn.
Renderer::Mesh Renderer::upload(const Shape& shape) {
    Mesh m;
    gl_.GenVertexArrays(1, &m.vao);
    gl_.GenBuffers(1, &m.vertices);
    gl_.GenBuffers(1, &m.indices);
    gl_.BindVertexArray(m.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(shape.vertices.size() * sizeof(ShapeVertex)),
                   shape.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShapeVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShapeVertex, colour)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShapeVertex, part)));
    // The pivot takes location 9 because 4 to 8 belong to the instance data.
    gl_.EnableVertexAttribArray(9);
    gl_.VertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShapeVertex, pivot)));
    // The index buffer's binding is stored in the vertex array, so this must happen while m.vao is
    // bound, and the array is unbound below before other code binds index buffers.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(shape.indices.size() * sizeof(std::uint32_t)),
                   shape.indices.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 4; a <= 8; ++a) {
        gl_.EnableVertexAttribArray(a);
        // A divisor of 1 makes the attribute step once per instance instead of once per vertex.
        gl_.VertexAttribDivisor(a, 1);
    }
    gl_.BindVertexArray(0);
    m.count = static_cast<std::int32_t>(shape.indices.size());
    return m;
}

// Points the mesh's instance attributes at a group of the instance buffer (ES 3.0 has no base
// instance, so the offset goes into the pointers).
void Renderer::bindInstances(const Mesh& mesh, std::size_t firstInstance) {
    // The pointers are saved in this vertex array, and each takes the buffer bound to
    // GL_ARRAY_BUFFER at the time of the call, so both binds come first. The mesh stays bound for
    // the draw that follows.
    gl_.BindVertexArray(mesh.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Byte offset of the group: for firstInstance 10 the pointers begin ten whole Instance records
    // into the buffer.
    const std::size_t base = firstInstance * sizeof(Instance);
    auto pointer = [&](GLuint attribute, std::size_t offset) {
        gl_.VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offset));
    };
    pointer(4, offsetof(Instance, rows));
    pointer(5, offsetof(Instance, rows) + sizeof(glm::vec4));
    pointer(6, offsetof(Instance, rows) + 2 * sizeof(glm::vec4));
    pointer(7, offsetof(Instance, colour));
    pointer(8, offsetof(Instance, params));
}

// Packs the frame's instances into staging_ one group after another and sends them to the GPU in
// one go. Each start is noted just before its group is appended, and the passes hand these starts
// to bindInstances, so a new group needs its own start and must be in place before the upload at
// the end.
void Renderer::uploadInstances(const FrameScene& scene) {
    staging_.clear();
    // Each kind nearest first: what is hidden behind is then mostly rejected by its depth
    // before it is shaded.
    const glm::vec3 eye = scene.camera.position;
    auto nearer = [&](const Instance& a, const Instance& b) {
        const glm::vec3 da = a.position() - eye, db = b.position() - eye;
        return glm::dot(da, da) < glm::dot(db, db);
    };
    for (std::size_t k = 0; k < kMeshKinds; ++k) {
        kindStart_[k] = staging_.size();
        staging_.insert(staging_.end(), scene.opaque[k].begin(), scene.opaque[k].end());
        // Sorts only the tail just appended, so the kinds before it keep their ranges. Squared
        // distances are enough to order by and save the square roots.
        std::sort(staging_.begin() + static_cast<std::ptrdiff_t>(kindStart_[k]), staging_.end(),
                  nearer);
    }
    landStart_ = staging_.size();
    staging_.insert(staging_.end(), scene.land.begin(), scene.land.end());
    marksStart_ = staging_.size();
    staging_.insert(staging_.end(), scene.marks.begin(), scene.marks.end());
    beaconsStart_ = staging_.size();
    staging_.insert(staging_.end(), scene.beacons.begin(), scene.beacons.end());
    cityStart_ = staging_.size(); // the city's model is in world space already
    staging_.push_back(
        boxInstance(glm::vec3(0.f), glm::mat3(1.f), glm::vec3(0.5f), glm::vec4(1.f)));
    weaponStart_ = staging_.size();
    staging_.insert(staging_.end(), scene.weapon.begin(), scene.weapon.end());
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = std::max<std::size_t>(staging_.size(), 1) * sizeof(Instance);
    // The store grows to twice the need, so a slowly growing scene does not reallocate each frame.
    // If 100 instances do not fit, room for 200 is made, and nothing is allocated again until a
    // frame needs more than 200.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    if (!staging_.empty())
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0,
                          static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                          staging_.data());
}

// Selects the world program and sets what its passes have in common. uKind is left to the caller,
// and callers that need another unlit or fog value must set it after this call, since the defaults
// here overwrite it.
void Renderer::setWorldUniforms(const FrameScene& scene, const glm::mat4& viewProjection) {
    gl_.UseProgram(world_);
    gl_.UniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl_.UniformMatrix4fv(u_.sunViewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection_));
    const glm::vec3 sun = glm::normalize(scene.sunDirection);
    gl_.Uniform3f(u_.sunDirection, sun.x, sun.y, sun.z);
    gl_.Uniform3f(u_.camera, scene.camera.position.x, scene.camera.position.y,
                  scene.camera.position.z);
    gl_.Uniform3f(u_.fogColour, kFogColour.x, kFogColour.y, kFogColour.z);
    // Fog runs from 30% of the far plane to the far plane: with a far plane of 500 metres, from
    // 150 to 500.
    gl_.Uniform2f(u_.fog, scene.camera.farPlane * 0.3f, scene.camera.farPlane);
    gl_.Uniform1f(u_.ground, scene.hasGround ? scene.groundHeight : 0.f);
    gl_.Uniform1f(u_.time, scene.time);
    // Texture unit 0, the one on which worldPass and weaponPass bind the shadow map.
    gl_.Uniform1i(u_.shadow, 0);
    gl_.Uniform1f(u_.shadowTexel, 1.f / static_cast<float>(kShadowSize));
    gl_.Uniform1i(u_.shadowPass, 0);
    gl_.Uniform1i(u_.unlit, 0);
}

// Each model is made the first time a frame draws it, so that a screen with no world (the
// first one a player meets) waits for none of them.
void Renderer::makeModels(const FrameScene& scene) {
    for (const DrawCall& call : plan_) {
        // MeshKind::Count marks the city, which buildCity makes and which has no place in meshes_.
        if (call.mesh == MeshKind::Count)
            continue;
        Mesh& mesh = meshes_[static_cast<std::size_t>(call.mesh)];
        if (!mesh.vao)
            mesh = upload(shapeFor(call.mesh));
    }
    if (scene.weapon.empty())
        return;
    // weaponPass picks the gun with the same remainder; the two must agree, or it would draw a
    // mesh that was not uploaded here.
    const auto slot = static_cast<std::size_t>(scene.feedback.weaponSlot) % kWeaponKinds;
    if (!guns_[slot].vao)
        guns_[slot] = upload(gunShape(slot));
}

// Draws the scene into the default framebuffer. The plan comes first because makeModels and the
// passes walk it, and both buildCity and uploadInstances must be done before shadowPass, the first
// pass to draw from their buffers.
void Renderer::render(const FrameScene& scene, int width, int height) {
    // At least one pixel each way, so the aspect below never divides by zero when a window is
    // minimised.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    planFrame(scene, plan_);
    makeModels(scene);
    worldCalls_ = 0;
    const CameraView& c = scene.camera;
    viewProjection_ =
        projectionMatrix(c, static_cast<float>(width_) / static_cast<float>(height_)) *
        viewMatrix(c);
    // The sun's view: a square around the ground the camera looks at.
    const glm::vec3 sun = glm::normalize(scene.sunDirection);
    // 35 metres ahead of the camera, then set to ground height, so more of the square lies in
    // front of the viewer than behind.
    glm::vec3 focus = c.position + c.forward() * (kShadowReach * 0.5f);
    focus.y = scene.hasGround ? scene.groundHeight : 0.f;
    // The sun's eye stands 150 metres back against the rays, which puts the focus halfway into the
    // 300 metre depth range. sunDirection is thus the way the light travels, not the way to the
    // sun.
    sunViewProjection_ =
        glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.f, kShadowDepth) *
        glm::lookAt(focus - sun * (kShadowDepth * 0.5f), focus, glm::vec3(0.f, 1.f, 0.f));
    buildCity(scene);
    uploadInstances(scene);
    shadowPass(scene);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width_, height_);
    // Clearing obeys the write masks, so both are opened first.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(kFogColour.x, kFogColour.y, kFogColour.z, 1.f);
    gl_.ClearDepthf(1.f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no valid camera only the sky is drawn over the cleared frame.
    if (!c.valid) {
        skyPass(scene);
        return;
    }
    worldPass(scene, Pass::Opaque);
    worldPass(scene, Pass::City);
    worldPass(scene, Pass::Land);
    // After the solid passes, so that covered sky is rejected by depth, and before the translucent
    // ones, which have to blend over it.
    skyPass(scene);
    worldPass(scene, Pass::Marks);
    worldPass(scene, Pass::Beacons);
    particlePass(scene);
    weaponPass(scene);
    gl_.BindVertexArray(0);
}

// Draws the plan's shadow calls from the sun into the depth texture. render sets the framebuffer
// and viewport back afterwards.
void Renderer::shadowPass(const FrameScene& scene) {
    if (!scene.camera.valid)
        return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.Viewport(0, 0, kShadowSize, kShadowSize);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearDepthf(1.f);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Disable(GL_BLEND);
    // Pushes the stored depths slightly away from the sun, so that a lit surface does not shadow
    // itself in stripes through rounding.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 2.f);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, 0); // not sampled while drawn into
    cullBackFaces(true);
    gl_.UseProgram(depth_);
    // The world's vertex shader has both matrices, and in this pass the view is the sun's own.
    gl_.UniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(sunViewProjection_));
    gl_.UniformMatrix4fv(depthSun_, 1, GL_FALSE, glm::value_ptr(sunViewProjection_));
    for (const DrawCall& call : plan_) {
        if (call.pass != Pass::Shadow)
            continue;
        const Mesh& mesh = meshOf(call.mesh);
        if (!mesh.count)
            continue;
        gl_.Uniform1i(depthKind_, call.mesh == MeshKind::Count ? 0 : static_cast<int>(call.mesh));
        bindInstances(mesh, startOf(call.mesh));
        // The city is culled against the sun's volume and not the camera's, so a block behind the
        // viewer can still cast its shadow into view.
        if (call.mesh == MeshKind::Count)
            drawCity(sunViewProjection_);
        else
            draw(mesh, call.count);
    }
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    cullBackFaces(false);
}

// The sun's view and the camera's are both mirrored from the game's frame (x right, y up, z
// forward), so the faces' outside winding reads clockwise on screen.
void Renderer::cullBackFaces(bool on) {
    // A pass that turns culling on turns it off when it ends, because skyPass and particlePass set
    // no culling of their own.
    if (!on) {
        gl_.Disable(GL_CULL_FACE);
        return;
    }
    gl_.Enable(GL_CULL_FACE);
    gl_.FrontFace(GL_CW);
    gl_.CullFace(GL_BACK);
}

void Renderer::skyPass(const FrameScene& scene) {
    gl_.Enable(GL_DEPTH_TEST); // where the world has drawn, its depth keeps the sky out
    // The frame is cleared to a depth of 1, so a fragment at exactly 1 passes this test, while
    // GL_LESS would reject it.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(sky_);
    const glm::mat4 inverse = glm::inverse(viewProjection_);
    gl_.UniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    const glm::vec3 sun = glm::normalize(scene.sunDirection);
    gl_.Uniform3f(skySun_, sun.x, sun.y, sun.z);
    gl_.Uniform3f(skyFog_, kFogColour.x, kFogColour.y, kFogColour.z);
    // The scene gives degrees and the shader gets radians: 90 becomes about 1.571.
    gl_.Uniform1f(skyRotation_, scene.skyRotation * kPi / 180.f);
    gl_.BindVertexArray(emptyVao_); // the triangle is made from the vertex index
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    ++worldCalls_;
    gl_.DepthMask(GL_TRUE);
}

// Draws the plan's calls for one pass. Solid passes write depth and cull back faces; the
// translucent ones blend, test against depth without writing it, and are drawn unlit. Depth
// writes, blending and culling are put back at the end for the next pass.
void Renderer::worldPass(const FrameScene& scene, Pass pass) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    const bool translucent = pass != Pass::Opaque && pass != Pass::Land && pass != Pass::City;
    if (translucent) {
        gl_.Enable(GL_BLEND);
        // Alpha has factors of its own so that an opaque frame stays opaque: a source alpha of 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.DepthMask(GL_FALSE);
    } else {
        gl_.Disable(GL_BLEND);
        gl_.DepthMask(GL_TRUE);
    }
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    setWorldUniforms(scene, viewProjection_);
    gl_.Uniform1i(u_.unlit, translucent && pass != Pass::Land ? 1 : 0);
    cullBackFaces(pass == Pass::Opaque || pass == Pass::Land || pass == Pass::City);
    for (const DrawCall& call : plan_) {
        if (call.pass != pass)
            continue;
        const Mesh& mesh = meshOf(call.mesh);
        if (!mesh.count)
            continue;
        // Land, marks and beacons sit in groups of their own in the instance buffer, so for them
        // the start belonging to the mesh kind is replaced.
        std::size_t first = startOf(call.mesh);
        if (pass == Pass::Land)
            first = landStart_;
        else if (pass == Pass::Marks)
            first = marksStart_;
        else if (pass == Pass::Beacons)
            first = beaconsStart_;
        gl_.Uniform1i(u_.kind, call.mesh == MeshKind::Count ? 0 : static_cast<int>(call.mesh));
        bindInstances(mesh, first);
        if (call.mesh == MeshKind::Count)
            drawCity(viewProjection_);
        else
            draw(mesh, call.count);
    }
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    cullBackFaces(false);
}

// Turns particles and streaks into camera-facing quads in one buffer, ordered blended particles,
// additive particles, streaks, so that each group is one range. With 3, 2 and 1 of them the draws
// cover vertices 0 to 17, 18 to 29 and 30 to 35. The depth function is the GL_LEQUAL that
// worldPass left.
void Renderer::particlePass(const FrameScene& scene) {
    if (scene.particles.empty() && scene.streaks.empty())
        return;
    const CameraView& c = scene.camera;
    const glm::vec3 right = c.right(), up = c.up();
    std::vector<ParticleVertex> vertices;
    vertices.reserve((scene.particles.size() + scene.streaks.size()) * 6);
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 cc, glm::vec3 d, glm::vec4 colour,
                    bool round) {
        const glm::vec2 k[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // A streak's corner has x at 0 throughout, so the coordinate varies only across its width,
        // from -1 to 1, and not along its length.
        const glm::vec2 flat[4] = {{0, -1}, {0, -1}, {0, 1}, {0, 1}};
        const glm::vec3 p[4] = {a, b, cc, d};
        for (int i : {0, 1, 2, 0, 2, 3})
            vertices.push_back({p[i], colour, round ? k[i] : flat[i]});
    };
    std::size_t blended = 0;
    // Two rounds over the particles, first the blended and then the additive, because the two need
    // different blend functions and so separate draws.
    for (int additive = 0; additive < 2; ++additive)
        for (const Particle& p : scene.particles) {
            if (p.additive != (additive == 1))
                continue;
            // size is the full width of the quad, so each corner lies half of it from the centre.
            const glm::vec3 r = right * p.size * 0.5f, u = up * p.size * 0.5f;
            quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u,
                 p.colour, true);
            blended += additive == 0;
        }
    const std::size_t particleVertices = vertices.size();
    for (const Streak& s : scene.streaks) {
        const glm::vec3 along = s.to - s.from;
        // At right angles both to the streak and to the line of sight, which turns the flat strip
        // towards the camera. For a streak pointing straight at the eye the cross product vanishes
        // and cannot be normalised, so the camera's right is used. The strip extends s.width to
        // each side.
        glm::vec3 side = glm::cross(along, c.position - s.from);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * s.width : right * s.width;
        quad(s.from - side, s.from + side, s.to + side, s.to - side, s.colour, false);
    }
    gl_.UseProgram(particles_);
    gl_.UniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    gl_.BindVertexArray(particleVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    gl_.Uniform1i(particleRound_, 1);
    const auto blendedVertices = static_cast<GLsizei>(blended * 6);
    if (blendedVertices) {
        gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl_.DrawArrays(GL_TRIANGLES, 0, blendedVertices);
        ++worldCalls_;
    }
    // Additive: the colour is added to what is there and darkens nothing. It stays in force for
    // the streaks too.
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (static_cast<GLsizei>(particleVertices) > blendedVertices) {
        gl_.DrawArrays(GL_TRIANGLES, blendedVertices,
                       static_cast<GLsizei>(particleVertices) - blendedVertices);
        ++worldCalls_;
    }
    gl_.Uniform1i(particleRound_, 0);
    if (vertices.size() > particleVertices) {
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(particleVertices),
                       static_cast<GLsizei>(vertices.size() - particleVertices));
        ++worldCalls_;
    }
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
}

// Draws the held gun with near and far planes of its own. It clears the world's depth, so passes
// that test against the world must come before it. The clear works because the earlier passes
// leave depth writes on.
void Renderer::weaponPass(const FrameScene& scene) {
    if (scene.weapon.empty())
        return;
    // Over the world: a wall the player leans on does not cut through the gun.
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_BLEND);
    CameraView close = scene.camera;
    // Close enough that a gun held right before the eye is not cut off by the near plane.
    close.nearPlane = 0.02f;
    close.farPlane = 10.f;
    const glm::mat4 vp =
        projectionMatrix(close, static_cast<float>(width_) / static_cast<float>(height_)) *
        viewMatrix(close);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    setWorldUniforms(scene, vp);
    gl_.Uniform1i(u_.kind, 0);
    // Starts far beyond this pass's far plane of 10 metres, so the gun takes no fog. It must
    // follow setWorldUniforms, which sets the scene's fog.
    gl_.Uniform2f(u_.fog, 1000.f, 2000.f);
    const Mesh& gun = guns_[static_cast<std::size_t>(scene.feedback.weaponSlot) % kWeaponKinds];
    bindInstances(gun, weaponStart_);
    cullBackFaces(true);
    draw(gun, static_cast<std::uint32_t>(scene.weapon.size()));
    cullBackFaces(false);
}

// Expects bindInstances to have bound this mesh and pointed it at its instances.
void Renderer::draw(const Mesh& mesh, std::uint32_t instances) {
    gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances));
    ++worldCalls_;
}

// Whether any of a box's corners can be in view of `viewProjection` (a box wholly beyond one
// side of the view is not).
bool Renderer::mayBeSeen(const glm::mat4& viewProjection, glm::vec3 min, glm::vec3 max) {
    // Counts, for each side of the view, the corners beyond it. The tests compare with w before
    // any division, so they also hold for corners behind the camera. A box is dropped only when
    // all eight are beyond the same side; one that passes a corner of the view diagonally may be
    // kept though unseen, which costs a little drawing but loses nothing.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 c = viewProjection * glm::vec4(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y,
                                                       k & 4 ? max.z : min.z, 1.f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8)
            return false;
    return true;
}

// The city's blocks in view, those next to each other in one call.
void Renderer::drawCity(const glm::mat4& viewProjection) {
    // The blocks' index ranges follow each other in the city mesh, so a run of visible blocks is
    // one range. With index counts 300, 600 and 900 and the middle block out of view, the calls
    // draw 300 from 0 and 900 from 900; with all in view, one call draws 1800.
    std::size_t first = 0, count = 0;
    auto flush = [&] {
        if (count)
            gl_.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                      reinterpret_cast<const void*>(first * sizeof(std::uint32_t)),
                                      1);
        worldCalls_ += count ? 1 : 0;
        count = 0;
    };
    for (const CityBlock& b : blocks_) {
        if (!mayBeSeen(viewProjection, b.min, b.max)) {
            flush();
            continue;
        }
        if (!count)
            first = b.first;
        count += b.count;
    }
    flush();
}

void Renderer::deleteMesh(Mesh& m) {
    if (m.vao)
        gl_.DeleteVertexArrays(1, &m.vao);
    if (m.vertices)
        gl_.DeleteBuffers(1, &m.vertices);
    if (m.indices)
        gl_.DeleteBuffers(1, &m.indices);
    // Zeroed handles make a second call harmless and mark the mesh as not made.
    m = {};
}

// Returns an empty string on success, otherwise the reason. On failure the styles in use and the
// city stay as they were. In a build without the mesh code the path is ignored and the result is
// empty.
std::string Renderer::loadModelStyles(const std::string& path) {
#ifdef PURSUIT_VIEW_MESH
    std::string error;
    std::optional<mesh::ModelStyles> styles = mesh::loadModelStyles(path, error);
    if (!styles)
        return error;
    styles_ = std::make_shared<mesh::ModelStyles>(std::move(*styles));
    // Zero differs from the key buildCity works out, so the next frame rebuilds the city even
    // though no building moved.
    cityKey_ = 0; // made again in the new looks
    return {};
#else
    (void)path;
    return {};
#endif
}

// Merges the buildings into one world-space mesh, grouped by ground block, and skips the work
// while the key is unchanged. blocks_ holds index ranges into city_, so the two have to be rebuilt
// together.
void Renderer::buildCity(const FrameScene& scene) {
#ifdef PURSUIT_VIEW_MESH
    // What the city is made of: the buildings' places, sizes and materials.
    std::uint64_t key = 1469598103934665603ull ^ scene.buildings.size();
    auto mix = [&](float v) {
        std::uint32_t bits = 0;
        // Copies the float's bits, since reading them through a pointer of another type is not
        // allowed in C++.
        std::memcpy(&bits, &v, sizeof bits);
        key = (key ^ bits) * 1099511628211ull;
    };
    for (const Instance& b : scene.buildings)
        for (const glm::vec4& row : b.rows)
            for (int k = 0; k < 4; ++k)
                mix(row[k]);
    if (key == cityKey_)
        return;
    cityKey_ = key;
    const auto* styles = static_cast<const mesh::ModelStyles*>(styles_.get());
    // In blocks of the ground, so that what is out of view is not drawn.
    auto blockOf = [](const Instance& b) {
        // floor and not a plain cast, which would round towards zero and join the blocks on both
        // sides of the origin: x = -10 falls in block -1, 10 in block 0 and 70 in block 1.
        return std::pair{static_cast<int>(std::floor(b.position().x / kCityBlock)),
                         static_cast<int>(std::floor(b.position().z / kCityBlock))};
    };
    std::vector<const Instance*> order;
    for (const Instance& b : scene.buildings)
        order.push_back(&b);
    // Brings the buildings of a block together so that each block is one unbroken index range.
    // Being stable, the sort keeps the scene's order within a block.
    std::stable_sort(order.begin(), order.end(), [&](const Instance* a, const Instance* b) {
        return blockOf(*a) < blockOf(*b);
    });
    blocks_.clear();
    Shape city;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const Instance& b = *order[n];
        // A new block opens when the building's cell differs from that of the block's first
        // building, whose place in order is kept as n. The bounds start inside out, so the first
        // vertex sets them.
        if (blocks_.empty() || blockOf(*order[blocks_.back().building]) != blockOf(b))
            blocks_.push_back({city.indices.size(), 0, glm::vec3(1e30f), glm::vec3(-1e30f), n});
        // Splits the instance's matrix into size and direction. A column (20, 0, 0) gives a size
        // of 20 and the axis (1, 0, 0). A column of almost no length gives a zero axis instead of
        // a division by zero.
        glm::mat3 axes;
        glm::vec3 size;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 column{b.rows[0][k], b.rows[1][k], b.rows[2][k]};
            size[k] = glm::length(column);
            axes[k] = size[k] > 1e-6f ? column / size[k] : glm::vec3(0.f);
        }
        const auto index = static_cast<std::size_t>(b.params.w);
        const char* material = kFacadeMaterials[index % std::size(kFacadeMaterials)];
        mesh::FacadeStyle style;
        // Loaded styles decide the whole facade. Without them the look follows from the index (1
        // and 3 housing, 4 plain, others office) and the wall takes the instance's colour.
        if (styles) {
            style = styles->facade(material);
        } else {
            style.look = index == 1 || index == 3 ? mesh::FacadeLook::Housing
                         : index == 4             ? mesh::FacadeLook::Plain
                                                  : mesh::FacadeLook::Office;
            style.wall = b.colour;
        }
        const mesh::Mesh m = mesh::buildingMesh(size, style);
        // Each building's indices count from 0, so they are shifted by the vertices already in the
        // city: if 24 are there, index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(city.vertices.size());
        // The size is already in the mesh from buildingMesh, so position and normal need only the
        // unscaled axes, and the normals keep their length.
        for (const mesh::Vertex& v : m.vertices)
            city.vertices.push_back({b.position() + axes * v.position, axes * v.normal,
                                     glm::vec4(glm::vec3(v.colour), 1.f), 0.f, glm::vec3(0.f)});
        for (std::uint32_t i : m.indices)
            city.indices.push_back(base + i);
        CityBlock& block = blocks_.back();
        block.count = city.indices.size() - block.first;
        for (std::size_t v = base; v < city.vertices.size(); ++v) {
            block.min = glm::min(block.min, city.vertices[v].position);
            block.max = glm::max(block.max, city.vertices[v].position);
        }
    }
    // The old buffers go first. With no buildings city_ stays empty, and the passes skip a mesh
    // whose count is 0.
    deleteMesh(city_);
    if (!city.indices.empty())
        city_ = upload(city);
#else
    (void)scene;
#endif
}

// Draws the hurt rim and the hit marker over the finished frame, in the units of width and height.
// It needs the overlay, which exists only once build has got that far.
void Renderer::feedback(const FrameScene& scene, int width, int height) {
    Overlay& o = *overlay_;
    o.begin(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (scene.feedback.hurt > 0.f) {
        // A red edge, deepest at the rim, fading to nothing inward.
        const glm::vec4 rim{0.85f, 0.f, 0.f, 0.6f * scene.feedback.hurt};
        const glm::vec4 clear{0.85f, 0.f, 0.f, 0.f};
        // 16% of the shorter side: about 115 in a 1280 x 720 window.
        const float band = std::min(w, h) * 0.16f;
        const glm::vec2 outer[4] = {{0.f, 0.f}, {w, 0.f}, {w, h}, {0.f, h}};
        const glm::vec2 inner[4] = {
            {band, band}, {w - band, band}, {w - band, h - band}, {band, h - band}};
        // Each side of the window is a trapezoid between outer and inner corners, split into two
        // triangles. The corner colours do the fading, and j wraps so that the last side closes
        // the ring.
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            o.triangle(outer[i], outer[j], inner[j], rim, rim, clear);
            o.triangle(outer[i], inner[j], inner[i], rim, clear, clear);
        }
    }
    if (scene.feedback.hitMarker > 0.f) {
        // Four short strokes around the crosshair, on the diagonals.
        const glm::vec2 c{w * 0.5f, h * 0.5f};
        const glm::vec4 colour{1.f, 1.f, 1.f, scene.feedback.hitMarker};
        for (const glm::vec2 d :
             {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)}) {
            // Unit direction and its perpendicular, so the strokes run from 9 to 20 units from the
            // centre and are 3 wide whatever the diagonal.
            const glm::vec2 dir = glm::normalize(d), side{-dir.y, dir.x};
            const glm::vec2 a = c + dir * 9.f, b = c + dir * 20.f;
            o.triangle(a - side * 1.5f, b - side * 1.5f, b + side * 1.5f, colour);
            o.triangle(a - side * 1.5f, b + side * 1.5f, a + side * 1.5f, colour);
        }
    }
    o.end();
}

// Reads RGBA bytes from the bound framebuffer and turns them so that the top row comes first. rgba
// is resized to width * height * 4, whatever it held before.
void Renderer::readPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 changes with 4 and 1 with 3,
    // and row 2 is already in place.
    for (int y = 0; y < height / 2; ++y) { // GL's rows go up; an image's go down
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
}

} // namespace view
