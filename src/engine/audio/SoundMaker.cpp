#include "engine/audio/SoundMaker.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace escort {

// The recipes are shared out over every core: a window has its sounds that much sooner.
bool makeSounds(SoundBank& bank, const std::function<const SoundRecipe&(std::size_t)>& recipeAt,
    const std::function<bool()>& stopped)
{
    const std::size_t count = bank.size();
    std::atomic<bool> cut{false};
    const auto share = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < count; i += step) {
            if (stopped && stopped()) {
                cut = true;
                return;
            }
            bank.make(i, recipeAt(i));
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < std::min(workers, count); ++w) helpers.emplace_back(share, w, workers);
        share(0, workers);
    }
    return !cut;
}

struct SoundMaker::Making {
    std::vector<SoundRecipe> recipes;
    std::unique_ptr<SoundBank> bank;  // the thread's until `made`
    std::atomic<bool> made{false};
    std::jthread thread;  // last, so it is stopped and joined before the rest goes
};

SoundMaker::SoundMaker(std::vector<SoundRecipe> recipes) : making_(std::make_unique<Making>())
{
    making_->recipes = std::move(recipes);
}

SoundMaker::~SoundMaker() = default;

void SoundMaker::work()
{
    Making& m = *making_;
    if (m.thread.joinable() || m.made) return;
    m.thread = std::jthread([&m](std::stop_token stop) {
        // At the game's own priority: a lower one is starved on a busy device, and the sounds
        // would come seconds late.
        auto bank = std::make_unique<SoundBank>(m.recipes.size(), kSampleRate);
        const bool all = makeSounds(
            *bank, [&](std::size_t i) -> const SoundRecipe& { return m.recipes[i]; },
            [&] { return stop.stop_requested(); });
        if (!all) return;
        m.bank = std::move(bank);
        m.made.store(true, std::memory_order_release);
    });
}

std::unique_ptr<SoundBank> SoundMaker::takeMade()
{
    if (!making_->made.load(std::memory_order_acquire)) return nullptr;
    return std::move(making_->bank);
}

}  // namespace escort
