#include "engine/audio/OfflineMix.h"

namespace escort {

namespace {

// Every recipe is read first: the bank is made once, from the whole book.
const SoundBook& wholeBook(SoundBook& book)
{
    book.readAll();
    return book;
}

}  // namespace

OfflineMix::OfflineMix(Audio& audio, std::ostream& out)
    : audio_(audio), out_(out), bank_(wholeBook(audio.book())), mixer_(bank_)
{
    audio_.setOutput(&mixer_);
}

OfflineMix::~OfflineMix()
{
    audio_.setOutput(nullptr);
}

void OfflineMix::advance(double seconds)
{
    due_ += seconds * kSampleRate;
    const auto frames = static_cast<std::size_t>(due_);
    due_ -= double(frames);
    stereo_.resize(2 * frames);
    mixer_.mix(stereo_);
    out_.write(reinterpret_cast<const char*>(stereo_.data()), std::streamsize(stereo_.size() * sizeof(float)));
    written_ += frames;
}

}  // namespace escort
