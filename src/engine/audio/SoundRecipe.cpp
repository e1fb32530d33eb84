/*
 * Turns a sound's JSON into a checked SoundRecipe, and works out the pitches that its notes and
 * rises stand for. readSoundRecipe takes the tempo first, then walks the file's keys. The helpers
 * before it read one kind of value or object each and are handed its path in the file, so that the
 * RecipeError thrown at the first bad value or unknown key can name the place. Tones and the notes
 * of tracks end in one list, in seconds and Hz, so the synthesis needs no beats or note names. The
 * Rise methods share one numbering: a pitch's index is the step that first reaches it, up to the
 * last pitch.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/FieldTraits.h"

namespace escort {

using Json = nlohmann::json;

namespace {

constexpr float kLongestEffect = 10.0f;  // seconds: an effect longer than this is a mistake
// Also bounds a single tone's start and length, since tones are read before the recipe as a whole
// is checked; the limits on the whole sound come at the end of readSoundRecipe.
constexpr float kLongestLoop = 120.0f;

std::string within(double low, double high)
{
    // A stream writes 0.05 as "0.05", where std::to_string would give "0.050000".
    std::ostringstream text;
    text << "a number from " << low << " to " << high;
    return text.str();
}

// Where a value stands in the file: "tones[2].envelope.attack".
std::string join(const std::string& at, const std::string& key)
{
    return at.empty() ? key : at + "." + key;
}

// Counts from 0, as the JSON list does: item("tones", 2) is "tones[2]".
std::string item(const std::string& list, std::size_t i)
{
    return list + "[" + std::to_string(i) + "]";
}

float number(const Json& j, const std::string& field, double low, double high)
{
    // Compared as the float kept, so that 0.05 in a file meets a bound of 0.05.
    const float v = j.is_number() ? j.get<float>() : 0.0f;
    // The type is tested again because a value that is no number became 0 above, and 0 lies within
    // many of the ranges. The negated comparison turns away NaN too.
    if (!j.is_number() || !(v >= float(low) && v <= float(high)))
        throw RecipeError(field, "expected " + within(low, high) + ", found " + describeJsonType(j));
    return v;
}

// A number, or a pair [from, to] for a value that slides over the tone.
std::pair<float, float> slide(const Json& j, const std::string& field, double low, double high)
{
    if (j.is_array()) {
        if (j.size() != 2) throw RecipeError(field, "expected [from, to], found a list of " + std::to_string(j.size()));
        return {number(j[0], field + "[0]", low, high), number(j[1], field + "[1]", low, high)};
    }
    const float v = number(j, field, low, high);
    // Equal ends mean no slide: climb() in the synth then gives a step of exactly 1.
    return {v, v};
}

// A frequency: Hz, or a note name.
float frequency(const Json& j, const std::string& field, double low)
{
    if (j.is_string()) {
        const float f = noteFrequency(j.get<std::string>());
        if (f <= 0.0f) throw RecipeError(field, j.dump() + " is no note: a letter A to G, # or b, an octave 0 to 9");
        return f;
    }
    return number(j, field, low, 20000.0);
}

std::pair<float, float> pitchSlide(const Json& j, const std::string& field, double low)
{
    if (j.is_array()) {
        if (j.size() != 2) throw RecipeError(field, "expected [from, to], found a list of " + std::to_string(j.size()));
        return {frequency(j[0], field + "[0]", low), frequency(j[1], field + "[1]", low)};
    }
    const float f = frequency(j, field, low);
    return {f, f};
}

// Matches the exact lower-case names. A string that is none of them ends in the same error as a
// value of another type.
Wave wave(const Json& j, const std::string& field)
{
    static constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine}, {"square", Wave::Square},
        {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    if (j.is_string())
        for (const auto& [name, w] : kWaves)
            if (j.get<std::string>() == name) return w;
    throw RecipeError(field, "expected one of sine, square, triangle, saw, noise, found " + describeJsonType(j));
}

void requireObject(const Json& j, const std::string& field)
{
    if (!j.is_object()) throw RecipeError(field, "expected an object, found " + describeJsonType(j));
}

// A pitch that wavers as a voice does: {"rate": Hz, "depth": semitones}.
void vibrato(const Json& j, const std::string& field, Tone& tone)
{
    requireObject(j, field);
    for (const auto& [key, value] : j.items()) {
        const std::string at = join(field, key);
        if (key == "rate")
            tone.vibratoRate = number(value, at, 0.1f, 40.0f);
        else if (key == "depth")
            tone.vibratoDepth = number(value, at, 0.0f, 12.0f);
        else
            throw RecipeError(at, "unknown key of a vibrato (rate, depth)");
    }
    // Checked after the loop, since either key may be read first. The rate is 0 unless given, so a
    // depth alone is an error, while a rate alone passes and changes nothing.
    if (tone.vibratoDepth > 0.0f && tone.vibratoRate <= 0.0f) throw RecipeError(field, "a vibrato needs its rate");
}

// Starts from the envelope handed in, so a key left out keeps its value there: {"decay": 0.2}
// still has the default attack of 0.005 s.
Envelope envelope(const Json& j, const std::string& field, Envelope e)
{
    requireObject(j, field);
    for (const auto& [key, value] : j.items()) {
        const std::string at = join(field, key);
        if (key == "attack")
            e.attack = number(value, at, 0.0f, 10.0f);
        else if (key == "decay")
            e.decay = number(value, at, 0.0f, 10.0f);
        else if (key == "sustain")
            e.sustain = number(value, at, 0.0f, 1.0f);
        else if (key == "release")
            e.release = number(value, at, 0.0f, 10.0f);
        else
            throw RecipeError(at, "unknown key of an envelope (attack, decay, sustain, release)");
    }
    return e;
}

// The keys a tone and a track share: how every note of theirs sounds. True when `key` was one.
bool voiceKey(const std::string& key, const Json& value, const std::string& at, Tone& tone)
{
    if (key == "wave") {
        tone.wave = wave(value, at);
    } else if (key == "volume") {
        tone.volume = number(value, at, -60.0f, 12.0f);
    } else if (key == "duty") {
        tone.duty = number(value, at, 0.05f, 0.95f);
    } else if (key == "envelope") {
        tone.envelope = envelope(value, at, tone.envelope);
    } else if (key == "lowpass") {
        // The range starts at 20 Hz, so 0 is left to mean that no filter was asked for; the same
        // goes for the highpass.
        std::tie(tone.lowpassFrom, tone.lowpassTo) = slide(value, at, 20.0f, 20000.0f);
    } else if (key == "highpass") {
        tone.highpass = number(value, at, 20.0f, 20000.0f);
    } else if (key == "vibrato") {
        vibrato(value, at, tone);
    } else {
        // A "note" is accepted whatever it holds, and dropped. For any other key, false hands it
        // back to the caller, which tries its own keys and then throws.
        return key == "note";
    }
    return true;
}

Tone readTone(const Json& j, const std::string& field)
{
    requireObject(j, field);
    Tone tone;
    // Remembers whether the file gave a pitch, which the tone cannot tell: its default of 440 Hz
    // looks like a given one.
    bool pitched = false;
    for (const auto& [key, value] : j.items()) {
        const std::string at = join(field, key);
        if (voiceKey(key, value, at, tone)) continue;
        if (key == "at") {
            tone.at = number(value, at, 0.0f, kLongestLoop);
        } else if (key == "length") {
            tone.length = number(value, at, 0.001f, kLongestLoop);
        } else if (key == "pitch") {
            std::tie(tone.pitchFrom, tone.pitchTo) = pitchSlide(value, at, 10.0f);
            pitched = true;
        } else {
            throw RecipeError(at,
                "unknown key of a tone (wave, at, length, pitch, volume, duty, envelope, lowpass, highpass, vibrato, "
                "note)");
        }
    }
    // Noise without a pitch changes at every sample: white noise.
    if (tone.wave == Wave::Noise && !pitched) tone.pitchFrom = tone.pitchTo = 0.0f;
    return tone;
}

// A pattern of notes, one token a step: a note name, "x" (a hit at the track's pitch), "."
// (a rest) or "-" (the note before holds on); "|" marks bars and counts for nothing.
void readTrack(const Json& j, const std::string& field, float beatSeconds, std::vector<Tone>& tones)
{
    requireObject(j, field);
    // The sound shared by all the track's notes. Each note copies it and then sets its own time,
    // length and pitch.
    Tone voice;
    // Step and start are in beats, gate is the share of a note's time that sounds, bend is in
    // semitones and hit is the pitch of "x" in Hz.
    float step = 0.5f, gate = 0.8f, bend = 0.0f, start = 0.0f, hit = 440.0f;
    const Json* notes = nullptr;
    for (const auto& [key, value] : j.items()) {
        const std::string at = join(field, key);
        if (voiceKey(key, value, at, voice)) continue;
        if (key == "notes") {
            if (!value.is_string()) throw RecipeError(at, "expected a text of notes, found " + describeJsonType(value));
            // Only remembered here, and split into notes after the loop, because step, gate, pitch
            // and the voice's keys may still be to come. It points into j, which outlives its use.
            notes = &value;
        } else if (key == "step") {
            step = number(value, at, 0.0625f, 16.0f);
        } else if (key == "gate") {
            gate = number(value, at, 0.05f, 1.0f);
        } else if (key == "bend") {
            bend = number(value, at, -48.0f, 48.0f);
        } else if (key == "start") {
            start = number(value, at, 0.0f, 512.0f);
        } else if (key == "pitch") {
            hit = frequency(value, at, 10.0f);
        } else {
            throw RecipeError(at,
                "unknown key of a track (notes, step, gate, bend, start, pitch, wave, volume, duty, envelope, "
                "lowpass, highpass, vibrato, note)");
        }
    }
    if (notes == nullptr) throw RecipeError(join(field, "notes"), "a track needs its notes");

    // Bars are dropped before anything is counted, so they take no time and a note holds on across
    // them: "C4 | -" lasts two steps.
    std::istringstream tokens(notes->get<std::string>());
    std::vector<std::string> list;
    for (std::string token; tokens >> token;)
        if (token != "|") list.push_back(token);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& token = list[i];
        // A "-" that follows a note was already counted into that note's length below; one at the
        // start or after a rest is silent.
        if (token == "." || token == "-") continue;
        float f = hit;
        if (token != "x") {
            f = noteFrequency(token);
            if (f <= 0.0f)
                throw RecipeError(join(field, "notes"),
                    "\"" + token + "\" (step " + std::to_string(i + 1) +
                        ") is no note: a note name as C4 or F#3, x, . or -");
        }
        // Counts the note's own step and each "-" right after it. With the default step and gate
        // at 120 beats a minute (0.5 s a beat), "C4 - -" holds 3 steps and sounds for 3 × 0.5 ×
        // 0.8 × 0.5 = 0.6 s.
        std::size_t held = 1;
        while (i + held < list.size() && list[i + held] == "-") ++held;
        Tone tone = voice;
        // Worked out from the step's index, not added up note by note, so rounding does not gather
        // over a long track.
        tone.at = (start + float(i) * step) * beatSeconds;
        tone.length = float(held) * step * gate * beatSeconds;
        tone.pitchFrom = f;
        // Twelve semitones double the frequency: a bend of -12 takes a note from 440 Hz down to
        // 220 Hz by its end.
        tone.pitchTo = f * std::exp2(bend / 12.0f);
        // An "x" of noise is white noise unless the track gives a pitch. The key itself is looked
        // for, since hit holds 440 either way; a named note keeps its pitch.
        if (tone.wave == Wave::Noise && token == "x" && !j.contains("pitch")) tone.pitchFrom = tone.pitchTo = 0.0f;
        tones.push_back(tone);
    }
}

Rise readRise(const Json& j, const std::string& field)
{
    requireObject(j, field);
    Rise rise;
    // A rise read from a file tops out two octaves up unless it says otherwise; the struct's own
    // default is 0.
    rise.top = 24.0f;
    for (const auto& [key, value] : j.items()) {
        const std::string at = join(field, key);
        if (key == "steps") {
            if (!value.is_array() || value.empty())
                throw RecipeError(at, "expected a list of semitones, found " + describeJsonType(value));
            for (std::size_t i = 0; i < value.size(); ++i)
                rise.steps.push_back(number(value[i], item(at, i), -48.0f, 48.0f));
        } else if (key == "semitones") {
            rise.semitones = number(value, at, -12.0f, 12.0f);
        } else if (key == "top") {
            rise.top = number(value, at, 0.0f, 48.0f);
        } else {
            throw RecipeError(at, "unknown key of a rise (steps, semitones, top)");
        }
    }
    // Equal when both ways to climb are missing and when both are there, so one test catches the
    // two mistakes. A "semitones" of 0 counts as missing.
    if (rise.steps.empty() == (rise.semitones == 0.0f))
        throw RecipeError(field, "a rise climbs by its \"steps\" or by \"semitones\" a step, one of the two");
    if (rise.pitches() > Rise::kMostPitches)
        throw RecipeError(field,
            "it climbs through more than " + std::to_string(Rise::kMostPitches) +
                " pitches before its top, each made apart: a bigger step or a lower top");
    return rise;
}

}  // namespace

// The base class is built before the members, so the message is put together from field before
// field is moved away.
RecipeError::RecipeError(std::string field, const std::string& message)
    : std::runtime_error(field.empty() ? message : field + ": " + message), field_(std::move(field)), reason_(message)
{
}

// Counts semitones as MIDI does, with A4 as 69 at 440 Hz. "C#5" is 12 × (5 + 1) + 1 = 73, four
// semitones above, so about 554 Hz. A text that is no note gives 0, which no real note can.
float noteFrequency(const std::string& note) noexcept
{
    static constexpr int kFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note.size() > 4 || note[0] < 'A' || note[0] > 'G') return 0.0f;
    int semitone = kFromC[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
    // A letter and an accidental with nothing after them, as "A#", end here, before note[i] is
    // read as an octave.
    if (i >= note.size()) return 0.0f;
    bool below = false;
    if (note[i] == '-') {
        below = true;
        ++i;
    }
    // Exactly one digit must be left, so "C44" is no note.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return 0.0f;
    const int octave = (below ? -1 : 1) * (note[i] - '0');
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2(float(midi - 69) / 12.0f);
}

// With steps 0, 4, 7 and a top of 24, step 4 is the second of the second round: 4 + 12 = 16. Step
// 8 would be 7 + 24 = 31 and is held to 24. The top must not be negative, or the clamp has no
// valid range; readRise sees to that.
float Rise::semitonesAt(std::int32_t step) const noexcept
{
    const std::int64_t at = std::max<std::int64_t>(step, 0);
    float s = 0.0f;
    if (!steps.empty()) {
        const auto n = std::int64_t(steps.size());
        s = steps[std::size_t(at % n)] + 12.0f * float(at / n);
    } else {
        s = semitones * float(at);
    }
    return std::clamp(s, -top, top);
}

std::size_t Rise::pitches() const noexcept
{
    if (!any()) return 1;
    // Each time round the steps climb an octave: once a whole round stands at the top, every
    // later step does too (a falling rise: at its bottom). Counted one past the most allowed,
    // for the error to say so.
    const std::size_t round = steps.empty() ? 1 : steps.size();
    const auto atTop = [&](std::size_t step) {
        const float s = semitonesAt(std::int32_t(step));
        // Only a negative "semitones" falls. A list climbs an octave each round even if its steps
        // are negative, so it ends at the top.
        return semitones < 0.0f ? s <= -top : s >= top;
    };
    // Looks for the first step from which a whole round stays at the top; one step is not enough,
    // as a list may dip again after touching it. Steps 0, 4, 7 with a top of 24 give 0, 4, 7, 12,
    // 16, 19, 24, 24, 24: the round from step 6 stays, so there are 7 pitches.
    for (std::size_t first = 0; first <= kMostPitches; ++first) {
        bool stays = true;
        for (std::size_t k = first; k < first + round && stays; ++k) stays = atTop(k);
        if (stays) return first + 1;
    }
    return kMostPitches + 1;
}

std::size_t Rise::pitchOf(std::int32_t step) const noexcept
{
    // Steps past the last pitch all play it, and those below 0 play the first. The result also
    // serves renderSound, which passes it to semitonesAt as a step.
    return std::min<std::size_t>(std::size_t(std::max<std::int32_t>(step, 0)), pitches() - 1);
}

float SoundRecipe::seconds() const noexcept
{
    if (loop) return loopSeconds;
    float end = 0.0f;
    // The tone that ends last need not be the last in the list, so each is looked at, its release
    // included. Without tones the result is 0.
    for (const Tone& t : tones) end = std::max(end, t.at + t.length + t.envelope.release);
    return end;
}

SoundRecipe readSoundRecipe(const Json& file, std::string name)
{
    if (!file.is_object()) throw RecipeError("", "a sound recipe is an object with its \"tones\" or \"tracks\"");
    SoundRecipe recipe;
    recipe.name = std::move(name);
    float tempo = 120.0f;
    float beats = 0.0f;
    // Read ahead of the other keys, since tracks turn beats into seconds as they are read; the
    // loop below skips it.
    if (const auto t = file.find("tempo"); t != file.end()) tempo = number(*t, "tempo", 20.0f, 400.0f);
    const float beatSeconds = 60.0f / tempo;
    for (const auto& [key, value] : file.items()) {
        if (key == "note" || key == "tempo") continue;
        if (key == "volume") {
            recipe.volume = number(value, key, -60.0f, 12.0f);
        } else if (key == "gap") {
            recipe.gap = number(value, key, 0.0f, 5.0f);
        } else if (key == "loop") {
            if (!value.is_boolean()) throw RecipeError(key, "expected true or false, found " + describeJsonType(value));
            recipe.loop = value.get<bool>();
        } else if (key == "beats") {
            beats = number(value, key, 1.0f, 512.0f);
        } else if (key == "rise") {
            recipe.rise = readRise(value, key);
        } else if (key == "voices") {
            const float voices = number(value, key, 1.0f, float(Mixing::kMostVoices));
            // JSON may write a whole number as 3.0, so the value is tested and not its type: 3.0
            // passes, 2.5 does not.
            if (voices != std::floor(voices)) throw RecipeError(key, "expected a whole number of voices");
            recipe.mixing.voices = int(voices);
        } else if (key == "duck") {
            recipe.mixing.duck = number(value, key, 0.0f, 24.0f);
        } else if (key == "group") {
            if (value == "world")
                recipe.mixing.group = SoundGroup::World;
            else if (value == "screen")
                recipe.mixing.group = SoundGroup::Screen;
            else
                throw RecipeError(key, "expected one of world, screen, found " + describeJsonType(value));
        } else if (key == "tones" || key == "tracks") {
            if (!value.is_array()) throw RecipeError(key, "expected a list, found " + describeJsonType(value));
            // Both keys add to the same list. A tone's place in it matters beyond error messages:
            // the synth seeds the tone's noise from it and the recipe's name, so a new order
            // changes how noise sounds.
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (key == "tones")
                    recipe.tones.push_back(readTone(value[i], item(key, i)));
                else
                    readTrack(value[i], item(key, i), beatSeconds, recipe.tones);
            }
        } else {
            throw RecipeError(key,
                "unknown key of a sound recipe (tones, tracks, volume, gap, rise, voices, duck, group, loop, "
                "tempo, beats, note)");
        }
    }
    // A track of nothing but rests adds no tones, so it ends here too.
    if (recipe.tones.empty()) throw RecipeError("tones", "a sound needs at least one tone or note to play");
    if (recipe.loop) {
        // A "beats" that was given is at least 1, so 0 means it was left out.
        if (beats <= 0.0f) throw RecipeError("beats", "a loop needs its length in beats");
        // 16 beats at a tempo of 120 make a loop of 8 s.
        recipe.loopSeconds = beats * beatSeconds;
        if (recipe.loopSeconds > kLongestLoop)
            throw RecipeError("beats",
                "a loop of " + std::to_string(int(recipe.loopSeconds)) + " s is longer than " +
                    std::to_string(int(kLongestLoop)) + " s");
        // Only the start must lie inside the loop. A note may ring on past the end, as the synth
        // wraps its tail round to the beginning.
        for (std::size_t i = 0; i < recipe.tones.size(); ++i)
            if (recipe.tones[i].at >= recipe.loopSeconds)
                throw RecipeError("tones",
                    "a note starts after the loop's end (" + std::to_string(i + 1) + ". of the tones and notes)");
    } else {
        if (beats > 0.0f) throw RecipeError("beats", "only a loop has a length in beats");
        // Can only be asked once the tones are all in, and counts the last release as well.
        if (recipe.seconds() > kLongestEffect)
            throw RecipeError("tones",
                "the sound lasts " + std::to_string(recipe.seconds()) + " s, longer than " +
                    std::to_string(int(kLongestEffect)) + " s: make it a loop");
    }
    return recipe;
}

}  // namespace escort
