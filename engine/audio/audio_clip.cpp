/*
 * Brings WAV files, Ogg Vorbis files and raw samples into the engine's float stereo format, with
 * Convert doing the work for all of them. Ogg data and samples given to Create are converted at
 * once, while a WAV may keep its raw bytes in pending_ until Data is first called. In that case
 * Load works out frames_ in advance, and Data makes the samples fit that count. Failures end in a
 * silent clip instead of a null pointer.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace hideout {

namespace {

// Returns the lower-case extension without its dot. A dot before the last slash belongs to a
// folder, so "v1.2/door" has no extension.
std::string Extension(const std::string& path) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string e = path.substr(dot + 1);
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Cuts at the last dot only: "sounds/door.open.wav" becomes "door.open".
std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = b.find_last_of('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

// Converts any SDL sample format/rate/channel count to float stereo at the engine rate.
bool Convert(SDL_AudioFormat format, int channels, int frequency, const void* data, int bytes, std::vector<float>& out,
             std::string& error) {
    // The frequency is a divisor below, so zero has to be refused here.
    if (channels < 1 || channels > 8 || frequency <= 0) {
        error = Str("unsupported layout (", channels, " channels at ", frequency, " Hz)");
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), frequency, AUDIO_F32SYS,
                                                 Uint8(AudioClip::kChannels), AudioClip::kFrequency);
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    bool ok = bytes == 0 || SDL_AudioStreamPut(stream, data, bytes) == 0;
    // The resampler holds back its last few milliseconds even on flush: feed a tenth of a second
    // of silence after the data and cut the result to the exact converted length.
    int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // Whole frames only; stray bytes of a cut-off last frame do not count towards the length.
    int inFrames = frameBytes > 0 ? bytes / frameBytes : 0;
    // Rounds to the nearest frame by adding half the divisor: 1000 frames at 44100 Hz give
    // 48022050 / 44100 = 1088. The product needs 64 bits, since it passes the 32-bit range at
    // about 44740 input frames.
    size_t wantFrames = size_t((int64_t(inFrames) * AudioClip::kFrequency + frequency / 2) / frequency);
    if (ok && frequency != AudioClip::kFrequency) {
        // Unsigned 8-bit samples are centred on 0x80, so zero bytes there would be a loud offset
        // instead of silence. The size is a multiple of frameBytes to keep the stream on whole
        // frames, and the + 1 leaves at least one frame at very low rates.
        std::vector<Uint8> silence(size_t(frameBytes) * size_t(frequency / 10 + 1), format == AUDIO_U8 ? 0x80 : 0x00);
        ok = SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0;
    }
    // Flushing tells the stream that no more input follows, so it releases what it still buffers.
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        out.resize(size_t(available) / sizeof(float));
        int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
        if (got < 0)
            ok = false;
        else
            out.resize(std::min(size_t(got) / sizeof(float), wantFrames * AudioClip::kChannels) / AudioClip::kChannels *
                       AudioClip::kChannels);
    }
    // Fetched before the stream is freed, so that the message belongs to the step that failed.
    if (!ok) error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

std::shared_ptr<AudioClip> Failed(const std::string& path, const std::string& why) {
    Log::Warning(Str("Audio clip '", path, "' cannot be loaded (", why, "); it plays as silence"));
    return AudioClip::Silent(BaseName(path));
}

}  // namespace

// A negative length counts as 0. Half a second gives 24000 frames, or 48000 floats.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string clipName, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(clipName);
    c->data_.assign(size_t(std::max(0.0f, seconds) * kFrequency) * kChannels, 0.0f);
    c->frames_ = int(c->data_.size() / kChannels);
    return c;
}

// Const for callers, yet the first call on a deferred WAV fills data_ and empties pending_, which
// is why both are mutable. Later calls return at once.
const std::vector<float>& AudioClip::Data() const {
    if (pending_.empty()) return data_;
    std::string error;
    const bool ok = Convert(pendingFormat_, pendingChannels_, pendingFrequency_, pending_.data(), int(pending_.size()),
                            data_, error);
    // Swapping with an empty vector releases the memory, which clear() need not do. It also marks
    // the clip as converted, so a failed conversion is not tried again.
    std::vector<uint8_t>().swap(pending_);
    const size_t want = size_t(frames_) * kChannels;
    if (!ok) Log::Warning(Str("Audio clip '", name, "' cannot be converted (", error, "); it plays as silence"));
    // The length was promised when the file was read; it holds whatever the conversion gave.
    if (!ok) data_.assign(want, 0.0f);
    // Not reached after a failure, as the silence above already has the right size. Otherwise a
    // short result is padded with zeros and a long one is cut, keeping data_ in step with
    // Frames().
    if (data_.size() != want) {
        Log::Warning(Str("Audio clip '", name, "' converted to ", data_.size() / kChannels, " frames instead of ",
                         frames_, "; kept at ", frames_));
        data_.resize(want, 0.0f);
    }
    return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, const float* samples, int frames, int channels,
                                             int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(clipName);
    std::string error;
    // The argument checks come first and leave error empty, which is how the warning below tells
    // bad arguments from a failed conversion.
    if (frames < 0 || (frames > 0 && !samples) ||
        !Convert(AUDIO_F32SYS, channels, frequency, samples, frames * channels * int(sizeof(float)), c->data_, error)) {
        Log::Warning(Str("Audio clip '", c->name, "': cannot convert samples (",
                         error.empty() ? "bad arguments" : error, "); it plays as silence"));
        c->data_.clear();
    }
    // Counted from the converted data, so it is 0 after a failure. loaded_ stays false because no
    // file was involved.
    c->frames_ = int(c->data_.size() / kChannels);
    return c;
}

// The WAV wins when both files exist. The extension is appended to the stem, so dots within the
// stem are kept.
std::shared_ptr<AudioClip> AudioClip::LoadSound(const std::string& stem) {
    for (const char* ext : {".wav", ".ogg"}) {
        // With an error code the file check does not throw; a path that cannot be examined counts
        // as absent.
        std::error_code ec;
        if (std::filesystem::is_regular_file(stem + ext, ec)) return Load(stem + ext);
    }
    return Failed(stem + ".wav", "neither it nor the .ogg exists");
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    // Converting is most of the cost of loading: worth it only where the clip can be heard.
    const AudioSystem* audio = World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
    return Load(path, audio && audio->HasDevice());
}

// convertNow matters only for WAV files; an Ogg file is decoded and converted here either way.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool convertNow) {
    if (Extension(path) == "ogg") {
        int channels = 0, rate = 0;
        short* decoded = nullptr;
        // Returns the samples per channel, negative on failure. The buffer comes from malloc,
        // hence std::free.
        int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &decoded);
        if (frames < 0 || !decoded) {
            if (decoded) std::free(decoded);
            FILE* f = std::fopen(path.c_str(), "rb");
            bool exists = f != nullptr;
            if (f) std::fclose(f);
            return Failed(path, exists ? "not a readable Ogg Vorbis stream" : "file not found");
        }
        auto c = std::make_shared<AudioClip>();
        c->name = BaseName(path);
        std::string error;
        bool ok =
            Convert(AUDIO_S16SYS, channels, rate, decoded, frames * channels * int(sizeof(short)), c->data_, error);
        // Freed before the result is checked, so both outcomes release it.
        std::free(decoded);
        if (!ok) return Failed(path, error);
        c->frames_ = int(c->data_.size() / kChannels);
        c->loaded_ = true;
        return c;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) return Failed(path, SDL_GetError());
    auto c = std::make_shared<AudioClip>();
    c->name = BaseName(path);
    std::string error;
    if (convertNow) {
        const bool ok = Convert(spec.format, spec.channels, spec.freq, buffer, int(length), c->data_, error);
        SDL_FreeWAV(buffer);
        if (!ok) return Failed(path, error);
        c->frames_ = int(c->data_.size() / kChannels);
        c->loaded_ = true;
        return c;
    }
    // What converting would refuse is refused now, so a clip that loads converts.
    SDL_AudioStream* probe = spec.channels >= 1 && spec.channels <= 8 && spec.freq > 0
                                 ? SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                                      Uint8(kChannels), kFrequency)
                                 : nullptr;
    if (!probe) {
        SDL_FreeWAV(buffer);
        return Failed(path, spec.channels < 1 || spec.channels > 8 || spec.freq <= 0
                                ? Str("unsupported layout (", int(spec.channels), " channels at ", spec.freq, " Hz)")
                                : std::string(SDL_GetError()));
    }
    SDL_FreeAudioStream(probe);
    // Copied so that SDL's buffer can be freed here. A WAV without sample data leaves pending_
    // empty, which reads as converted and agrees with its 0 frames.
    c->pending_.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    c->pendingFormat_ = spec.format;
    c->pendingChannels_ = spec.channels;
    c->pendingFrequency_ = spec.freq;
    // The converted length (Convert cuts its result to exactly this).
    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const int64_t inFrames = frameBytes > 0 ? int64_t(length) / frameBytes : 0;
    // Has to use the same rounding as wantFrames in Convert. If the two differ, Data warns and
    // pads or cuts the clip.
    c->frames_ = int((inFrames * kFrequency + spec.freq / 2) / spec.freq);
    c->loaded_ = true;
    return c;
}

}  // namespace hideout
