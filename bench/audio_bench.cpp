// What sound costs: a second of the busiest mix (every voice taken, over the music) as the audio
// device's thread makes it, in its buffers of 1024 samples; and making every recipe into samples,
// each pitch a rising one climbs through apart, which a window does once as it opens, on every
// core at once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/Mixer.h"

namespace escort {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(ESCORT_SOURCE_ASSETS) / "sounds";

void mixOneSecond(benchmark::State& state)
{
    SoundBook book(kSounds);
    book.readAll();
    const SoundBank bank(book);
    Mixer mixer(bank);
    std::vector<float> buffer(2 * 1024);
    const std::size_t coin = book.get("coin_home").index, blast = book.get("blast").index;
    mixer.loop(book.get("play_loop").index);
    for (auto _ : state) {
        // Voices kept full: sixteen effects start each second, long and short, at varied pitches.
        for (std::size_t v = 0; v < Mixer::kVoices; ++v) mixer.start(v % 2 ? coin : blast, v);
        for (int made = 0; made < kSampleRate; made += 1024) mixer.mix(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["busiest_voices"] = double(mixer.busiestVoices());
}
BENCHMARK(mixOneSecond)->Name("audio/mix_one_second")->Unit(benchmark::kMillisecond);

void makeEverySound(benchmark::State& state)
{
    SoundBook book(kSounds);
    book.readAll();
    double seconds = 0;
    for (auto _ : state) {
        const SoundBank bank(book);
        seconds = 0;
        for (std::size_t i = 0; i < bank.size(); ++i)
            for (std::size_t p = 0; p < bank.pitches(i); ++p)
                seconds += double(bank.samples(i, p).size()) / kSampleRate;
    }
    state.counters["sounds"] = double(book.size());
    state.counters["seconds_of_sound"] = seconds;
}

// By the wall clock: the recipes are made on every core at once.
BENCHMARK(makeEverySound)->Name("audio/make_sounds")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort

BENCHMARK_MAIN();
