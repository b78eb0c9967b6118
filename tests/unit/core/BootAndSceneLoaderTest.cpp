#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/BaseScene.h"
#include "game/core/GameBoot.h"
#include "game/core/SceneLoader.h"

namespace {

using engine::GameObject;

TEST(GameBootTest, RunsTheStepsOnceInTheFixedOrderBeforeTheFirstUpdate) {
  engine::Engine engine;
  std::vector<std::string> order;
  auto* boot = GameObject::Create("Boot")->AddComponent<game::GameBoot>();
  auto note = [&](const char* step) { return [&order, step] { order.push_back(step); }; };
  game::GameBoot::Steps steps;
  // Filled in scrambled order on purpose: the boot component owns the order, not the caller.
  steps.firstScene = note("title");
  steps.dataLoad = note("data");
  steps.signIn = note("sign-in");
  steps.sceneManagerInit = note("scenes");
  steps.progressLoad = note("progress");
  steps.adsInit = note("ads");
  steps.eventInit = note("events");
  boot->SetSteps(std::move(steps));
  EXPECT_TRUE(order.empty());
  engine.Frame(0.016f);
  engine.Frame(0.016f);
  EXPECT_EQ(order,
            (std::vector<std::string>{"sign-in", "ads", "data", "progress", "events", "scenes", "title"}));
  EXPECT_TRUE(boot->booted());
}

struct Host : engine::Component {};

engine::Sequence LoadThenUnload(std::vector<std::string>& log) {
  co_await game::SceneLoader::LoadAsync("Track0001", engine::LoadSceneMode::Additive);
  log.push_back(engine::SceneManager::GetSceneByName("Track0001") ? "loaded" : "missing");
  co_await game::SceneLoader::UnloadAsync("Track0001");
  log.push_back(engine::SceneManager::GetSceneByName("Track0001") ? "still-there" : "unloaded");
}

TEST(SceneLoaderTest, LoadAndUnloadWaitForTheEngineAndKeepTheBaseScene) {
  engine::Engine engine;
  engine::SceneManager::AddSceneSource([](std::string_view name, engine::Scene& scene) {
    if (name != "Track0001") return false;
    GameObject::Create("Main", nullptr, &scene);
    return true;
  });
  auto* host = GameObject::Create("RootUI")->AddComponent<Host>();
  std::vector<std::string> log;
  auto handle = host->StartSequence(LoadThenUnload(log));
  // The cap of ten frames ends the loop even if the load never completes; the log comparison then
  // fails instead of the test hanging.
  for (int i = 0; i < 10 && handle.running(); ++i) engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "unloaded"}));
  // RootUI was created outside Track0001's scene, so unloading that scene must leave it alive.
  EXPECT_NE(engine::FindGameObject("RootUI"), nullptr);
}

TEST(BaseSceneTest, DefaultStepsFinishOnTheirFirstStep) {
  engine::Engine engine;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  struct Plain : game::BaseScene {
    Plain() : BaseScene(game::SceneType::Home) {}
  } scene;
  using Step = engine::Sequence (game::BaseScene::*)();
  for (Step step : {&game::BaseScene::OnBeforeEnter, &game::BaseScene::OnEnter, &game::BaseScene::OnExit,
                    &game::BaseScene::OnAfterExit}) {
    // No Frame call follows, so a step that waited even one frame would still be running at the
    // check.
    auto handle = host->StartSequence((scene.*step)());
    EXPECT_FALSE(handle.running());
  }
  EXPECT_EQ(scene.sceneType, game::SceneType::Home);
}

}  // namespace
