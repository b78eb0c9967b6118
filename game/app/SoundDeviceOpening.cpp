#include "game/app/SoundDeviceOpening.h"

#include <SDL_thread.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace game {

SoundDeviceOpening::~SoundDeviceOpening() {
  if (opening_.valid()) opening_.wait();
}

void SoundDeviceOpening::Start() {
  if (opening_.valid()) return;
  auto open = [] {
    Opened opened;
    opened.device = engine::MixerAudioBackend::Open({}, &opened.error);
    // SDL frees what it keeps per thread (its error text) only for threads it made itself.
    SDL_TLSCleanup();
    return opened;
  };
  try {
    opening_ = std::async(std::launch::async, open);
  } catch (const std::system_error&) {
    // No thread to be had: open it here and now.
    std::promise<Opened> done;
    done.set_value(open());
    opening_ = done.get_future();
  }
}

std::unique_ptr<engine::AudioSystem> SoundDeviceOpening::TakeIfOpen() {
  if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return nullptr;
  Opened opened = opening_.get();
  if (opened.device) return std::make_unique<engine::AudioSystem>(std::move(opened.device));
  std::fprintf(stderr, "audio: no sound device (%s); running silent\n", opened.error.c_str());
  return engine::AudioSystem::OpenSilent();
}

}  // namespace game
