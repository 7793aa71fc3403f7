/*
 * Plays the game's sounds through a fixed pool of OpenAL sources. Each update turns the starts
 * queued in the AudioSystem and the cues of the world into voices, places the listener, then
 * refreshes or releases every voice. A voice holds one source from its start until release hands
 * it back, and voices_ stays in order of starting, which takeSource relies on. Clips are
 * synthesised ahead in slices by renderPending, or on the spot when one is first asked for.
 */
#include "view/audio/AudioOutput.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/presentation/SoundManager.h"
#include "kits/vehicles/VehicleController.h"
#include "view/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iomanip>

namespace view::audio {

namespace {

using engine::audio::AudioSource;
using engine::audio::synth::SoundInfo;

constexpr std::uint64_t kListenerSearchFrames = 10; // between searches while none is found
// Below it the game stands still (paused, a result shown): the world's own sounds hold.
constexpr float kStillTimeScale = 0.01f;
constexpr float kMusicVolumeDefault = game::SoundManager::kMusicVolumeDefault;
constexpr float kSoundVolumeDefault = game::SoundManager::kSoundVolumeDefault;

// The engine's axes are left-handed (z ahead); OpenAL's are right-handed (z behind).
void toAl(const engine::Vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The sound manager's own sources sit on its object and its children.
bool governedBySoundManager(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<game::SoundManager>())
            return true;
    return false;
}

// Takes the nearest controller, from the object itself upwards. With none the reference is empty
// and the pitch stays the source's own.
engine::Ref<kits::vehicles::VehicleController> vehicleOf(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (auto* v = o->getComponent<kits::vehicles::VehicleController>())
            return engine::Ref<kits::vehicles::VehicleController>(v);
    return {};
}

} // namespace

AudioOutput::AudioOutput(const std::filesystem::path& soundsDir, Synthesis synthesis)
    : device_(std::make_unique<AudioDevice>(kMaxVoices)) {
    if (!device_->ok())
        error_ = device_->error();
    // The bank is loaded even without a device, so faults in the sound files are still reported.
    bank_ = engine::audio::synth::SoundBank::load(soundsDir, soundErrors_);
    if (!device_->ok()) // without a device there is nothing to render for
        nextToRender_ = bank_.sounds().size();
    // The budget of 1e9 ms is more than eleven days, so in practice the first call renders
    // everything.
    if (synthesis == Synthesis::AtOnce)
        while (renderPending(1e9)) {
        }
    if (const char* path = std::getenv("PURSUIT_AUDIO_TRACE"); path && *path)
        trace_.open(path);
}

// Returns true while clips are left to render. The time is checked after a clip, so a call with
// work left renders at least one and may overrun: with a budget of 5 ms and clips of 3 ms, it
// renders two and stops at 6.
bool AudioOutput::renderPending(double budgetMs) {
    const auto started = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    };
    const std::vector<SoundInfo>& sounds = bank_.sounds();
    // Past those already asked for.
    const auto skipRendered = [&] {
        while (nextToRender_ < sounds.size() && rendered_.count(sounds[nextToRender_].name))
            ++nextToRender_;
        return nextToRender_ < sounds.size();
    };
    while (skipRendered()) {
        renderClip(sounds[nextToRender_++]);
        if (spent() >= budgetMs)
            break;
    }
    // Skips once more, so clips already rendered on demand are not reported as pending.
    return skipRendered();
}

void AudioOutput::renderClip(const SoundInfo& sound) {
    // Noted before the attempt, so a clip whose upload fails is not synthesised again at every
    // start.
    rendered_.insert(sound.name);
    const auto started = std::chrono::steady_clock::now();
    device_->addClip(sound.name, engine::audio::synth::render(sound.sound));
    synthesisMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

AudioOutput::~AudioOutput() {
    // Runs while device_ still exists, as releasing voices needs its sources and context.
    stopAll();
}

bool AudioOutput::ok() const {
    return device_->ok();
}

std::size_t AudioOutput::clipCount() const {
    return device_->clipCount();
}

double AudioOutput::deviceSeconds() const {
    return device_->clockSeconds();
}

void AudioOutput::update(engine::Engine& run) {
    if (!device_->ok())
        return;
    auto* audio = run.system<engine::audio::AudioSystem>();
    // A new run (a restart) has a new object table: handles of the old one mean nothing, and
    // may even name objects of the new one. Its AudioSystem is not fed yet: that tells it
    // even when the new run took the old one's memory.
    if (&run != run_ || audio != audioSystem_ || (audio && !audio->feeding())) {
        // The handles are cleared before stopAll, because release traces each voice and would look
        // its source up through them.
        for (auto& v : voices_) {
            v->from.reset();
            v->follows.reset();
            v->vehicle.reset();
        }
        stopAll();
        run_ = &run;
        audioSystem_ = audio;
        listener_.reset();
        cues_.reset();
        if (audio)
            catchUp(run, *audio);
    }
    if (!audio)
        return;
    // The order matters: worldStill_ is set before the cues start, as startCue reads it through
    // followCue. New voices begin with the volumes read last frame, and followVoices gives them
    // this frame's within the same update.
    startVoices(run);
    worldStill_ = run.time().timeScale < kStillTimeScale;
    for (const Cue& cue : cues_.update(run))
        startCue(run, cue);
    placeListener(run);
    followVoices(run);
}

// Starts are fed only from the moment an output listens: what already sounds (the menu
// music started as the first scene woke) is picked up from the sources themselves, once.
void AudioOutput::catchUp(engine::Engine& run, engine::audio::AudioSystem& audio) {
    // Sources already sounding are fed as plain starts at full scale, not as one-shots, so they
    // loop and stop with their source. The startVoices call later in the same update picks them
    // up.
    audio.setFeeding(true);
    for (AudioSource* s : run.world().findAll<AudioSource>())
        if (s->isActiveAndEnabled() && s->clipSounding())
            audio.feed({engine::Ref<AudioSource>(s), s->clip, 1.f, false});
}

void AudioOutput::startVoices(engine::Engine& run) {
    auto* audio = run.system<engine::audio::AudioSystem>();
    for (engine::audio::SoundStart& start : audio->takeStarts()) {
        // The source may have been destroyed since it asked for the sound, in which case the start
        // is dropped.
        AudioSource* from = start.source.get();
        if (!from)
            continue;
        if (!knows(run, start.clip))
            continue;
        // A Play starts the source's clip over; one-shots layer on top.
        for (std::size_t i = voices_.size(); i-- > 0;)
            if (!start.oneShot && !voices_[i]->oneShot && voices_[i]->from == start.source)
                release(i, "restart");
        // Comes after the restart above, which may just have freed a source. If none can be had
        // the start is dropped, not kept for later.
        const ALuint source = takeSource();
        if (!source)
            continue;
        auto voice = std::make_unique<Voice>();
        voice->from = start.source;
        voice->info = bank_.find(start.clip);
        const SoundInfo* info = voice->info;
        voice->clip = start.clip;
        voice->source = source;
        voice->oneShot = start.oneShot;
        // followVoices compares this with the source's current count, so a stop is noticed even if
        // the source has started again since.
        voice->stopCount = from->stopCount();
        voice->scale = start.volumeScale;
        voice->governed = governedBySoundManager(from->gameObject());
        if (info->followsSpeed)
            voice->vehicle = vehicleOf(from->gameObject());
        alSourcei(source, AL_BUFFER, static_cast<ALint>(device_->buffer(start.clip)));
        // A sound without a place is relative to the listener and sits at its origin, so distance
        // doesn't weaken it. The position is written below because a pooled source still has that
        // of its last voice.
        alSourcei(source, AL_SOURCE_RELATIVE, info->spatial ? AL_FALSE : AL_TRUE);
        const ALfloat here[3] = {0.f, 0.f, 0.f};
        alSourcefv(source, AL_POSITION, here);
        voices_.push_back(std::move(voice));
        // Sets gain, pitch and place before playing, so the first samples are already right.
        followVoice(*voices_.back());
        if (!voices_.back()->held)
            alSourcePlay(source);
        started(*voices_.back());
    }
}

// True when the clip has a buffer to play. A clip not rendered yet is synthesised here, inside the
// frame, which renderPending is there to make rare. A clip without sound is logged once, however
// often it is asked for.
bool AudioOutput::knows(engine::Engine& run, const std::string& clip) {
    const SoundInfo* sound = bank_.find(clip);
    if (sound && device_->ok() && !rendered_.count(sound->name)) // not yet: its turn now
        renderClip(*sound);
    if (sound && device_->buffer(clip))
        return true;
    if (unknownClips_.insert(clip).second)
        run.log().warning("sound: no sound for the clip \"" + clip + "\"");
    return false;
}

// May release a voice, so indices into voices_ taken before the call no longer hold. Returns 0
// when every voice is a loop or another sound that is not a one-shot.
ALuint AudioOutput::takeSource() {
    if (const ALuint source = device_->takeSource())
        return source;
    // All voices busy: the oldest one-shot gives way; loops never do.
    const auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->oneShot; });
    if (oldest == voices_.end())
        return 0;
    // Voices are appended at the end and erased in place, so the first one-shot found is the
    // oldest. Its source goes back to the pool, where the next line takes it.
    release(static_cast<std::size_t>(oldest - voices_.begin()), "stolen");
    return device_->takeSource();
}

void AudioOutput::startCue(engine::Engine& run, const Cue& cue) {
    // A stop ends every voice of that clip on that object and needs no source, so it is dealt with
    // before one is taken.
    if (cue.stop) {
        for (std::size_t i = voices_.size(); i-- > 0;)
            if (voices_[i]->cue && voices_[i]->clip == cue.clip &&
                voices_[i]->follows == cue.follows)
                release(i, "stop");
        return;
    }
    if (!knows(run, cue.clip))
        return;
    const ALuint source = takeSource();
    if (!source)
        return;
    auto voice = std::make_unique<Voice>();
    voice->cue = true;
    voice->info = bank_.find(cue.clip);
    voice->clip = cue.clip;
    voice->source = source;
    // The clip itself decides whether a cue loops. A looping cue is not a one-shot, so takeSource
    // cannot take its source away.
    voice->oneShot = !voice->info->sound.loop;
    voice->follows = cue.follows;
    // Kept apart from the reference, which becomes empty when the object dies: followVoices must
    // tell a cue whose object is gone from one that never had any.
    voice->following = static_cast<bool>(cue.follows);
    toAl(cue.at, voice->at);
    const bool spatial = cue.spatial && voice->info->spatial;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(device_->buffer(cue.clip)));
    alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSourcei(source, AL_LOOPING, voice->oneShot ? AL_FALSE : AL_TRUE);
    const ALfloat here[3] = {0.f, 0.f, 0.f};
    alSourcefv(source, AL_POSITION, spatial ? voice->at : here);
    voices_.push_back(std::move(voice));
    followVoice(*voices_.back());
    if (!voices_.back()->held)
        alSourcePlay(source);
    started(*voices_.back());
}

// A listener once found is kept while it is active. With none, OpenAL keeps the last place and
// orientation it was given.
void AudioOutput::placeListener(engine::Engine& run) {
    const engine::audio::AudioListener* l = listener_.get();
    if (!l || !l->isActiveAndEnabled()) {
        listener_.reset();
        const std::uint64_t frame = run.time().frameCount;
        if (frame < listenerSearch_ + kListenerSearchFrames && listenerSearch_ != 0)
            return;
        listenerSearch_ = frame;
        listener_ = engine::Ref<engine::audio::AudioListener>(
            run.world().findFirst<engine::audio::AudioListener>());
        l = listener_.get();
        if (!l)
            return;
    }
    const engine::Transform& t = l->gameObject().transform();
    float at[3];
    toAl(t.position(), at);
    alListenerfv(AL_POSITION, at);
    // OpenAL expects six numbers here, the forward vector and then the up vector.
    float orientation[6];
    toAl(t.forward(), orientation);
    toAl(t.up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

// A source at volume 0.8 with a scale of 0.5 and a sound setting of 0.5 comes out at 0.2; a
// governed one skips the setting and gives 0.4.
float AudioOutput::gainOf(const Voice& v, const AudioSource& from) const {
    if (from.mute)
        return 0.f;
    float gain = from.volume() * v.scale;
    // The manager's sources carry the stored setting already; the others take it here.
    if (!v.governed)
        gain *= v.info->music ? musicVolume_ : soundVolume_;
    return gain;
}

void AudioOutput::followCue(Voice& v) {
    // A cue has no AudioSource and so no volume of its own; the player's setting is the whole
    // gain.
    alSourcef(v.source, AL_GAIN, v.info->music ? musicVolume_ : soundVolume_);
    // A cue with no object keeps the place it was started at.
    if (const engine::GameObject* o = v.follows.get()) {
        toAl(o->transform().position(), v.at);
        if (v.info->spatial)
            alSourcefv(v.source, AL_POSITION, v.at);
    }
    // Unlike followVoice, this also holds while the world stands still, so music and menu sounds
    // from the game's sources can go on during a pause by time scale.
    hold(v, silenced_ || worldStill_ || engine::audio::AudioListener::paused());
}

void AudioOutput::hold(Voice& v, bool held) {
    // Acting on changes alone keeps the trace to one line for each hold or resume.
    if (held == v.held)
        return;
    v.held = held;
    ALint state = AL_INITIAL;
    // The real state is asked for because playing a source that has already ended would start it
    // from the beginning.
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (held && state == AL_PLAYING)
        alSourcePause(v.source);
    else if (!held && state == AL_PAUSED)
        alSourcePlay(v.source);
    trace(held ? "hold" : "resume", v);
}

void AudioOutput::followVoice(Voice& v) {
    if (v.cue) {
        followCue(v);
        return;
    }
    // Nothing to follow; followVoices releases such a voice.
    const AudioSource* from = v.from.get();
    if (!from)
        return;
    alSourcef(v.source, AL_GAIN, std::max(gainOf(v, *from), 0.f));
    float pitch = from->pitch();
    if (const auto* vehicle = v.vehicle.get()) {
        // The lower limit keeps a vehicle with no top speed from dividing by zero.
        const float top = std::max(vehicle->maxSpeed, 0.1f);
        const float f = std::clamp(std::abs(vehicle->speed()) / top, 0.f, 1.f);
        // Goes evenly from slowPitch at rest to fastPitch at top speed, reversing included. With
        // 0.8 and 1.6, half the top speed multiplies the pitch by 1.2.
        pitch *= v.info->slowPitch + (v.info->fastPitch - v.info->slowPitch) * f;
    }
    alSourcef(v.source, AL_PITCH, std::clamp(pitch, 0.1f, 4.f));
    // Read again each frame, so a change of the source's loop setting takes effect while it plays.
    if (!v.oneShot)
        alSourcei(v.source, AL_LOOPING, from->loop() ? AL_TRUE : AL_FALSE);
    if (v.info->spatial) {
        float at[3];
        toAl(from->gameObject().transform().position(), at);
        alSourcefv(v.source, AL_POSITION, at);
    }
    hold(v, silenced_ || from->isPaused() || engine::audio::AudioListener::paused());
}

void AudioOutput::followVoices(engine::Engine& run) {
    const engine::Prefs& prefs = run.prefs();
    // The settings are read every frame, so a moved slider is heard at once; a stored value
    // outside 0 to 1 is clamped.
    musicVolume_ = std::clamp(prefs.getFloat("MusicVolume", kMusicVolumeDefault), 0.f, 1.f);
    soundVolume_ = std::clamp(prefs.getFloat("SoundVolume", kSoundVolumeDefault), 0.f, 1.f);
    // Backwards, because release erases the entry and moves later ones down.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& v = *voices_[i];
        const AudioSource* from = v.from.get();
        const engine::GameObject* on = v.follows.get();
        // A cue ends with the object it follows, and one without an object just plays out. Any
        // other voice ends when its source is destroyed, disabled or stopped since the start.
        const bool gone =
            v.cue ? v.following && (!on || !on->activeInHierarchy())
                  : !from || !from->isActiveAndEnabled() || from->stopCount() != v.stopCount;
        if (gone) {
            release(i, "stop");
            continue;
        }
        ALint state = AL_PLAYING;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Only a source that has played to its end is stopped; a held one is paused and stays.
        if (state == AL_STOPPED) {
            release(i, "end");
            continue;
        }
        followVoice(v);
    }
}

// Gain, pitch, place and flags are read back from OpenAL, so they show what is really set there.
// Positions are therefore in its axes, with z negated, and a cue has an empty source path.
std::vector<VoiceView> AudioOutput::voices() const {
    std::vector<VoiceView> out;
    for (const auto& v : voices_) {
        VoiceView view;
        view.clip = v->clip;
        if (const AudioSource* from = v->from.get())
            view.source = from->gameObject().path();
        alGetSourcef(v->source, AL_GAIN, &view.gain);
        alGetSourcef(v->source, AL_PITCH, &view.pitch);
        alGetSourcefv(v->source, AL_POSITION, view.position);
        ALint looping = AL_FALSE;
        alGetSourcei(v->source, AL_LOOPING, &looping);
        view.looping = looping == AL_TRUE;
        ALint relative = AL_TRUE;
        alGetSourcei(v->source, AL_SOURCE_RELATIVE, &relative);
        view.spatial = relative == AL_FALSE;
        view.held = v->held;
        view.oneShot = v->oneShot;
        out.push_back(std::move(view));
    }
    return out;
}

void AudioOutput::setSilenced(bool silenced) {
    // Lifting the silence resumes nothing here: the next update decides in hold, as a voice may
    // have another reason to stay paused.
    silenced_ = silenced;
    if (!run_)
        return;
    // Applied at once (a hidden page runs no more frames to apply it).
    for (auto& v : voices_) {
        if (silenced && !v->held) {
            alSourcePause(v->source);
            v->held = true;
            trace("hold", *v);
        }
    }
}

void AudioOutput::stopAll() {
    for (std::size_t i = voices_.size(); i-- > 0;)
        release(i, "stop");
}

// The one way a voice ends: the trace reads the voice first, then its source goes back, and the
// erase destroys it. A reference to the voice must not be used afterwards.
void AudioOutput::release(std::size_t index, const char* why) {
    trace(why, *voices_[index]);
    device_->giveBack(voices_[index]->source);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioOutput::started(const Voice& voice) {
    // Counts starts by clip, cues included.
    ++starts_[voice.clip];
    trace("start", voice);
}

void AudioOutput::trace(const std::string& what, const Voice& voice) {
    if (!trace_.is_open())
        return;
    const AudioSource* from = voice.from.get();
    // One line holds the device time, the event, the clip and the source's path, with a dash for a
    // cue or a source that is gone.
    trace_ << std::fixed << std::setprecision(4) << deviceSeconds() << " " << what << " "
           << voice.clip << " " << (from ? from->gameObject().path() : std::string("-")) << "\n";
    // Flushed line by line, so the trace is complete up to the last event even if the program ends
    // abruptly.
    trace_.flush();
}

} // namespace view::audio
