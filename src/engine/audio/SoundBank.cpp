#include "engine/audio/SoundBank.h"

namespace escort {

SoundBank::SoundBank(const SoundBook& book, int sampleRate) : sampleRate_(sampleRate)
{
    sounds_.reserve(book.size());
    for (std::size_t i = 0; i < book.size(); ++i)
        sounds_.push_back({renderSound(book.at(i), sampleRate), book.at(i).loop});
}

}  // namespace escort
