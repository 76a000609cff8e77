/*
 * Connects a world's audio sources to the sound device. In the Render phase the main thread
 * advances each live source and then runs Sync, which matches sources to voices by id and updates
 * the voices' parameters. RenderSamples mixes those voices into a stereo buffer, on SDL's audio
 * thread when a device is open. The mutex covers the voice list that both threads use; the source
 * list and the cut ids stay on the main thread. Without a device the same bookkeeping runs, and
 * voices are dropped as soon as their source lets go.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace hideout {

namespace {
void AudioCallback(void* userdata, Uint8* stream, int len) {
    // len counts bytes and a stereo frame is two floats, so 8192 bytes make 1024 frames.
    static_cast<AudioSystem*>(userdata)->RenderSamples(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}
}  // namespace

AudioSystem::AudioSystem(bool nullDevice) {
    if (nullDevice) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(Str("Audio: cannot start SDL audio (", SDL_GetError(), "); running without sound"));
            return;
        }
        // Remembers that the subsystem was started here, so that only then is it shut down here.
        sdlAudioInit_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;  // ~21 ms at 48 kHz
    want.callback = AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(Str("Audio: no audio device opens (", SDL_GetError(), "); running without sound"));
        if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
        return;
    }
    Log::Info(Str("Audio: device open (", SDL_GetCurrentAudioDriver(), ", 48000 Hz stereo)"));
    // SDL opens a device paused; the callback starts running from here on.
    SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    // Closing the device joins the audio thread, so no callback runs past this point.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Sources can outlive the system. With the pointer cleared, their Stop and OnDestroy no longer
    // call into it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem& AudioSystem::Get(World& world) {
    if (AudioSystem* s = world.GetSystem<AudioSystem>()) return *s;
    return world.AddSystem<AudioSystem>(true);
}

void AudioSystem::Register(AudioSource* source) {
    // A source listed twice would advance twice per frame.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it != sources_.end()) sources_.erase(it);
}

size_t AudioSystem::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

AudioSystem::Voice* AudioSystem::FindVoice(uint64_t id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Render) return;
    double dt = world.time.unscaledDeltaTime;
    snapshot_.assign(sources_.begin(), sources_.end());
    for (AudioSource* s : snapshot_)
        if (s->IsAlive()) s->Advance(dt);
    // Runs after Advance, so a clip that ended this frame has already given up its voice id.
    Sync();
}

// Hands this frame's voice parameters to the mixer. Voices whose source let go of them are kept
// until they have played out (with a device); explicitly cut ones go at once.
void AudioSystem::Sync() {
    // A clip loaded before there was a device converts here, on the main thread and outside the
    // lock, before the mixer thread may read it.
    if (device_)
        for (AudioSource* s : sources_) {
            if (!s->IsAlive()) continue;
            if (s->clip && !s->clip->Converted()) (void)s->clip->Data();
            for (auto& o : s->oneShots_)
                if (o.clip && !o.clip->Converted()) (void)o.clip->Data();
        }
    std::lock_guard lock(mutex_);
    // Clears the mark on all voices; upsert sets it again for those a source still claims.
    for (auto& v : voices_) v.alive = false;
    auto upsert = [this](uint64_t id, const std::shared_ptr<AudioClip>& clip, double position, bool seek, float gain,
                         float pitch, bool loop, bool paused) {
        Voice* v = FindVoice(id);
        if (!v) {
            Voice nv;
            nv.id = id;
            nv.clip = clip;
            // Without a seek the voice starts at frame 0 even though Advance has already moved the
            // source, so the clip's opening is not skipped. A seek to 1.5 s starts at frame 72000.
            nv.frame = seek ? position * AudioClip::kFrequency : 0.0;
            // Starting at the target gain avoids a fade-in over the first buffer.
            nv.appliedGain = gain;
            voices_.push_back(std::move(nv));
            v = &voices_.back();
        } else if (seek) {
            // An existing voice is moved only on a seek. Otherwise it keeps the mixer's own read
            // position, since copying the source's frame-based time each frame would make the
            // sound jump.
            v->frame = position * AudioClip::kFrequency;
            v->finished = false;
        }
        v->gain = gain;
        v->pitch = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0f;
        v->loop = loop;
        v->paused = paused;
        v->alive = true;
        v->detached = false;
    };
    for (AudioSource* s : sources_) {
        if (!s->IsAlive()) continue;
        if (s->playing_ && s->voice_ && s->clip) {
            upsert(s->voice_, s->clip, s->position_, s->seeked_, s->Gain(1.0f), s->pitch, s->loop, s->paused_);
            s->seeked_ = false;
        }
        for (auto& o : s->oneShots_)
            if (o.voice) upsert(o.voice, o.clip, 0.0, false, s->Gain(o.volumeScale), s->pitch, false, s->paused_);
    }
    bool device = device_ != 0;
    for (auto& v : voices_)
        if (!v.alive) {
            v.detached = true;
            // A loop never finishes, so a looping voice without a source would stay forever.
            v.loop = false;
        }
    auto cut = [this](uint64_t id) { return std::find(cut_.begin(), cut_.end(), id) != cut_.end(); };
    // With a device, an unclaimed voice stays until it has finished or was cut. Erasing it here
    // also gives up its clip reference on the main thread, not in the callback.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     if (v.alive) return false;
                                     return !device || v.finished || cut(v.id);
                                 }),
                  voices_.end());
    // Ids are not handed out twice, so the list is needed for one pass only.
    cut_.clear();
}

void AudioSystem::RenderSamples(float* out, int frames) {
    // Voices add onto the buffer, so it has to start as silence.
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.paused || v.finished || !v.clip) continue;
        const std::vector<float>& data = v.clip->Data();
        const double clipFrames = double(data.size() / 2);
        if (clipFrames <= 0) {
            // Marks an empty clip as done so that Sync can remove its voice once the source lets
            // go.
            if (!v.loop) v.finished = true;
            continue;
        }
        float g0 = v.appliedGain, g1 = v.gain;
        double pos = v.frame;
        for (int i = 0; i < frames; ++i) {
            if (pos >= clipFrames) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot: position 101.5 in a 100-frame clip becomes 1.5, so the loop
                // stays in time at any pitch.
                pos = std::fmod(pos, clipFrames);
            }
            size_t a = size_t(pos);
            size_t b = a + 1;
            // The last frame has no successor: a loop blends into frame 0, other clips repeat the
            // last frame. At position 99.25 of a looping 100-frame clip, a is 99, b is 0 and t is
            // 0.25.
            if (double(b) >= clipFrames) b = v.loop ? 0 : a;
            float t = float(pos - double(a));
            // Ramps from the last mix's gain to avoid clicks. Going from 0 to 1 over 1024 frames,
            // frame 512 gets 0.5.
            float g = g0 + (g1 - g0) * (float(i) / float(frames));
            out[2 * i] += g * (data[2 * a] + (data[2 * b] - data[2 * a]) * t);
            out[2 * i + 1] += g * (data[2 * a + 1] + (data[2 * b + 1] - data[2 * a + 1]) * t);
            pos += v.pitch;
        }
        v.frame = pos;
        v.appliedGain = g1;
    }
    // The sum of several voices can leave the range of -1 to 1, so it is clipped.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hideout
