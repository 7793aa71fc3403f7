/*
 * Plays the music and sound effects through one manager that is kept across scene loads. The
 * manager is recorded either by its own awake or by the first call to Instance, whichever comes
 * first, and both go through the reference returned by _instance. Volumes come from the preference
 * store by way of UpdateComponents, and each play call checks its source, so an unset one costs a
 * warning and a missing sound.
 */
#include "game/presentation/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

using engine::audio::AudioSource;

// The class's static, kept per run so a restart starts with none recorded.
struct SoundManagerStatics {
    engine::Ref<SoundManager> instance;
};

// Active, or about to be: an object of a scene still being built is not live yet, but a
// component asking during the load must find the manager all the same.
bool activeByItsFlags(const engine::GameObject& object) {
    // One inactive ancestor is enough to make the object inactive, so the walk goes up to the
    // root.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf())
            return false;
    return true;
}

SoundManager* findFirstActive(const engine::World& world) {
    SoundManager* found = nullptr;
    world.forEachObject([&](engine::GameObject& o) {
        if (activeByItsFlags(o))
            found = o.getComponent<SoundManager>();
        // Returning true continues the visit, so it stops at the first active object that carries
        // the component.
        return found == nullptr;
    });
    return found;
}

// Unset sources are scene faults; they skip the sound rather than stop the frame.
AudioSource* source(const engine::Ref<AudioSource>& ref, const char* field) {
    AudioSource* s = ref.get();
    if (!s)
        engine::runLog().warning(std::string("SoundManager: no ") + field + " source");
    return s;
}

// A source may be disabled in the scene, so the callers switch it on before they play.
void enable(AudioSource& s) {
    s.setEnabled(true);
}

} // namespace

// Hands out the stored reference itself, so that Instance and awake can assign through it.
engine::Ref<SoundManager>& SoundManager::_instance() {
    return engine::runSingletons().get<SoundManagerStatics>().instance;
}

// Searches only while nothing is recorded. If no manager is found, the result is empty and the
// next call searches again, so callers must test it.
engine::Ref<SoundManager> SoundManager::Instance() {
    engine::Ref<SoundManager>& recorded = _instance();
    if (!recorded) {
        recorded = findFirstActive(engine::runWorld());
        // The object has to be kept here as well: once recorded, its awake finds itself in the
        // reference and takes neither of its branches.
        if (SoundManager* found = recorded.get())
            engine::runWorld().dontDestroyOnLoad(found->gameObject());
    }
    return recorded;
}

// The first manager to arrive records and keeps itself, one already recorded by Instance carries
// on, and any other destroys its object so that a scene loaded later does not add a second.
void SoundManager::awake() {
    engine::runLog().info("Awake called !" + gameObject().name());
    engine::Ref<SoundManager>& recorded = _instance();
    if (!recorded) {
        recorded = this;
        world().dontDestroyOnLoad(gameObject());
    } else if (recorded.get() != this) {
        world().destroy(gameObject());
    }
    // Volumes are set before the music begins, so its first moments already play at the stored
    // level.
    UpdateComponents();
    MMBgSound();
}

// The stored values overwrite both volume fields, so numbers set on the component in a scene do
// not last past awake. Call this again after changing a stored volume, or the sources keep the old
// one.
void SoundManager::UpdateComponents() {
    const engine::Prefs& prefs = engine::runPrefs();
    musicVolume = prefs.getFloat(keys::MusicVolume, kMusicVolumeDefault);
    soundVolume = prefs.getFloat(keys::SoundVolume, kSoundVolumeDefault);
    if (AudioSource* s = source(MyaudioSource, "MyaudioSource"))
        s->setVolume(musicVolume);
    if (AudioSource* s = source(clickSound, "clickSound"))
        s->setVolume(soundVolume);
    if (AudioSource* s = source(whooshSource, "whooshSource"))
        s->setVolume(soundVolume);
    if (AudioSource* s = source(coinAddSource, "coinAddSource"))
        s->setVolume(soundVolume);
}

// The clip has to be assigned before play, which starts whatever the source then holds. Asking for
// the music already playing starts it over.
void SoundManager::playMusic(const std::string& music) {
    AudioSource* s = source(MyaudioSource, "MyaudioSource");
    if (!s)
        return;
    enable(*s);
    s->clip = music;
    s->play();
}

void SoundManager::MMBgSound() {
    playMusic(MM);
}

void SoundManager::GPBgSound() {
    playMusic(GP);
}

void SoundManager::PlayClickSound() {
    AudioSource* s = source(clickSound, "clickSound");
    if (!s)
        return;
    enable(*s);
    s->play();
}

void SoundManager::WhooshSound() {
    AudioSource* s = source(whooshSource, "whooshSource");
    if (!s)
        return;
    enable(*s);
    s->playOneShot(whooshSound);
}

// Shares the click's source but passes its own sound to playOneShot, so the clip that
// PlayClickSound relies on stays in place.
void SoundManager::UnlockSound() {
    AudioSource* s = source(clickSound, "clickSound");
    if (!s)
        return;
    enable(*s);
    s->playOneShot(unlockSound);
}

void SoundManager::playCoinsIncrementSoundLevelComplete() {
    if (AudioSource* s = source(coinAddSource, "coinAddSource"))
        s->playOneShot(coinAddSound);
}

namespace {
// Returns a copy, so the registered property cannot be used to replace the recorded manager.
// Unlike Instance, reading it never starts a search.
engine::Ref<SoundManager> recordedInstance() {
    return SoundManager::_instance();
}
} // namespace

void SoundManager::describe(engine::meta::TypeBuilder<SoundManager>& t) {
    t.staticProperty("_instance", &recordedInstance)
        .help("the surviving sound manager, or empty until one is found")
        .staticProperty("Instance", &SoundManager::Instance)
        .help("the surviving sound manager, found (and kept across scene loads) on first use; "
              "empty when none")
        .field("MM", &SoundManager::MM)
        .help("the main menu's music")
        .field("GP", &SoundManager::GP)
        .help("the gameplay music")
        .field("clickSound", &SoundManager::clickSound)
        .help("the source of the click (its own clip) and the unlock sound")
        .field("MyaudioSource", &SoundManager::MyaudioSource)
        .help("the music source")
        .field("whooshSource", &SoundManager::whooshSource)
        .help("the source of the whoosh")
        .field("coinAddSource", &SoundManager::coinAddSource)
        .help("the source of the coin count-up")
        .field("whooshSound", &SoundManager::whooshSound)
        .help("the whoosh of a panel arriving")
        .field("coinAddSound", &SoundManager::coinAddSound)
        .help("the coin count-up tick")
        .field("unlockSound", &SoundManager::unlockSound)
        .help("the unlock sound")
        .field("musicVolume", &SoundManager::musicVolume)
        .help("the music volume last read from the store, 0 to 1")
        .field("soundVolume", &SoundManager::soundVolume)
        .help("the effects volume last read from the store, 0 to 1")
        .op("UpdateComponents", &SoundManager::UpdateComponents)
        .help("reads the stored volumes and sets the music and effect sources to them")
        .op("MMBgSound", &SoundManager::MMBgSound)
        .help("starts the main menu's music from the beginning")
        .op("GPBgSound", &SoundManager::GPBgSound)
        .help("starts the gameplay music from the beginning")
        .op("PlayClickSound", &SoundManager::PlayClickSound)
        .help("plays the click")
        .op("WhooshSound", &SoundManager::WhooshSound)
        .help("plays the whoosh over any earlier one")
        .op("UnlockSound", &SoundManager::UnlockSound)
        .help("plays the unlock sound")
        .op("playCoinsIncrementSoundLevelComplete",
            &SoundManager::playCoinsIncrementSoundLevelComplete)
        .help("plays one coin count-up tick");
}

} // namespace game
