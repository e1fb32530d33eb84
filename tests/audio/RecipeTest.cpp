// Sound recipes as data: what a recipe file says and how a mistake in one is named, the notes
// and patterns it is written in, the climb of a rising sound, and the names scenes give sounds,
// resolved when the scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/audio/SoundBook.h"
#include "support/RunEscort.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Recipes reach the code under test by three routes. The plain tests parse JSON text in memory
// through this helper and look at the fields of the recipe that comes back. The fixture's tests
// write files and go through SoundBook or the scene loader, since file names, indices and error
// prefixes exist only there. The last test runs the escort program itself and searches its output.
// Expected errors are compared as prefixes, so a message may go on after the part that is listed.
SoundRecipe read(const std::string& text, const std::string& name = "test")
{
    return readSoundRecipe(nlohmann::json::parse(text), name);
}

// A recipe file in a fresh sounds/ folder of a fresh assets folder.
class RecipeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the folder's name, so two tests of this fixture do
        // not share a folder even when they run at the same time.
        assets_ =
            freshFolder("recipes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An ofstream makes no folders: without this one, each write would fail without a word and
        // the tests would see missing recipes.
        fs::create_directories(assets_ / "sounds");
    }
    void TearDown() override { fs::remove_all(assets_); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a book looks for it. Writing a name again replaces the file, which the table of mistakes
    // relies on.
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(assets_ / "sounds" / (name + ".json")) << text;
    }

    // The assets root, not the sounds folder: TemplateLibrary is given this path as it is,
    // SoundBook the sounds/ folder under it.
    fs::path assets_;
};

TEST(Recipes, NotesAreNamedAsOnAStave)
{
    const struct {
        const char* note;
        float hertz;  // 0: no note
    } cases[] = {
        {"A4", 440.0f},
        {"A5", 880.0f},
        {"C4", 261.626f},
        {"C#4", 277.183f},
        {"Db4", 277.183f},
        {"Bb2", 116.541f},
        {"A0", 27.5f},
        {"C-1", 8.176f},
        {"H4", 0.0f},
        {"a4", 0.0f},
        {"C", 0.0f},
        {"C10", 0.0f},
        {"C#", 0.0f},
        {"C4x", 0.0f},
    };
    // Pitches are equal-tempered from A4: C4 lies nine semitones below, 440 * 2^(-9/12) = 261.626
    // Hz. The tolerance of 0.01 Hz still tells neighbours apart at the bottom, where a semitone
    // above C-1 is about half a hertz. Names that are refused must come back as 0, not as an
    // exception.
    for (const auto& c : cases) EXPECT_NEAR(noteFrequency(c.note), c.hertz, 0.01f) << c.note;
}

TEST(Recipes, ATrackOfNotesBecomesTonesOnItsBeats)
{
    // At 120 a minute a beat is half a second; a step of 0.5 is a quarter of a second.
    const SoundRecipe r = read(R"({"tempo": 120, "tracks": [
        {"wave": "square", "step": 0.5, "gate": 0.5, "bend": 12, "start": 1, "notes": "A4 . - C5 - - | x"}]})");
    // Counted in steps from 0: A4 on 0, a rest on 1, a hold with nothing to hold on 2, C5 on 3
    // held through 4 and 5, then x on 6, the bar taking no step. The assertion stops the test here
    // if the count is off, as the lines below index all three tones.
    ASSERT_EQ(r.tones.size(), 3u) << "a rest, and a hold after a rest, play nothing; bars count for nothing";
    EXPECT_FLOAT_EQ(r.tones[0].at, 0.5f);  // the start is a beat in
    EXPECT_FLOAT_EQ(r.tones[0].length, 0.125f);  // one step, half of it sounding
    EXPECT_FLOAT_EQ(r.tones[0].pitchFrom, 440.0f);
    EXPECT_FLOAT_EQ(r.tones[0].pitchTo, 880.0f);  // bent an octave up over the note
    EXPECT_EQ(r.tones[0].wave, Wave::Square);
    EXPECT_FLOAT_EQ(r.tones[1].at, 0.5f + 3 * 0.25f);
    // The gate applies to the whole held note: three steps are 0.75 s, half of that is 0.375 s.
    // Gating only the last step would give 0.625 s.
    EXPECT_FLOAT_EQ(r.tones[1].length, 3 * 0.125f);  // held on for two more steps
    EXPECT_NEAR(r.tones[1].pitchFrom, 523.25f, 0.01f);
    // The track names no pitch of its own, so this is also the default, 440 Hz.
    EXPECT_FLOAT_EQ(r.tones[2].pitchFrom, 440.0f) << "x hits at the track's pitch";
}

TEST(Recipes, ALoopLastsItsBeatsAndAnEffectUntilItsLastRelease)
{
    const SoundRecipe loop = read(R"({"loop": true, "tempo": 90, "beats": 6, "tracks": [{"notes": "C4 E4"}]})");
    // Six beats of 60/90 s make 4 s. The length comes from the beats alone; the two notes do not
    // have to fill it.
    EXPECT_FLOAT_EQ(loop.seconds(), 4.0f);
    const SoundRecipe effect = read(R"({"tones": [{"length": 0.2, "envelope": {"release": 0.1}},
        {"at": 0.25, "length": 0.1, "envelope": {"release": 0.3}}]})");
    // The first tone is over at 0.2 + 0.1 = 0.3 s, the second at 0.25 + 0.1 + 0.3 = 0.65 s, and
    // the later end counts.
    EXPECT_FLOAT_EQ(effect.seconds(), 0.65f);
    EXPECT_FALSE(effect.loop);
    EXPECT_FLOAT_EQ(effect.gap, 0.03f) << "the gap a sound keeps unless its recipe says";
    EXPECT_EQ(effect.mixing.voices, 2) << "and its voices";
    EXPECT_EQ(effect.mixing.duck, 0.0f);
    EXPECT_EQ(effect.mixing.group, SoundGroup::World) << "a sound is the level's unless it says";
    // An empty tone is valid and takes every default, which keeps recipes short where only the
    // outer keys matter. The mixing is copied out, so it outlives the temporary recipe.
    const Mixing stinger = read(R"({"voices": 1, "duck": 6, "group": "screen", "tones": [{}]})").mixing;
    EXPECT_EQ(stinger.voices, 1);
    EXPECT_FLOAT_EQ(stinger.duck, 6.0f);
    EXPECT_EQ(stinger.group, SoundGroup::Screen);
    const SoundRecipe noise = read(R"({"tones": [{"wave": "noise"}, {"wave": "noise", "pitch": 500}]})");
    // A frequency of 0 marks noise without a pitch, so the pitched default must not be filled in
    // for this wave.
    EXPECT_EQ(noise.tones[0].pitchFrom, 0.0f) << "unpitched noise is white";
    EXPECT_EQ(noise.tones[1].pitchFrom, 500.0f);
}

TEST(Recipes, ARisingSoundClimbsItsStepsAnOctaveAtATimeUpToItsTop)
{
    const Rise pentatonic = read(R"({"rise": {"steps": [0, 2, 4, 7, 9], "top": 19}, "tones": [{}]})").rise;
    const struct {
        std::int32_t step;
        float semitones;
    } scale[] = {{-3, 0}, {0, 0}, {1, 2}, {4, 9}, {5, 12}, {6, 14}, {7, 16}, {8, 19}, {9, 19}, {1000000, 19}};
    // Five steps make a round and each further round adds 12: step 6 is 12 + 2 = 14, step 8 is 12
    // + 7 = 19. Step 9 would be 12 + 9 = 21 and is held at the top of 19.
    for (const auto& c : scale) EXPECT_FLOAT_EQ(pentatonic.semitonesAt(c.step), c.semitones) << c.step;
    // Each pitch is made apart: steps 0 to 8, the top reached at 8 and kept from there.
    EXPECT_EQ(pentatonic.pitches(), 9u);
    EXPECT_EQ(pentatonic.pitchOf(-3), 0u);
    EXPECT_EQ(pentatonic.pitchOf(4), 4u);
    EXPECT_EQ(pentatonic.pitchOf(1000000), 8u);
    const Rise even = read(R"({"rise": {"semitones": 0.5}, "tones": [{}]})").rise;
    EXPECT_FLOAT_EQ(even.semitonesAt(10), 5.0f);
    EXPECT_FLOAT_EQ(even.semitonesAt(-4), 0.0f) << "a count below 0 plays the first step";
    EXPECT_FLOAT_EQ(even.semitonesAt(100), 24.0f) << "the top is two octaves unless the recipe says";
    // 24 semitones at half a semitone a step are 48 steps, and step 0 makes 49 pitches.
    EXPECT_EQ(even.pitches(), 49u);
    // A round of steps that climbs past the top before its end: the top from that step on.
    const Rise steep = read(R"({"rise": {"steps": [0, 10, 3], "top": 9}, "tones": [{}]})").rise;
    // Step 1 would be 10 and is cut to 9, but step 2 falls back to 3, so the count of pitches
    // cannot stop where the top is first touched. From step 3 on the values are 12, 22, 15 and
    // higher, all cut to 9, so steps 0 to 3 are enough.
    EXPECT_EQ(steep.pitches(), 4u) << "0, 9, 3, then 9 for good";
    const SoundRecipe flat = read(R"({"tones": [{}]})");
    EXPECT_FALSE(flat.rise.any());
    // A sound that does not rise still has one pitch, so code that renders pitch by pitch makes it
    // once instead of not at all.
    EXPECT_EQ(flat.rise.pitches(), 1u);
    EXPECT_EQ(flat.rise.pitchOf(7), 0u);
}

TEST_F(RecipeFiles, AMistakeIsNamedByItsFileAndWhereInIt)
{
    // Positions in a path such as tones[0] count from 0, while the step of a bad note counts from
    // 1: Q4 is the third token and is reported as step 3. The rise refused for its number of
    // pitches would need 24 / 0.25 + 1 = 97 of them.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"tones": [{"wave": "sqare"}]})",
            R"(sounds/bad.json: tones[0].wave: expected one of sine, square, triangle, saw, noise, found the text "sqare")"},
        {R"({"tones": [{"pitch": "H4"}]})", R"(sounds/bad.json: tones[0].pitch: "H4" is no note)"},
        {R"({"tones": [{"pitch": [440]}]})", "sounds/bad.json: tones[0].pitch: expected [from, to]"},
        {R"({"tones": [{"pitch": 5}]})", "sounds/bad.json: tones[0].pitch: expected a number from 10 to 20000"},
        {R"({"tones": [{"envelope": {"sustain": 2}}]})",
            "sounds/bad.json: tones[0].envelope.sustain: expected a number"},
        {R"({"tones": [{"envelope": {"hold": 1}}]})",
            "sounds/bad.json: tones[0].envelope.hold: unknown key of an envelope"},
        {R"({"tones": [{}], "volumes": 3})", "sounds/bad.json: volumes: unknown key of a sound recipe"},
        {R"({"tones": [{}], "voices": 0})", "sounds/bad.json: voices: expected a number from 1 to 16"},
        {R"({"tones": [{}], "voices": 2.5})", "sounds/bad.json: voices: expected a whole number of voices"},
        {R"({"tones": [{}], "duck": 30})", "sounds/bad.json: duck: expected a number from 0 to 24"},
        {R"({"tones": [{}], "group": "menu"})",
            R"(sounds/bad.json: group: expected one of world, screen, found the text "menu")"},
        {R"({"tones": [{"vibrato": {"depth": 1}}]})", "sounds/bad.json: tones[0].vibrato: a vibrato needs its rate"},
        {R"({"tones": [{"vibrato": {"rate": 5, "speed": 1}}]})",
            "sounds/bad.json: tones[0].vibrato.speed: unknown key of a vibrato"},
        {R"({"tones": [{}], "volume": 40})", "sounds/bad.json: volume: expected a number from -60 to 12"},
        {R"({"tones": []})", "sounds/bad.json: tones: a sound needs at least one tone"},
        {R"({"tracks": [{"notes": "C4 E4 Q4"}]})", R"(sounds/bad.json: tracks[0].notes: "Q4" (step 3) is no note)"},
        {R"({"tracks": [{"step": 1}]})", "sounds/bad.json: tracks[0].notes: a track needs its notes"},
        {R"({"loop": true, "tones": [{}]})", "sounds/bad.json: beats: a loop needs its length in beats"},
        {R"({"beats": 4, "tones": [{}]})", "sounds/bad.json: beats: only a loop has a length in beats"},
        {R"({"loop": true, "beats": 4, "tones": [{"at": 3}]})",
            "sounds/bad.json: tones: a note starts after the loop's end"},
        {R"({"tones": [{"length": 11}]})", "sounds/bad.json: tones: the sound lasts"},
        {R"({"rise": {"steps": []}, "tones": [{}]})", "sounds/bad.json: rise.steps: expected a list of semitones"},
        {R"({"rise": {"top": 12}, "tones": [{}]})", "sounds/bad.json: rise: a rise climbs by its"},
        {R"({"rise": {"semitones": 0.25, "top": 24}, "tones": [{}]})",
            "sounds/bad.json: rise: it climbs through more than 64 pitches before its top"},
        {R"([1, 2])", "sounds/bad.json: a sound recipe is an object"},
        {R"({"tones": [{}],)", "sounds/bad.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        write("bad", c.text);
        // A new book for each case, so the size checked below can only come from this case's file.
        SoundBook book(assets_ / "sounds");
        try {
            book.get("bad");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LoadError& e) {
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test. An exception of another type is not caught here and fails the whole test.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what() << "\n  for " << c.text;
        }
        EXPECT_EQ(book.size(), 0u) << "a broken recipe is not kept";
    }
    SoundBook book(assets_ / "sounds");
    EXPECT_THROW(book.get("missing"), LoadError);
    EXPECT_THROW(book.get("../scenes/runner"), LoadError) << "a name is a file name of sounds/, nothing else";
}

TEST_F(RecipeFiles, ABookReadsEachRecipeOnceAndKeepsItsIndex)
{
    // Written and first read out of alphabetical order, so that an index given by sorted names
    // would show up as wrong.
    write("b_second", R"({"tones": [{}]})");
    write("a_first", R"({"tones": [{}]})");
    write("broken", R"({"tones": 1})");
    SoundBook book(assets_ / "sounds");
    const SoundRecipe& b = book.get("b_second");
    EXPECT_EQ(b.index, 0u);
    // The same address, not merely an equal recipe: a second get hands back the stored one.
    EXPECT_EQ(&book.get("b_second"), &b);
    // Unlike get, readAll does not throw at a broken file: it collects the error and goes on, so
    // one bad recipe does not hide the others.
    const auto errors = book.readAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file(), "sounds/broken.json");
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book.find("b_second")->index, 0u) << "what was read keeps its index";
    EXPECT_EQ(book.find("a_first")->index, 1u);
    // find answers with null for a name the book does not hold, where get would throw.
    EXPECT_EQ(book.find("broken"), nullptr);
}

TEST_F(RecipeFiles, AScenesSoundNamesAreResolvedWhenItLoads)
{
    write("blip", R"({"tones": [{}]})");
    write("hum", R"({"loop": true, "beats": 4, "tones": [{}]})");
    write("broken", R"({"tones": [{"wave": 1}]})");
    // The music defaults to a valid loop, so a case that varies only the tap sound can fail only
    // for that sound.
    const auto scene = [](const std::string& sound, const std::string& music = "hum") {
        return R"({"settings": {"music": ")" + music + R"("}, "objects": [{"name": "Box", "components": [
            {"type": "TapCollider", "sound": ")" +
            sound + R"("}]}]})";
    };
    TemplateLibrary templates(assets_);
    // broken.json lies in the same folder and does no harm here, since this scene does not name
    // it.
    EXPECT_NO_THROW(loadSceneText(scene("blip"), "scenes/test.json", templates));
    EXPECT_NO_THROW(loadSceneText(scene(""), "scenes/test.json", templates)) << "an empty name plays nothing";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {scene("blop"), "scenes/test.json: Box: TapCollider.sound: sounds/blop.json: no such sound recipe"},
        {scene("Blip"), R"(scenes/test.json: Box: TapCollider.sound: "Blip" is no sound name)"},
        {scene("broken"),
            "scenes/test.json: Box: TapCollider.sound: sounds/broken.json: tones[0].wave: expected one of"},
        {scene("blip", "hmm"), "scenes/test.json: settings.music: sounds/hmm.json: no such sound recipe"},
    };
    for (const auto& c : cases) {
        try {
            loadSceneText(c.text, "scenes/test.json", templates);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(RecipeCheck, TheCheckListsEverySoundAndFailsOneTooLoudForTheMusic)
{
    // Without a folder the command checks the game's own sounds, so a shipped recipe that breaks a
    // rule fails this test too.
    const auto check = runEscort("check");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("sounds/play_loop.json: loop, "), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("sounds/coin_home.json: effect, "), std::string::npos) << check.output;

    const auto folder = freshFolder("loud-sounds") / "sounds";
    fs::create_directories(folder);
    // The only loop in the folder, and so the music the effects are measured against. It is set
    // low, at -30 dB, so that bang at -6 dB stands far above it while polite at -28 dB passes.
    std::ofstream(folder / "hum.json")
        << R"({"loop": true, "beats": 4, "volume": -30, "tracks": [{"notes": "C4 E4 G4 E4"}]})";
    std::ofstream(folder / "bang.json") << R"({"volume": -6, "tones": [{"length": 0.3}]})";
    // At +6 dB a full sine goes past full scale, which is reported as a peak, a different
    // complaint from being too loud beside the music.
    std::ofstream(folder / "clipped.json") << R"({"volume": 6, "tones": [{"length": 0.3}]})";
    std::ofstream(folder / "polite.json") << R"({"volume": -28, "tones": [{"length": 0.3}]})";
    const auto loud = runEscort("check " + folder.string());
    EXPECT_NE(loud.exitCode, 0);
    EXPECT_NE(loud.output.find("sounds/bang.json: volume: at its loudest it is +"), std::string::npos) << loud.output;
    EXPECT_NE(loud.output.find("sounds/clipped.json: volume: it peaks +"), std::string::npos) << loud.output;
    // A sine at -28 dB: its loudest stretch 3 dB under its peak.
    EXPECT_NE(loud.output.find("polite.json: effect, 0.33 s, loudest -31.0 dB, peak -28.0 dB"), std::string::npos)
        << loud.output;
    // hum and polite are the two that pass.
    EXPECT_NE(loud.output.find("2 of 4 files load cleanly"), std::string::npos) << loud.output;
    // The parent goes, not just sounds/, as the fresh folder was made one level up.
    fs::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace escort::test
