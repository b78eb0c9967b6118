#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/EmbeddedServer.h"
#include "backend/RunVerifier.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "sim/contract/ServerContract.h"
#include "sim/race/RaceBook.h"
#include "sim/race/Redrive.h"
#include "sim/replay/ReplayJson.h"

namespace {

constexpr char kKey[] = "redrivebenchaccesskey";
constexpr char kTuning[] = R"({"speed":1,"steering":3,"accel":0})";

std::string Assets() {
  const char* env = std::getenv("MOWRACE_ASSETS");
  return env != nullptr ? env : MOWRACE_SOURCE_ASSETS;
}

// A real run of a little over 90 s: the autopilot's three laps of Track0005 in the game's own race,
// with the positions a game would send (the server's drive of it, sampled as the game samples).
struct NinetySecondRun {
  sim::RaceBook book;
  std::string inputJson;
  sim::InputRecord inputs;
  int64_t recordMs = 0;
  std::string replayJson;

  static const NinetySecondRun& Get() {
    static const NinetySecondRun run = [] {
      NinetySecondRun r{sim::RaceBook::Load(Assets())};
      engine::Engine engine;
      engine::Resources::SetRoot(Assets());
      game::DataManager::ResetInstance();
      const game::AutopilotResult result = game::RunAutopilot("Track0005");
      if (!result.finished) std::abort();
      r.inputJson = result.inputJson;
      r.inputs = *sim::InputRecord::Read(r.inputJson, game::contract::limit::kMaxInputSteps, nullptr);
      r.recordMs = static_cast<int64_t>(result.total * 1000.0f);
      r.replayJson = game::ReplayJson::Write(
          sim::Redrive(*r.book.Find("Track0005"), r.inputs.tuning, r.inputs, true).path);
      game::DataManager::ResetInstance();
      return r;
    }();
    return run;
  }
};

// The drive alone: ~4,600 fixed steps of the motion model, the field and the lap rule.
void BM_RedriveNinetySecondRun(benchmark::State& state) {
  const NinetySecondRun& run = NinetySecondRun::Get();
  const sim::RaceSetup& setup = *run.book.Find("Track0005");
  for (auto _ : state) {
    const sim::RedriveResult result = sim::Redrive(setup, run.inputs.tuning, run.inputs);
    benchmark::DoNotOptimize(result.finishStep);
  }
  state.counters["steps"] = static_cast<double>(run.inputs.StepCount());
}
BENCHMARK(BM_RedriveNinetySecondRun)->Unit(benchmark::kMicrosecond);

// What one upload costs the server on top of today's checks: reading the inputs, driving them, judging
// the time and writing the driven ghost.
void BM_VerifyNinetySecondUpload(benchmark::State& state) {
  const NinetySecondRun& run = NinetySecondRun::Get();
  const backend::RunVerifier verifier(sim::RaceBook::Load(Assets()));
  for (auto _ : state) {
    const auto outcome = verifier.Check("0005", kTuning, run.inputJson, run.recordMs, true);
    if (!outcome.verified) state.SkipWithError("the run did not verify");
    benchmark::DoNotOptimize(outcome.drivenReplay.data());
  }
}
BENCHMARK(BM_VerifyNinetySecondUpload)->Unit(benchmark::kMicrosecond);

// Uploads of that run through the real server on loopback (SQLite), from several clients at once.
// Arg 0: as today, positions only (no inputs, nothing driven). Arg 1: with the inputs, driven again.
class UploadServer {
 public:
  static UploadServer& Get() {
    static UploadServer server;
    return server;
  }
  int port() const { return port_; }

 private:
  UploadServer() {
    dir_ = std::filesystem::temp_directory_path() / ("mowrace-redrive-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    backend::ServerConfig config;
    config.database = (dir_ / "bench.sqlite").string();
    config.apiKey = kKey;
    config.assetsDir = Assets();
    server_ = std::make_unique<backend::EmbeddedServer>(config);
    port_ = server_->Start();
  }
  ~UploadServer() {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<backend::EmbeddedServer> server_;
  int port_ = 0;
};

std::string Body(const httplib::Params& fields) {
  std::string body = "api=" + std::string(kKey);
  for (const auto& [name, value] : fields)
    body += "&" + name + "=" + httplib::detail::encode_query_param(value);
  return body;
}

// Every upload is a player's first record on the course, so each one is stored with its ghost, as a
// new best is: the work a busy server does for the uploads that change its rankings.
constexpr int kUploadsPerThread = 400;

void BM_UploadThroughput(benchmark::State& state) {
  const NinetySecondRun& run = NinetySecondRun::Get();
  const bool withInputs = state.range(0) == 1;
  httplib::Client client("127.0.0.1", UploadServer::Get().port());
  client.set_keep_alive(true);
  const std::string create = std::string("/api/") + game::contract::script::kCreateUser;
  std::vector<std::string> bodies;
  for (int i = 0; i < kUploadsPerThread; ++i) {
    const auto user =
        client.Post(create.c_str(), Body({{"name", "Bench"}}), "application/x-www-form-urlencoded");
    if (!user || user->status != 200) {
      state.SkipWithError("no user");
      return;
    }
    httplib::Params fields{{"user_id", nlohmann::json::parse(user->body)["user_id"].dump()},
                           {"name", "Bench"},
                           {"record", std::to_string(run.recordMs)},
                           {"score", "0"},
                           {"track_id", "0005"},
                           {"tuning_data", kTuning},
                           {"replay_data", run.replayJson},
                           {"attachment_id", "0"}};
    if (withInputs) fields.emplace("input_data", run.inputJson);
    bodies.push_back(Body(fields));
  }
  const std::string insert = std::string("/api/") + game::contract::script::kInsertRecord;
  size_t next = 0;
  for (auto _ : state) {
    const auto reply =
        client.Post(insert.c_str(), bodies[next++ % bodies.size()], "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200) {
      state.SkipWithError("an upload failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UploadThroughput)->Arg(0)->Arg(1)->Threads(8)->Iterations(kUploadsPerThread)->UseRealTime();

}  // namespace
