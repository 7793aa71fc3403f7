#pragma once
// What the autoplay bot sees of a level, refreshed each frame: the buttons a finger could
// press now (shown, interactable, nothing over them) with their labels, the result panels,
// the HUD's figures, which controls are on screen, the things in view of the camera (an
// enemy, a helicopter, a civilian, a coin, a parking bay) with where they show on screen and
// whether scenery hides them, the minimap's markers and the roads.
//
// It reads the scene only as the screen shows it to a player: an enemy behind a building is
// not "in view", a civilian on the far side of the city is not seen at all, a target off
// screen is known only when the minimap marks it.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace app {
class GameApp;
}

namespace app::autoplay {

enum class ThingKind { Enemy, Helicopter, Civilian, Coin, Bay, Marker, CarZone };

struct Thing {
    ThingKind kind = ThingKind::Enemy;
    engine::Ref<engine::GameObject> object; // what takes the shot or the visit
    engine::Vec3 point{0.f};                // its middle: where to aim or to go
    float distance = 0.f;                   // from the camera
    bool inView = false;                    // in the gun's field of view
    bool clear = false;                     // no scenery between the gun and it
    float yawError = 0.f;                   // degrees right of the crosshair (camera's forward)
    float pitchError = 0.f;                 // degrees above it
    float hitPoints = 0.f;                  // what its health bar shows (0 when it has none)
};

// A point of a route; `careful` ones (onto and up a ramp) are met exactly and slowly.
struct Waypoint {
    engine::Vec3 at{0.f};
    bool careful = false;
};

struct ButtonSeen {
    std::string path;
    std::string label;
};

class Eyes {
  public:
    explicit Eyes(GameApp& app) : app_(app) {}

    // Looks at the screen as it is after the last frame.
    void look();

    // ---- the interface ----
    const std::vector<ButtonSeen>& buttons() const { return buttons_; }
    std::optional<ButtonSeen> button(const std::string& label) const;
    bool shows(const std::string& path) const; // an object of the interface is active
    std::string text(const std::string& path) const;
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool driving() const { return driving_; }
    bool onFoot() const { return onFoot_; }
    int scene() const { return scene_; }

    // ---- the HUD ----
    float health() const { return health_; }
    int magazine() const { return magazine_; }
    int spare() const { return spare_; }
    int kills() const { return kills_; }
    int coins() const { return coins_; } // picked up in this level (free play's counter)
    double gameTime() const { return gameTime_; }

    // ---- the view ----
    engine::Vec3 cameraPosition() const { return cameraPosition_; }
    // How far the view looks up (positive) or down: the sine of its pitch.
    float cameraForwardY() const { return cameraForward_.y; }
    // Where the player is (the character, or the vehicle the map follows) and which way it
    // faces on the ground.
    engine::Vec3 me() const { return me_; }
    engine::Vec3 heading() const { return heading_; }
    float speed() const { return speed_; }
    const std::vector<Thing>& things() const { return things_; }
    // The object under the crosshair, as the shot's ray meets it.
    engine::GameObject* underCrosshair() const { return underCrosshair_.get(); }
    // The roads' route from the player to `to`, as a driver plans it on the map; to a goal
    // up on a deck, by the ramp that climbs nearest to it.
    std::vector<Waypoint> route(engine::Vec3 to) const;
    // The roads' junctions, as the map shows them.
    std::vector<engine::Vec3> junctions() const;
    // A walk on foot round the scenery near the player (a grid search over what is seen
    // around), to the nearest spot with a clear line to `target`; empty when none is near.
    std::vector<engine::Vec3> vantage(const Thing& target) const;
    // Scenery stands between the player and `point` at chest height.
    bool blocked(engine::Vec3 point) const;

  private:
    void lookAtInterface();
    void lookAtHud();
    void lookAtWorld();
    void add(ThingKind kind, engine::GameObject& object, engine::GameObject* body, float hp,
             bool needsSight);

    GameApp& app_;
    std::vector<ButtonSeen> buttons_;
    bool won_ = false, lost_ = false, driving_ = false, onFoot_ = false;
    int scene_ = -1;
    float health_ = 0.f;
    int magazine_ = 0, spare_ = 0, kills_ = 0, coins_ = 0;
    double gameTime_ = 0;
    engine::Vec3 cameraPosition_{0.f};
    engine::Vec3 cameraForward_{0.f, 0.f, 1.f};
    engine::Quat cameraRotation_{1.f, 0.f, 0.f, 0.f};
    float fieldOfView_ = 60.f;
    engine::Vec3 me_{0.f}, heading_{0.f, 0.f, 1.f};
    float speed_ = 0.f;
    std::vector<Thing> things_;
    engine::Ref<engine::GameObject> underCrosshair_;
};

// True when `part` is `whole` or lies below it.
bool isPartOf(const engine::GameObject* part, const engine::GameObject* whole);

} // namespace app::autoplay
