#pragma once
// Making every recipe into samples takes longer than drawing a window's first frame. A desktop
// makes them on every core at once, on threads of its own, begun once that frame is shown. A
// browser here has no threads: it makes a few between frames, on the game's own thread, for as
// long as a frame can spare (SoundMaker.web.cpp).

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/SoundBank.h"

namespace escort {

// Makes each of the bank's sounds from recipeAt(index), here and now, and returns once they are
// all made, or once `stopped` says so, leaving the rest silent. Says whether all were made.
bool makeSounds(SoundBank& bank, const std::function<const SoundRecipe&(std::size_t)>& recipeAt,
    const std::function<bool()>& stopped = {});

// A window's sounds, made away from its frames from recipes copied out of the book (the game may
// read more into it meanwhile).
class SoundMaker {
public:
    explicit SoundMaker(std::vector<SoundRecipe> recipes);
    // Stops the making, and waits for what was begun.
    ~SoundMaker();
    SoundMaker(const SoundMaker&) = delete;
    SoundMaker& operator=(const SoundMaker&) = delete;

    // After a frame is shown, on the game's thread: the first call begins the making.
    void work();
    // The bank once every sound is made, the first time it is asked for; null before and after.
    std::unique_ptr<SoundBank> takeMade();

private:
    struct Making;
    std::unique_ptr<Making> making_;
};

}  // namespace escort
