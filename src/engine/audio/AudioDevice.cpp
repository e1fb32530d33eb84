#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace escort {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void unheard(const char*, int, const char*, int, const char*, ...) { }

// ALSA, which SDL loads on Linux, prints a screenful of its own to standard error when there is
// no sound card; the one line below says all of it.
void quietenAlsa()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&unheard);
    dlclose(alsa);
}
#else
void quietenAlsa() { }
#endif

}  // namespace

void AudioDevice::fill(void* mixer, std::uint8_t* stream, int bytes)
{
    static_cast<Mixer*>(mixer)->mix(
        std::span<float>(reinterpret_cast<float*>(stream), std::size_t(bytes) / sizeof(float)));
}

AudioDevice::AudioDevice(Mixer& mixer, std::ostream& notices) : mixer_(mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        notices << "escort: no sound here (" << SDL_GetError() << "): the game plays on silent\n";
        return;
    }
    started_ = true;
    quietenAlsa();
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // about 21 ms: late enough never to starve, soon enough to feel at once
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = &mixer_;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the card takes, so the mixer's rate holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        notices << "escort: the sound device cannot be opened (" << SDL_GetError() << "): the game plays on silent\n";
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice()
{
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace escort
