#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Null means nobody is listening. It is global so that a Recorder needs no reference to the
// running test.
std::vector<std::string>* journal = nullptr;

struct Recorder : engine::Component {
  std::string id;
  explicit Recorder(std::string name) : id(std::move(name)) {}
  void Note(const char* what) {
    // The check matters at teardown: the fixture resets the pointer before its Engine member is
    // destroyed, so callbacks arriving that late are dropped.
    if (journal) journal->push_back(id + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class ObjectLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  // Declared before engine, so it is destroyed after it.
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(ObjectLifecycleTest, CallbacksArriveInOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first Frame
  // and precedes Update there.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  // OnDisable comes once, and the frame that follows adds no Update for the inactive object.
  go->SetActive(false);
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable"}));
  log.clear();
  // The object was already disabled, so destroying it adds OnDestroy without a second OnDisable.
  engine::Destroy(go);
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDestroy"}));
}

TEST_F(ObjectLifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  auto* parent = GameObject::Create("parent");
  // Switched off before the child exists, so the child is inactive through its parent although its
  // own flag was not touched.
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  child->AddComponent<Recorder>("c");
  engine.Frame(0.016f);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // Both callbacks happen within SetActive; no frame is needed.
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(ObjectLifecycleTest, DestroyIsDeferredAndHandlesSeeIt) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  auto* recorder = child->AddComponent<Recorder>("c");
  engine::Ref<GameObject> parentRef(parent);
  engine::Ref<Recorder> recorderRef(recorder);
  // A handle that was not given a target tests false, just like one whose target is gone.
  engine::Ref<GameObject> never;

  engine::Destroy(parent);
  engine::Destroy(parent);  // twice is harmless
  EXPECT_TRUE(parentRef);   // still there until the frame ends
  EXPECT_TRUE(recorderRef);
  engine.Frame(0.016f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef);  // children and their components go with the parent
  EXPECT_FALSE(never);
  // The handle gives null instead of a dangling pointer; the raw pointers above must not be used
  // after the frame.
  EXPECT_EQ(parentRef.get(), nullptr);
  EXPECT_EQ(engine.baseScene().objects().size(), 0u);
}

TEST_F(ObjectLifecycleTest, DestroyingAComponentKeepsItsObject) {
  auto* go = GameObject::Create("a");
  auto* recorder = go->AddComponent<Recorder>("a");
  engine::Ref<Recorder> ref(recorder);
  engine::Destroy(recorder);
  engine.Frame(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(go->alive());
}

TEST_F(ObjectLifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : engine::Component {
    // Limits the test to one spawn; without it each later Update would create another object.
    bool spawned = false;
    void Update() override {
      if (!spawned) {
        spawned = true;
        // Adds a component while the engine is in the middle of its Update calls. Awake and
        // OnEnable run at once, but Start, Update and LateUpdate wait for the next frame.
        GameObject::Create("spawned")->AddComponent<Recorder>("s");
      }
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
  log.clear();
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(ObjectLifecycleTest, LookupsSkipInactiveAndDestroyedObjects) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Recorder>("a");
  a->setTag("MainCamera");
  auto* b = GameObject::Create("b");
  auto* rb = b->AddComponent<Recorder>("b");
  // Both objects are active here, and the one created first is returned.
  EXPECT_EQ(engine::FindObjectOfType<Recorder>()->id, "a");
  a->SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), rb);
  EXPECT_EQ(engine::FindGameObjectWithTag("MainCamera"), nullptr);
  a->SetActive(true);
  EXPECT_EQ(engine::FindGameObjectWithTag("MainCamera"), a);
  engine::Destroy(a);
  engine.Frame(0.016f);
  // The pointer a is no longer valid after the frame; only b's component may be found.
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), rb);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 1u);
}

}  // namespace

namespace {

struct Pulser : engine::Component {
  float scale = 1.0f;
  void Awake() override {
    // The object is passed as a parameter, not captured: a coroutine copies its parameters into
    // its own frame, while captures live in the lambda object, which is gone after this statement.
    // A captured pointer would dangle on the first resume.
    StartSequence([](Pulser* self) -> engine::Sequence {
      for (int i = 0; i < 10; ++i) {
        self->scale += 0.1f;
        co_await engine::NextFrame();
      }
    }(this));
  }
};

struct Marker : engine::Component {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};

TEST_F(ObjectLifecycleTest, ObjectBuiltInactiveThenActivatedAndDestroyedMidSequence) {
  // Repeated so that anything a destroyed round left behind in the engine would meet the objects
  // of the next.
  for (int round = 0; round < 3; ++round) {
    auto* root = GameObject::Create("view");
    root->SetActive(false);
    root->AddComponent<Marker>();
    auto* child = GameObject::Create("dialog", root);
    child->AddComponent<Marker>();
    child->AddComponent<Pulser>();
    // Wakes the whole tree, which starts the Pulser's sequence. It could run for ten steps but is
    // cut off after the next few frames.
    root->SetActive(true);
    engine.Frame(0.016f);
    engine::Destroy(root);
    engine.Frame(0.016f);
    // One more frame after the removal: a sequence that had outlived its Pulser would be resumed
    // here and touch a destroyed object.
    engine.Frame(0.016f);
    engine.DestroyImmediate(GameObject::Create("scratch"));
  }
  EXPECT_TRUE(engine::FindObjectsOfType<Marker>().empty());
}

}  // namespace

namespace {

// Only Update of its own: the engine stops calling the empty FixedUpdate/LateUpdate, never Start/Update.
struct UpdateOnly : engine::Component {
  int starts = 0, updates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};
struct FixedOnly : engine::Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};
struct StartOnly : engine::Component {
  int starts = 0;
  void Start() override { ++starts; }
};

TEST(ComponentHooks, OnlyTheHooksAClassHasAreCalledAndStartAlwaysIs) {
  // Must exist before the first Create; this test does not use the fixture.
  engine::Engine engine;
  auto* updater = engine::GameObject::Create("a")->AddComponent<UpdateOnly>();
  auto* fixed = engine::GameObject::Create("b")->AddComponent<FixedOnly>();
  auto* starter = engine::GameObject::Create("c")->AddComponent<StartOnly>();
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);  // 0.5 s: 25 fixed steps
  EXPECT_EQ(updater->starts, 1);
  EXPECT_EQ(updater->updates, 30);
  // 25 steps in half a second put one fixed step at 0.02 s, so the count follows elapsed time and
  // not the 30 frames.
  EXPECT_EQ(fixed->fixed, 25);
  EXPECT_EQ(starter->starts, 1);
  // A component added later, and one re-enabled after a pause, keep getting their own hooks.
  updater->setEnabled(false);
  // Runs while updater is disabled, so it adds nothing to its count: 30 + 0 + 3 gives the 33
  // expected below.
  engine.Frame(1.0f / 60.0f);
  updater->setEnabled(true);
  auto* late = engine::GameObject::Create("d")->AddComponent<UpdateOnly>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(updater->updates, 33);
  EXPECT_EQ(late->starts, 1);
  // Three updates in three frames show that Start and the first Update fall in the same frame.
  EXPECT_EQ(late->updates, 3);
}

}  // namespace

namespace {

// One frame in which b, in its Update, changes a, b or c; the rest of the frame and the next one must keep
// the order the components were added in and skip exactly the ones that stopped being live.
struct Actor : Recorder {
  using Recorder::Recorder;
  std::function<void()> onUpdate;
  void Update() override {
    Recorder::Update();
    if (auto act = std::exchange(onUpdate, nullptr)) act();
  }
};

struct MidPhaseCase {
  const char* name;
  bool cStartsDisabled;
  std::function<void(Engine&, Actor* a, Actor* b, Actor* c)> act;
  std::vector<std::string> frame;
  std::vector<std::string> nextFrame;  // after everything still there is switched on again
};

TEST(ComponentPhases, ChangesDuringUpdateKeepTheOrderAndSkipWhatStoppedBeingLive) {
  const std::vector<MidPhaseCase> cases = {
      {"disable a later one",
       false,
       [](Engine&, Actor*, Actor*, Actor* c) { c->setEnabled(false); },
       {"a:Update", "b:Update", "c:OnDisable", "a:LateUpdate", "b:LateUpdate"},
       {"c:OnEnable", "a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
      {"disable an earlier one",
       false,
       [](Engine&, Actor* a, Actor*, Actor*) { a->setEnabled(false); },
       {"a:Update", "b:Update", "a:OnDisable", "c:Update", "b:LateUpdate", "c:LateUpdate"},
       {"a:OnEnable", "a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
      {"deactivate a later object",
       false,
       [](Engine&, Actor*, Actor*, Actor* c) { c->gameObject()->SetActive(false); },
       {"a:Update", "b:Update", "c:OnDisable", "a:LateUpdate", "b:LateUpdate"},
       {"c:OnEnable", "a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
      {"enable a later one that was never live",
       true,
       [](Engine&, Actor*, Actor*, Actor* c) { c->setEnabled(true); },
       {"a:Update", "b:Update", "c:OnEnable", "c:Start", "c:Update", "a:LateUpdate", "b:LateUpdate",
        "c:LateUpdate"},
       {"a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
      {"destroy a later one at once",
       false,
       [](Engine& e, Actor*, Actor*, Actor* c) { e.DestroyImmediate(c->gameObject()); },
       {"a:Update", "b:Update", "c:OnDisable", "c:OnDestroy", "a:LateUpdate", "b:LateUpdate"},
       {"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
      {"destroy itself at once",
       false,
       [](Engine& e, Actor*, Actor* b, Actor*) { e.DestroyImmediate(b->gameObject()); },
       {"a:Update", "b:Update", "b:OnDisable", "b:OnDestroy", "c:Update", "a:LateUpdate", "c:LateUpdate"},
       {"a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}},
      {"destroy an earlier one at the end of the frame",
       false,
       [](Engine&, Actor* a, Actor*, Actor*) { engine::Destroy(a->gameObject()); },
       {"a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate", "a:OnDisable",
        "a:OnDestroy"},
       {"b:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> log;
    journal = &log;
    {
      Engine engine;
      std::vector<engine::Ref<Actor>> actors;
      for (const char* id : {"a", "b", "c"})
        actors.emplace_back(GameObject::Create(id)->AddComponent<Actor>(id));
      if (test.cStartsDisabled) actors[2]->setEnabled(false);
      engine.Frame(0.016f);
      log.clear();
      actors[1]->onUpdate = [&] { test.act(engine, actors[0].get(), actors[1].get(), actors[2].get()); };
      engine.Frame(0.016f);
      EXPECT_EQ(log, test.frame);
      log.clear();
      for (auto& actor : actors) {
        if (!actor) continue;
        actor->gameObject()->SetActive(true);
        actor->setEnabled(true);
      }
      engine.Frame(0.016f);
      EXPECT_EQ(log, test.nextFrame);
    }
    journal = nullptr;
  }
}

}  // namespace
