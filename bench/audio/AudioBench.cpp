#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/core/sound/GameMusic.h"
#include "game/core/sound/GameSoundEffects.h"
#include "game/core/sound/SePlayer.h"
#include "game/core/sound/SongRenderer.h"

namespace {

// All five effects, as the sound manager builds them at start-up.
void BM_GenerateSoundEffects(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::GameSoundEffects::Clips());
}
BENCHMARK(BM_GenerateSoundEffects)->Unit(benchmark::kMillisecond);

// One music loop, synthesised on its worker thread (or at its first Play).
void BM_GenerateMusicTrack(benchmark::State& state) {
  const game::Song song = game::GameMusic::Score(static_cast<game::BGM>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game::SongRenderer::RenderPcm(song));
  state.SetLabel(song.name);
}
BENCHMARK(BM_GenerateMusicTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A button press: the effect player finding a channel and starting the chime (silent backend; the
// mixer backend adds one SDL_mixer channel start).
void BM_SePlayerPlay(benchmark::State& state) {
  engine::Engine engine;
  auto audio = engine::AudioSystem::OpenSilent();
  game::SePlayer player;
  player.audioClips = game::GameSoundEffects::Clips();
  player.Init(engine::GameObject::Create("sound"));
  int played = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(player.Play(game::SE::Ok, 1.0f, false));
    if (++played % game::SePlayer::SE_MAX == 0) {
      state.PauseTiming();
      player.StopAll();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SePlayerPlay);

void BM_AudioSourcePlay(benchmark::State& state) {
  engine::Engine engine;
  auto audio = engine::AudioSystem::OpenSilent();
  auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->setClip(game::GameSoundEffects::Clips()[0]);
  for (auto _ : state) source->Play();
}
BENCHMARK(BM_AudioSourcePlay);

}  // namespace
