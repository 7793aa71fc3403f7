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

void enable(AudioSource& s) {
    s.setEnabled(true);
}

} // namespace

engine::Ref<SoundManager>& SoundManager::_instance() {
    return engine::runSingletons().get<SoundManagerStatics>().instance;
}

engine::Ref<SoundManager> SoundManager::Instance() {
    engine::Ref<SoundManager>& recorded = _instance();
    if (!recorded) {
        recorded = findFirstActive(engine::runWorld());
        if (SoundManager* found = recorded.get())
            engine::runWorld().dontDestroyOnLoad(found->gameObject());
    }
    return recorded;
}

void SoundManager::awake() {
    engine::runLog().info("Awake called !" + gameObject().name());
    engine::Ref<SoundManager>& recorded = _instance();
    if (!recorded) {
        recorded = this;
        world().dontDestroyOnLoad(gameObject());
    } else if (recorded.get() != this) {
        world().destroy(gameObject());
    }
    UpdateComponents();
    MMBgSound();
}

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
engine::Ref<SoundManager> recordedInstance() {
    return SoundManager::_instance();
}
} // namespace

void SoundManager::describe(engine::meta::TypeBuilder<SoundManager>& t) {
    t.staticProperty("_instance", &recordedInstance)
        .staticProperty("Instance", &SoundManager::Instance)
        .field("MM", &SoundManager::MM)
        .field("GP", &SoundManager::GP)
        .field("clickSound", &SoundManager::clickSound)
        .field("MyaudioSource", &SoundManager::MyaudioSource)
        .field("whooshSource", &SoundManager::whooshSource)
        .field("coinAddSource", &SoundManager::coinAddSource)
        .field("whooshSound", &SoundManager::whooshSound)
        .field("coinAddSound", &SoundManager::coinAddSound)
        .field("unlockSound", &SoundManager::unlockSound)
        .field("musicVolume", &SoundManager::musicVolume)
        .field("soundVolume", &SoundManager::soundVolume)
        .op("UpdateComponents", &SoundManager::UpdateComponents)
        .op("MMBgSound", &SoundManager::MMBgSound)
        .op("GPBgSound", &SoundManager::GPBgSound)
        .op("PlayClickSound", &SoundManager::PlayClickSound)
        .op("WhooshSound", &SoundManager::WhooshSound)
        .op("UnlockSound", &SoundManager::UnlockSound)
        .op("playCoinsIncrementSoundLevelComplete",
            &SoundManager::playCoinsIncrementSoundLevelComplete);
}

} // namespace game
