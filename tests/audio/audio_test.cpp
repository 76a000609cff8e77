/*
 * Checks the sound code from file to mix: decibel gains, clip loading and conversion, source
 * playback, and the summed output of the mixer. The mixer and clip tests need no world, while the
 * source tests run in a TestWorld whose audio system has no device, so game steps drive playback
 * and Render pulls samples by hand. Clips are silent where only timing matters and hold a constant
 * level where loudness is measured, which makes each mixed sample a plain sum of level times gain.
 * Failure cases compare Log::ProblemCount before and after. The last test adds an audio system
 * that may open a real device.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Writes a 16-bit PCM WAV file.
void WriteWav(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples) {
    // The numbers are copied as they lie in memory, so the header is right on a little-endian
    // host, the byte order WAV uses.
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the other 36 of the 44-byte header plus the
    // samples. For 11025 mono samples that is 36 + 22050 = 22086.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: mono at 22050 Hz gives 44100 and 2.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

std::shared_ptr<AudioClip> Constant(float value, float seconds) {
    // Samples are interleaved stereo, hence twice the frames here and half the size when the clip
    // is made. A constant level gives the same reading wherever in the clip a render falls.
    std::vector<float> s(size_t(seconds * AudioClip::kFrequency) * 2, value);
    return AudioClip::Create("dc", s.data(), int(s.size() / 2), 2, AudioClip::kFrequency);
}

// The gain is 10^(dB/20), so -20 gives 0.1. The pair -79.9 and -80 pins the cut: just above it the
// curve still holds, at it the gain drops to zero. NaN and minus infinity must also end as zero,
// not spread into the mix.
TEST(AudioMixerTest, DecibelsMapToGainWithMinus80AsExactSilence) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1},
                 {-6.0206f, 0.5f},
                 {-20, 0.1f},
                 {-40, 0.01f},
                 {-79.9f, 1.0116e-4f},
                 {-80, 0},
                 {-80.5f, 0},
                 {-200, 0},
                 {6.0206f, 2},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-std::numeric_limits<float>::infinity(), 0}};
    for (auto& c : cases) {
        float g = AudioMixer::DbToGain(c.db);
        if (c.gain == 0) {
            EXPECT_EQ(g, 0.0f) << c.db << " dB";
        } else {
            // The tolerance is a thousandth of the expected gain, so the tiny value at -79.9 dB is
            // checked as strictly as the large ones.
            EXPECT_NEAR(g, c.gain, c.gain * 1e-3f) << c.db << " dB";
        }
    }
}

TEST(AudioMixerTest, ExposedParametersDriveTheirGroups) {
    AudioMixer m;
    ASSERT_EQ(m.Music()->Parent(), m.Master());
    ASSERT_EQ(m.Effects()->Parent(), m.Master());
    EXPECT_EQ(m.FindGroup("Effects"), m.Effects());

    EXPECT_TRUE(m.SetFloat("MusicVolume", -80));
    EXPECT_TRUE(m.SetFloat("EffectVolume", 0));
    float v = 1;
    EXPECT_TRUE(m.GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -80.0f);
    EXPECT_EQ(m.Music()->EffectiveGain(), 0.0f);
    EXPECT_EQ(m.Effects()->EffectiveGain(), 1.0f);

    // A group's own gain is multiplied by its parent's: effects at 0 dB under a master at -20 dB
    // give 1 * 0.1.
    m.SetFloat("MasterVolume", -20);
    EXPECT_NEAR(m.Effects()->EffectiveGain(), 0.1f, 1e-5);

    // The two refused calls on an unknown name may add just one problem between them.
    int problems = Log::ProblemCount();
    EXPECT_FALSE(m.SetFloat("SfxVolume", 0));
    EXPECT_FALSE(m.GetFloat("SfxVolume", v));
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
}

TEST(AudioClipTest, LoadsWavAndOggIntoTheEngineFormat) {
    TempDir dir;
    // 0.5 s of a mono 22.05 kHz sine at half scale.
    std::vector<int16_t> s(11025);
    // 11025 frames at 22050 Hz last 0.5 s, and 16384 of 32768 is the half scale the peak check
    // expects.
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(16384 * std::sin(double(i) * 2 * M_PI * 440 / 22050));
    WriteWav(dir.File("beep.wav"), 1, 22050, s);
    auto wav = AudioClip::Load(dir.File("beep.wav"));
    EXPECT_TRUE(wav->LoadedFromFile());
    EXPECT_EQ(wav->name, "beep");
    EXPECT_NEAR(wav->Length(), 0.5f, 0.005f);
    EXPECT_EQ(wav->Channels(), 2);
    float peak = 0;
    for (float x : wav->Data()) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 0.5f, 0.02f);
    // Frame 12000 has its two channels side by side in the interleaved data. It lies inside the
    // half second only while the engine rate is above 24 kHz.
    EXPECT_NEAR(wav->Data()[2 * 12000], wav->Data()[2 * 12000 + 1], 1e-6) << "mono goes to both channels";

    // The sample is found next to this source file, so the test needs the source tree at the path
    // it was built from.
    auto ogg = AudioClip::Load((std::filesystem::path(__FILE__).parent_path() / "data/tone.ogg").string());
    EXPECT_TRUE(ogg->LoadedFromFile());
    EXPECT_NEAR(ogg->Length(), 0.3f, 0.002f);
    peak = 0;
    for (float x : ogg->Data()) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.3f);
}

// Without a device a WAV is converted only when its samples are asked for; its length must be known
// at once and be what converting gives, and the samples the same as converting at once.
TEST(AudioClipTest, AClipConvertedLaterHasTheLengthAndSamplesOfOneConvertedAtOnce) {
    TempDir dir;
    struct Case {
        const char* file;
        int channels, rate, frames;
    } made[] = {{"mono22.wav", 1, 22050, 11025}, {"stereo44.wav", 2, 44100, 4410}, {"mono48.wav", 1, 48000, 777},
                {"empty.wav", 1, 44100, 0}};
    std::vector<std::string> files;
    for (const Case& c : made) {
        // One value per channel and frame; the empty file has a header and no samples, the edge
        // case for the conversion checks below.
        std::vector<int16_t> s(size_t(c.frames * c.channels));
        for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(9000 * std::sin(double(i) * 0.05));
        WriteWav(dir.File(c.file), c.channels, c.rate, s);
        files.push_back(dir.File(c.file));
    }
    for (const char* shipped : {"coin", "music"})
        files.push_back(std::string(HIDEOUT_CONTENT_DIR) + "/sounds/" + shipped + ".wav");
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // The second argument decides when conversion happens: true at load, false at the first
        // call to Data.
        auto now = AudioClip::Load(path, true);
        auto later = AudioClip::Load(path, false);
        ASSERT_TRUE(now->LoadedFromFile() && later->LoadedFromFile());
        EXPECT_TRUE(now->Converted());
        // A clip without frames has nothing left to convert, so it counts as converted from the
        // start.
        EXPECT_EQ(later->Converted(), now->Frames() == 0) << "nothing converted until asked";
        EXPECT_EQ(later->Frames(), now->Frames());
        const int problems = Log::ProblemCount();
        // This call does the late conversion, so the checks of Converted and Frames on the
        // unconverted clip have to come before it.
        EXPECT_EQ(later->Data(), now->Data());
        EXPECT_EQ(Log::ProblemCount(), problems);
        EXPECT_TRUE(later->Converted());
    }
}

TEST(AudioClipTest, MissingOrBrokenFilesLogAndGiveASilentValidClip) {
    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir.File("broken.wav")) << "not a wave file";
    std::ofstream(dir.File("broken.ogg")) << "not a vorbis file";
    for (std::string name : {"missing.wav", "missing.ogg", "broken.wav", "broken.ogg"}) {
        int problems = Log::ProblemCount();
        auto clip = AudioClip::Load(dir.File(name));
        // Callers may use the result without a null check: a failed load still gives a clip, of
        // length zero, and logs one problem.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(Log::ProblemCount(), problems + 1) << name;
        EXPECT_FALSE(clip->LoadedFromFile());
        EXPECT_EQ(clip->Length(), 0.0f);
    }
}

class AudioSourceTest : public TestWorld {
protected:
    AudioSource* Source(std::shared_ptr<AudioClip> clip, AudioMixerGroup* group = nullptr) {
        auto* s = Create("speaker")->AddComponent<AudioSource>();
        // Switched off before any frame runs, so a source starts only when a test calls Play or
        // PlayOneShot.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->outputAudioMixerGroup = group;
        return s;
    }
    AudioSystem& Audio() { return AudioSystem::Get(W()); }
    float Render() {
        std::vector<float> buf(2 * 256);
        Audio().RenderSamples(buf.data(), 256);
        // Index 2 * 255 is the left sample of the last of the 256 frames.
        return buf[2 * 255];  // last frame, after the gain ramp
    }
};

TEST_F(AudioSourceTest, PlayingStateAndTimeFollowUnscaledTimeOnTheNullDevice) {
    auto* s = Source(AudioClip::Silent("half", 0.5f));
    EXPECT_FALSE(Audio().HasDevice());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    W().time.timeScale = 0;  // game paused: sounds go on
    StepSeconds(0.25);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->GetTime(), 0.25f, 0.02f);
    s->Pause();
    StepSeconds(1.0);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(s->GetTime(), 0.25f, 0.02f);
    s->UnPause();
    // The pause held the position at 0.25 s, so another 0.3 s passes the clip's end at 0.5 s.
    StepSeconds(0.3);
    EXPECT_FALSE(s->IsPlaying()) << "ended after its length";

    s->loop = true;
    s->pitch = 2;
    s->Play();
    // At pitch 2 this half second covers about 1 s of clip, two rounds of the loop, so the time
    // has to wrap to stay below the length.
    StepSeconds(0.5);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_LT(s->GetTime(), 0.5f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerAndEndAfterTheirLength) {
    // The source has no clip of its own; each one-shot brings its clip along.
    auto* s = Source(nullptr);
    auto blip = AudioClip::Silent("blip", 0.2f);
    s->PlayOneShot(blip);
    s->PlayOneShot(blip, 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->ActiveOneShotCount(), 2);
    StepSeconds(0.1);
    s->PlayOneShot(blip);
    // The first two blips end at 0.2 s and the third, begun at 0.1 s, at 0.3 s. At 0.22 s one is
    // left, and at 0.34 s none.
    StepSeconds(0.12);
    EXPECT_EQ(s->ActiveOneShotCount(), 1);
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.12);
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(blip);
    s->Stop();
    EXPECT_EQ(s->ActiveOneShotCount(), 0);
}

TEST_F(AudioSourceTest, TheMixerGroupsScaleWhatIsHeard) {
    auto* fx = Source(Constant(0.5f, 1.0f), Audio().Mixer().Effects());
    auto* music = Source(Constant(0.25f, 1.0f), Audio().Mixer().Music());
    fx->loop = music->loop = true;
    fx->Play();
    // Each change is followed by a frame step before rendering. Where a gain changes on a sounding
    // source, one render is thrown away to get past the ramp and the next is measured.
    StepFrames(1);
    EXPECT_NEAR(Render(), 0.5f, 1e-4);
    music->Play();
    StepFrames(1);
    EXPECT_NEAR(Render(), 0.75f, 1e-4);

    // This halves the effects only: 0.5 * 0.5 plus the untouched music at 0.25 gives 0.5.
    Audio().Mixer().SetFloat("EffectVolume", -6.0206f);
    StepFrames(1);
    Render();  // the gain change ramps over one buffer
    EXPECT_NEAR(Render(), 0.25f + 0.25f, 1e-3);

    Audio().Mixer().SetFloat("EffectVolume", -80);
    Audio().Mixer().SetFloat("MusicVolume", -80);
    StepFrames(1);
    Render();
    EXPECT_EQ(Render(), 0.0f) << "-80 dB is exact silence";
    EXPECT_TRUE(fx->IsPlaying()) << "muted channels keep playing";

    // Both groups are back at full gain, so what is left comes from the sources: 0.5 at volume 0.5
    // gives 0.25, and the muted music adds nothing.
    Audio().Mixer().SetFloat("MusicVolume", 0);
    fx->volume = 0.5f;
    music->mute = true;
    Audio().Mixer().SetFloat("EffectVolume", 0);
    StepFrames(1);
    Render();
    EXPECT_NEAR(Render(), 0.25f, 1e-3);
}

TEST_F(AudioSourceTest, AMissingClipPlaysAsSilenceWithoutStoppingTheGame) {
    int problems = Log::ProblemCount();
    auto* music = Source(AudioClip::Load(W().ContentPath("sounds/no-such-music.ogg")), Audio().Mixer().Music());
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    music->loop = true;
    music->Play();
    auto* sfx = Source(AudioClip::Load(W().ContentPath("sounds/no-such-sound.wav")));
    sfx->Play();
    // The zero-length clip goes through both ways of playing, and neither may leave the source
    // playing forever.
    sfx->PlayOneShot(sfx->clip);
    StepSeconds(1.0);
    EXPECT_TRUE(music->IsPlaying()) << "a looping source goes on, silently";
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_EQ(Render(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsSourcesWhoseClipCameAfterCreation) {
    auto* a = Create("a")->AddComponent<AudioSource>();
    a->clip = AudioClip::Silent("x", 1.0f);
    auto* b = Create("b")->AddComponent<AudioSource>();
    b->clip = a->clip;
    b->playOnAwake = false;
    EXPECT_FALSE(a->IsPlaying());
    // Playing on awake waits for the first frame, which leaves room to set the clip or clear the
    // flag after AddComponent.
    StepFrames(1);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // Both switches take effect at once; no frame is stepped before the checks.
    a->GetGameObject()->SetActive(false);
    EXPECT_FALSE(a->IsPlaying()) << "disabling stops it";
    a->GetGameObject()->SetActive(true);
    EXPECT_TRUE(a->IsPlaying()) << "and enabling plays it again";
}

TEST_F(AudioSourceTest, ARealDeviceMixesOnTheAudioThreadOrFallsBackClearly) {
    // SDL_AUDIODRIVER=dummy gives a device whose callback runs on a thread.
    int problems = Log::ProblemCount();
    auto& audio = W().AddSystem<AudioSystem>(false);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // With the dummy driver a device must open. With another driver the machine may have none, and
    // then exactly one problem must be logged.
    if (driver && std::string(driver) == "dummy") {
        EXPECT_TRUE(audio.HasDevice());
    } else if (!audio.HasDevice()) {
        EXPECT_EQ(Log::ProblemCount(), problems + 1) << "a fallback is reported";
    }
    auto* s = Create("speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = Constant(0.1f, 0.2f);
    s->outputAudioMixerGroup = audio.Mixer().Effects();
    s->Play();
    // Starts overlapping one-shots and lowers the gain from 0 to -19 dB while a device's callback
    // may be mixing on its own thread.
    for (int i = 0; i < 20; ++i) {
        s->PlayOneShot(s->clip, 0.5f);
        audio.Mixer().SetFloat("EffectVolume", float(-i));
        StepFrames(1);
    }
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(audio.VoiceCount(), 0u);
    // The source is destroyed while still sounding; after one frame the audio system may no longer
    // list it.
    W().Destroy(s->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(audio.SourceCount(), 0u);
}

}  // namespace
}  // namespace hideout::test
