// The online race's mower stream: how long one mower update takes from one game to the other through
// the room service on loopback, and what the opponent's copy costs the game per frame.
//
//   BM_MowerUpdateLatency/0   both games service the room every moment: the transport and dispatch alone
//   BM_MowerUpdateLatency/1   both games service it once per 60 Hz frame, as the game does, the two
//                             frames at a random phase to each other (two processes are never aligned)
//   BM_RemoteMowerFrame/0|1   one engine frame without / with the opponent's copy following its stream
//                             over a mown field (fixed steps, stream reads, its plates)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NullUIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/course/FieldLayers.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/mower/LawnMower.h"
#include "game/online/MowerPlates.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/MowerPrefabs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/room/EnetRoomService.h"
#include "room/RoomServer.h"
#include "sim/course/CourseFile.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path AssetDir() {
  if (const char* dir = std::getenv("MOWRACE_ASSETS")) return dir;
  return MOWRACE_SOURCE_ASSETS;
}

struct Player {
  game::RoomSessionManager* session = nullptr;
  game::VSRaceManager* vs = nullptr;
};

Player MakePlayer(const std::string& name, int userId, std::uint16_t port) {
  engine::GameObject* object = engine::GameObject::Create("Online " + name);
  Player p;
  p.session = object->AddComponent<game::RoomSessionManager>();
  p.vs = object->AddComponent<game::VSRaceManager>();
  p.vs->session = p.session;
  p.vs->identity = [name, userId] { return game::VSRaceManager::Identity{userId, name, 0}; };
  p.session->Configure(platform::MakeEnetRoomService(), [port] {
    platform::RoomSettings address;
    address.host = "127.0.0.1";
    address.port = port;
    return address;
  });
  return p;
}

bool Spin(const std::function<bool()>& done, const std::vector<Player*>& players, double seconds = 10.0) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (Player* p : players) p->session->Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_MowerUpdateLatency(benchmark::State& state) {
  const bool perFrame = state.range(0) == 1;
  const auto profile = std::filesystem::temp_directory_path() / "mowrace-online-bench";
  std::filesystem::create_directories(profile);
  platform::PlayerPrefs::Open(profile);
  engine::Engine engine;
  engine::Resources::SetRoot(AssetDir());
  game::MowerPrefabs::RegisterAll();
  room::RoomServer server;
  const std::uint16_t port = server.Start();
  Player a = MakePlayer("alice", 1, port);
  Player b = MakePlayer("bob", 2, port);
  a.vs->EnterRoom();
  Spin([&] { return a.session->InRoom(); }, {&a});
  b.vs->EnterRoom();
  if (!Spin([&] { return a.vs->CheckPlayerMember() && b.vs->CheckPlayerMember(); }, {&a, &b})) {
    state.SkipWithError("the two players did not meet");
    return;
  }
  game::LawnMower* own = a.vs->Spawn();
  b.vs->Spawn();
  Spin([&] { return b.vs->RemoteMower(a.session->LocalPlayerNumber()) != nullptr; }, {&a, &b});
  game::LawnMower* copy = b.vs->RemoteMower(a.session->LocalPlayerNumber());

  // The update leaves when the room client asks the writer for it; its position names it.
  std::map<int, Clock::time_point> sent;
  std::map<int, int> sends;
  engine::Ref<game::LawnMower> ownRef(own);
  a.session->service()->SetStreamWriter(a.vs->ownObjectId(),
                                        [&sent, sendsPtr = &sends, ownRef]() -> std::vector<float> {
                                          const glm::vec3 p = ownRef.get()->WriteStream();
                                          sent.emplace(static_cast<int>(p.x), Clock::now());
                                          ++(*sendsPtr)[static_cast<int>(p.x)];
                                          return {p.x, p.y, p.z};
                                        });

  std::vector<double> latencies;
  int sequence = 0;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(0, 16666);
  for (auto _ : state) {
    ++sequence;
    own->transform().setPosition({static_cast<float>(sequence), 0.0f, 0.0f});
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    if (!perFrame) {
      while (static_cast<int>(copy->nextPosition.x) != sequence && Clock::now() < deadline) {
        a.session->Pump();
        b.session->Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    } else {
      // Two games on one machine run their frames unaligned: the receiver's frame falls anywhere
      // within the sender's, a new phase for every update.
      const auto frame = std::chrono::microseconds(16667);
      auto nextA = Clock::now();
      auto nextB = nextA + std::chrono::microseconds(phase(random));
      while (static_cast<int>(copy->nextPosition.x) != sequence && Clock::now() < deadline) {
        const bool aFirst = nextA <= nextB;
        std::this_thread::sleep_until(aFirst ? nextA : nextB);
        if (aFirst) {
          a.session->Pump();
          nextA += frame;
        } else {
          b.session->Pump();
          nextB += frame;
        }
      }
    }
    const auto arrived = Clock::now();
    const auto it = sent.find(sequence);
    if (it != sent.end() && static_cast<int>(copy->nextPosition.x) == sequence)
      latencies.push_back(std::chrono::duration<double, std::milli>(arrived - it->second).count());
  }
  if (!latencies.empty()) {
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    int resent = 0;
    for (const auto& [x, n] : sends) resent += n > 1 ? 1 : 0;
    state.counters["resent"] = resent;
    state.counters["lost"] = static_cast<double>(state.iterations()) - static_cast<double>(latencies.size());
  }
  a.session->Disconnect();
  b.session->Disconnect();
  Spin([&] { return a.session->state == game::RoomSessionManager::State::NotConnect; }, {&a, &b}, 1.0);
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(profile);
}
BENCHMARK(BM_MowerUpdateLatency)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RemoteMowerFrame(benchmark::State& state) {
  const bool withCopy = state.range(0) == 1;
  engine::Engine engine;
  engine::Resources::SetRoot(AssetDir());
  game::MowerPrefabs::RegisterAll();
  game::FieldLayers::Define();
  engine::NullUIRenderer renderer;
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  auto* root = rootObject->AddComponent<engine::UIRoot>();
  root->SetScreenSize({1920, 1080});
  root->SetRenderer(&renderer);
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();

  // The course with the most field patches the game ships.
  game::CourseSceneBuilder::Build(game::CourseFile::Load("Track0007"), engine.baseScene());
  game::Stage* stage = nullptr;
  for (engine::GameObject* r : engine.baseScene().GetRootGameObjects())
    if (r->name() == "Stage") stage = r->GetComponent<game::Stage>();
  if (stage == nullptr) {
    state.SkipWithError("Track0007 has no stage");
    return;
  }
  stage->BuildFields(stage->center, stage->width, stage->height, stage->size);
  const glm::vec3 middle = stage->center + glm::vec3(stage->width * 0.5f, 0.0f, stage->height * 0.5f);
  const float radius = std::min(stage->width, stage->height) * 0.35f;
  // The race camera's view from behind and above: the copy and its plates are on screen.
  cameraObject->transform().setPosition(middle + glm::vec3(0.0f, 14.0f, -radius * 1.5f));
  cameraObject->transform().LookAt(middle);

  game::LawnMower* copy = nullptr;
  if (withCopy) {
    engine::GameObject* object = engine::Resources::Instantiate(game::VSRaceManager::MOWER_ASSET);
    copy = object->GetComponent<game::LawnMower>();
    copy->isLocallyControlled = false;
    copy->stage = stage;
    copy->Setup(game::LawnMowerData{}, game::TuningLevels{}, true, true);
    object->AddComponent<game::MowerPlates>();
    copy->SetName("bob");
    object->transform().setPosition(middle + glm::vec3(radius, 0.0f, 0.0f));
    copy->InitPositionInterpolate();
    copy->Go();
  }
  // The owner drives a loop round the field at 6 units a second; its updates come 30 times a second.
  double clock = 1.0;
  double nextUpdate = 0.0;
  for (auto _ : state) {
    clock += 1.0 / 60.0;
    if (copy != nullptr && clock >= nextUpdate) {
      nextUpdate = clock + 1.0 / 30.0;
      const float angle = static_cast<float>(clock) * 6.0f / radius;
      copy->ReadStream(clock, middle + radius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    engine.Frame(1.0f / 60.0f);
  }
  engine::UIRenderer::SetCurrent(nullptr);
}
BENCHMARK(BM_RemoteMowerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
