#include "engine/audio/SoundMaker.h"

#include <chrono>

namespace escort {

namespace {

// What a frame gives to making sounds: a 60 Hz frame is 16.7 ms, and the game's own work and
// the drawing need the rest. A sound longer to make than this still takes its frame whole.
constexpr std::chrono::milliseconds kFrameShare{5};

}  // namespace

bool makeSounds(SoundBank& bank, const std::function<const SoundRecipe&(std::size_t)>& recipeAt,
    const std::function<bool()>& stopped)
{
    for (std::size_t i = 0; i < bank.size(); ++i) {
        if (stopped && stopped()) return false;
        bank.make(i, recipeAt(i));
    }
    return true;
}

struct SoundMaker::Making {
    std::vector<SoundRecipe> recipes;
    std::unique_ptr<SoundBank> bank;
    std::size_t next = 0;  // the next sound to make
};

SoundMaker::SoundMaker(std::vector<SoundRecipe> recipes) : making_(std::make_unique<Making>())
{
    making_->recipes = std::move(recipes);
    making_->bank = std::make_unique<SoundBank>(making_->recipes.size(), kSampleRate);
}

SoundMaker::~SoundMaker() = default;

void SoundMaker::work()
{
    Making& m = *making_;
    if (!m.bank) return;
    const auto start = std::chrono::steady_clock::now();
    while (m.next < m.recipes.size()) {
        m.bank->make(m.next, m.recipes[m.next]);
        ++m.next;
        if (std::chrono::steady_clock::now() - start >= kFrameShare) return;
    }
}

std::unique_ptr<SoundBank> SoundMaker::takeMade()
{
    if (making_->next < making_->recipes.size()) return nullptr;
    return std::move(making_->bank);
}

}  // namespace escort
