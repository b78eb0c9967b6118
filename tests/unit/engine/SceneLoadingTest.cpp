/*
 * Checks asynchronous scene loading and unloading against a source that builds scenes in code.
 * LoadSceneAsync and UnloadSceneAsync return an operation, and the tests run engine.Frame before
 * they read its outcome. Setup adds a RootUI object outside the Track scenes, so the tests can
 * tell lasting objects from those that come and go with a loaded scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

class SceneLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::AddSceneSource([](std::string_view name, engine::Scene& scene) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "Track0001" passes, while "NoSuchScene" is declined by returning false.
      if (name.rfind("Track", 0) != 0) return false;
      // The scene argument makes Main a root of the scene being loaded; Stage then joins it
      // through its parent.
      auto* main = GameObject::Create("Main", nullptr, &scene);
      GameObject::Create("Stage", main);
      return true;
    });
    GameObject::Create("RootUI");
  }
  Engine engine;
};

TEST_F(SceneLoadingTest, AdditiveLoadCompletesOnALaterFrameAndLeavesTheBaseScene) {
  auto op = SceneManager::LoadSceneAsync("Track0001", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetSceneByName("Track0001"), nullptr);
  engine.Frame(0.016f);
  ASSERT_TRUE(op->isDone);
  EXPECT_TRUE(op->error.empty());
  auto* track = SceneManager::GetSceneByName("Track0001");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->GetRootGameObjects().size(), 1u);
  EXPECT_NE(engine::FindGameObject("Main/Stage"), nullptr);
  EXPECT_NE(engine::FindGameObject("RootUI"), nullptr);
  EXPECT_EQ(SceneManager::ActiveScene(), &SceneManager::BaseScene());  // additive keeps the active scene
}

TEST_F(SceneLoadingTest, UnloadRemovesOnlyTheAddedScene) {
  SceneManager::LoadSceneAsync("Track0001", LoadSceneMode::Additive);
  engine.Frame(0.016f);
  auto op = SceneManager::UnloadSceneAsync("Track0001");
  engine.Frame(0.016f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetSceneByName("Track0001"), nullptr);
  EXPECT_EQ(engine::FindGameObject("Main"), nullptr);
  EXPECT_NE(engine::FindGameObject("RootUI"), nullptr);
  // The base scene counts, so 1 means that no added scene is left.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneLoadingTest, SingleModeReplacesAddedScenesButNeverTheBaseScene) {
  SceneManager::LoadSceneAsync("Track0001", LoadSceneMode::Additive);
  engine.Frame(0.016f);
  SceneManager::LoadSceneAsync("Track0002", LoadSceneMode::Single);
  engine.Frame(0.016f);
  EXPECT_EQ(SceneManager::GetSceneByName("Track0001"), nullptr);
  EXPECT_NE(SceneManager::GetSceneByName("Track0002"), nullptr);
  EXPECT_NE(engine::FindGameObject("RootUI"), nullptr);
  // Unloading the base scene is refused through the operation: it completes with an error and
  // RootUI stays.
  auto op = SceneManager::UnloadSceneAsync(SceneManager::kBaseSceneName);
  engine.Frame(0.016f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->error.empty());
  EXPECT_NE(engine::FindGameObject("RootUI"), nullptr);
}

TEST_F(SceneLoadingTest, UnknownSceneReportsDoneWithAnError) {
  auto op = SceneManager::LoadSceneAsync("NoSuchScene", LoadSceneMode::Additive);
  engine.Frame(0.016f);
  EXPECT_TRUE(op->isDone);
  // A failed load still completes, so code that polls isDone does not wait forever and must read
  // error to learn the outcome.
  EXPECT_FALSE(op->error.empty());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
