#pragma once
// The engine's types by name only, for a header that holds them by reference, pointer or handle
// or declares a type's describe(): including this costs nothing, the type's own header is for
// the file that uses it.

namespace engine {

class Collider;
class Component;
class Engine;
class EngineSystem;
class Event;
class GameObject;
class Log;
class ObjectTable;
class PhysicsGround;
struct Prefab;
class Prefs;
class Random;
class Records;
template <class T> class Ref;
class Rigidbody;
class Routine;
class RoutineHandle;
class Scene;
class SceneLoader;
class Scheduler;
class Singletons;
struct TemplateData;
struct Time;
class Transform;
class WallClock;
class World;

namespace anim {
class Animator;
}
namespace audio {
class AudioListener;
class AudioSource;
class AudioSystem;
} // namespace audio
namespace meta {
struct FieldInfo;
struct OpInfo;
class Registry;
template <class T> class TypeBuilder;
class TypeInfo;
struct Value;
} // namespace meta
namespace physics {
class PhysicsWorld;
}
namespace render {
class Camera;
class Renderer;
} // namespace render
namespace tween {
class TweenManager;
}
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
enum class Orientation;
} // namespace ui

} // namespace engine
