#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace escort {

// How a sound is made: synthesised voices ("tones") summed together, each a wave shaped by an
// envelope, gliding in pitch, through a filter. Note patterns ("tracks") are a shorter way to
// write many tones, for jingles and music. docs/sound.md has the file format.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds up to full volume
    float decay = 0.0f;  // seconds from full down to the sustain level
    float sustain = 1.0f;  // share of full volume held until the tone's length is over
    float release = 0.03f;  // seconds from there down to silence
};

struct Tone {
    Wave wave = Wave::Sine;
    float at = 0.0f;  // seconds from the start of the sound
    float length = 0.1f;  // seconds before the release
    float pitchFrom = 440.0f;  // Hz; for noise, how often it changes (0: every sample)
    float pitchTo = 440.0f;  // reached at the end of the length, along an even climb in notes
    float volume = 0.0f;  // dB
    float duty = 0.5f;  // share of a square wave's cycle spent high
    Envelope envelope;
    float lowpassFrom = 0.0f;  // Hz, 0 for none
    float lowpassTo = 0.0f;
    float highpass = 0.0f;  // Hz, 0 for none
    float vibratoRate = 0.0f;  // Hz: how often the pitch wavers up and down
    float vibratoDepth = 0.0f;  // semitones either way, 0 for none
};

// Pitch that climbs with a count the game gives (the squad's size, the coins home): step n of
// `steps` (semitones, repeated an octave up each time round), or n × `semitones`; never above
// `top`. A count below 0 plays step 0.
//
// Each pitch it climbs through is made apart, from the recipe, at that pitch: a step is never the
// first one played faster, whose partials would fold down past half the sample rate.
struct Rise {
    // More pitches than this before the top is a mistake: a bigger step, or a lower top.
    static constexpr std::size_t kMostPitches = 64;

    std::vector<float> steps;
    float semitones = 0.0f;
    float top = 0.0f;
    bool any() const noexcept { return !steps.empty() || semitones != 0.0f; }
    float semitonesAt(std::int32_t step) const noexcept;
    // How many pitches it climbs through, the top the last: 1 for a sound that does not rise.
    std::size_t pitches() const noexcept;
    // Which of them a step plays.
    std::size_t pitchOf(std::int32_t step) const noexcept;
};

// Whose a sound is. The world's are the level's own happenings: from the moment a menu is put
// over the level (Audio::hushWorld) until the next scene loads they are not heard, however the
// level plays on under it. The screen's are its menus', buttons' and stingers', heard always.
enum class SoundGroup { World, Screen };

// How an effect takes its place in the mix, beside the others.
struct Mixing {
    static constexpr int kMostVoices = 16;

    // The most of this sound heard at once: a new one beyond them makes the oldest of its own
    // give way, so a burst of the same sound never stacks into a roar.
    int voices = 2;
    // dB the music dips by while it plays, so a stinger stands out without being loud.
    float duck = 0.0f;
    SoundGroup group = SoundGroup::World;
};

struct SoundRecipe {
    std::string name;
    std::size_t index = 0;  // in its book
    float volume = 0.0f;  // dB, over every tone
    float gap = 0.03f;  // seconds: a second play sooner than this after the last is not heard
    bool loop = false;  // music: plays round and round
    float loopSeconds = 0.0f;  // a loop's length
    Rise rise;
    Mixing mixing;
    std::vector<Tone> tones;

    // Seconds from the start to the end of the last release (a loop: its length).
    float seconds() const noexcept;
};

// A bad recipe: `field` says where in the file ("tones[2].wave"), the message what is wrong.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string field, const std::string& message);
    const std::string& field() const noexcept { return field_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string field_;
    std::string reason_;
};

// Reads a recipe file's JSON. Throws RecipeError.
SoundRecipe readSoundRecipe(const nlohmann::json& file, std::string name);

// A note name ("A4", "C#5", "Bb2") in Hz; 0 when it is no note.
float noteFrequency(const std::string& note) noexcept;

}  // namespace escort
