#pragma once
// The 3D view over OpenGL ES 3.0: a FrameScene drawn through its camera in passes (the sun's
// shadow map around the camera, the sky turned by the game's skybox rotation, the world's
// meshes instanced, the translucent zone marks and beacons, particles and tracers, the gun in
// hand), then the player's feedback (hit marker, a red edge when hurt) and whatever the
// front end puts in the overlay. Writes nothing back to the world.

#include "view/DrawPlan.h"
#include "view/FrameScene.h"
#include "view/Overlay.h"
#include "view/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace view {

class Renderer {
  public:
    // `loader` finds the entry points of the current GL ES 3 context.
    explicit Renderer(gl::ProcLoader loader);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The driver's own words: version and renderer.
    std::string describe() const;

    // The world, filling the window of `width` x `height` pixels.
    void render(const FrameScene& scene, int width, int height);
    // The hit marker and the hurt edge, over the world and under the interface.
    void feedback(const FrameScene& scene, int width, int height);
    Overlay& overlay() { return *overlay_; }

    // The looks of the buildings' models (content/models.json); an error text, or empty.
    std::string loadModelStyles(const std::string& path);

    // The window's pixels, RGBA, top row first (tests and screenshots only).
    void readPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

    // Draw calls of the last frame: the world's (the overlay counts its own).
    int worldDrawCalls() const { return worldCalls_; }

  private:
    struct Mesh {
        std::uint32_t vao = 0, vertices = 0, indices = 0;
        std::int32_t count = 0;
    };
    struct WorldUniforms {
        int viewProjection, sunViewProjection, kind, shadowPass, unlit, sunDirection, camera,
            fogColour, fog, ground, time, shadow, shadowTexel;
    };
    bool build();
    Mesh upload(const struct Shape& shape);
    void bindInstances(const Mesh& mesh, std::size_t firstInstance);
    void makeModels(const FrameScene& scene);
    void uploadInstances(const FrameScene& scene);
    void shadowPass(const FrameScene& scene);
    void skyPass(const FrameScene& scene);
    void worldPass(const FrameScene& scene, Pass pass);
    void cullBackFaces(bool on);
    // The buildings as one model, made again when they are not those it was made of.
    void buildCity(const FrameScene& scene);
    void deleteMesh(Mesh& mesh);
    void draw(const Mesh& mesh, std::uint32_t instances);
    void drawCity(const glm::mat4& viewProjection);
    static bool mayBeSeen(const glm::mat4& viewProjection, glm::vec3 min, glm::vec3 max);
    // A block of the city's model: its indices and its bounds.
    struct CityBlock {
        std::size_t first = 0, count = 0;
        glm::vec3 min{0.f}, max{0.f};
        std::size_t building = 0; // the first of its buildings, in the order they were laid
    };
    std::vector<CityBlock> blocks_;
    const Mesh& meshOf(MeshKind kind) const {
        return kind == MeshKind::Count ? city_ : meshes_[static_cast<std::size_t>(kind)];
    }
    std::size_t startOf(MeshKind kind) const {
        return kind == MeshKind::Count ? cityStart_ : kindStart_[static_cast<std::size_t>(kind)];
    }
    void particlePass(const FrameScene& scene);
    void weaponPass(const FrameScene& scene);
    void setWorldUniforms(const FrameScene& scene, const glm::mat4& viewProjection);

    gl::Api gl_;
    std::string error_;
    std::unique_ptr<Overlay> overlay_;
    std::uint32_t world_ = 0, sky_ = 0, particles_ = 0, depth_ = 0;
    int depthViewProjection_ = -1, depthSun_ = -1, depthKind_ = -1;
    WorldUniforms u_{};
    int skyInverse_ = -1, skySun_ = -1, skyFog_ = -1, skyRotation_ = -1;
    int particleViewProjection_ = -1, particleRound_ = -1;
    std::array<Mesh, kMeshKinds> meshes_{};
    std::array<Mesh, kWeaponKinds> guns_{};
    std::uint32_t instanceBuffer_ = 0, particleVao_ = 0, particleBuffer_ = 0, emptyVao_ = 0;
    bool loaded_ = false;
    std::size_t instanceCapacity_ = 0;
    std::uint32_t shadowTexture_ = 0, shadowFramebuffer_ = 0;
    static constexpr int kShadowSize = 1536;
    glm::mat4 viewProjection_{1.f}, sunViewProjection_{1.f};
    // Where each group of instances starts in the instance buffer.
    std::array<std::size_t, kMeshKinds> kindStart_{};
    std::size_t marksStart_ = 0, beaconsStart_ = 0, weaponStart_ = 0, landStart_ = 0;
    std::size_t cityStart_ = 0;
    Mesh city_{};
    std::uint64_t cityKey_ = 0;
    std::shared_ptr<const void> styles_; // the models' looks, when loaded (mesh::ModelStyles)
    std::vector<Instance> staging_;
    std::vector<DrawCall> plan_;
    int width_ = 1, height_ = 1;
    int worldCalls_ = 0;
};

// The camera's matrices as the renderer uses them (tests check a pose against them).
glm::mat4 viewMatrix(const CameraView& camera);
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

} // namespace view
