#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
Engine* current = nullptr;
}  // namespace

double Engine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : config_(config) {
  // Engines nest: each remembers the one it replaced and its destructor puts that one back, so
  // they must be destroyed in reverse order of creation.
  previous_ = current;
  current = this;
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  Random::InitState(config_.randomSeed);
  // The base scene stays at the front of scenes_ for the engine's whole life; other methods
  // recognise it by that position.
  scenes_.push_back(std::make_unique<Scene>(SceneManager::kBaseSceneName));
  activeScene_ = scenes_.front().get();
}

Engine::~Engine() {
  sequences_.Clear();
  while (scenes_.size() > 1) UnloadScene(scenes_.back().get());
  // UnloadScene empties the base scene but does not remove it, hence the clear afterwards.
  // `current` is restored last, so OnDestroy hooks can still reach this engine.
  UnloadScene(scenes_.front().get());
  scenes_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  if (current == nullptr) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

void Engine::SetRealClock(std::function<double()> clock) {
  realClock_ = std::move(clock);
  // Real time is measured from the moment the clock is set, not from the clock's own zero.
  realClockStart_ = realClock_ ? realClock_() : 0.0;
}

void Engine::SetWorkClock(std::function<double()> clock) {
  workClock_ = std::move(clock);
  frameStart_ = workClock_ ? workClock_() : 0.0;
}

double Engine::frameWorkTime() const {
  return workClock_ ? workClock_() - frameStart_ : 0.0;
}

void Engine::AddHook(HookPhase phase, std::function<void()> hook) {
  (phase == HookPhase::BeforeFrame ? beforeFrameHooks_ : renderHooks_).push_back(std::move(hook));
}

void Engine::Frame(float unscaledDelta) {
  if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
  if (workClock_) frameStart_ = workClock_();
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  time_.realtime = realClock_ ? realClock_() - realClockStart_ : time_.realtime + unscaledDelta;
  // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 2
  // advances game time by 0.2 s. Unscaled time above takes the whole 0.5.
  time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  ProcessSceneOps();
  for (auto& hook : beforeFrameHooks_) hook();
  RunFixedSteps();
  RunUpdate();
  sequences_.Step();
  RunLateUpdate();
  for (auto& hook : renderHooks_) hook();
  // Objects passed to RequestDestroy are torn down here, so the hooks and passes before this point
  // can still use them.
  ProcessDestroyQueue();
}

void Engine::RunFixedSteps() {
  accumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (accumulator_ >= step && steps < config_.maxFixedStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    // By index and re-read each time: a hook may add components (the list grows) or remove some (holes).
    std::vector<Component*>& list = phases_[kFixedUpdatePhase].items;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = list[i];
      if (c == nullptr || !c->started_ || !c->activeAndEnabled_) continue;
      c->FixedUpdate();
      if (list[i] == c && !c->wantsFixedUpdate_) LeavePhase(kFixedUpdatePhase, i);
    }
    time_.inFixedStep = false;
  }
  if (steps == config_.maxFixedStepsPerFrame && accumulator_ >= step) accumulator_ = 0.0;
}

void Engine::RunUpdate() {
  // Every component passes through here once for its Start, whether or not it has an Update.
  std::vector<Component*>& list = phases_[kUpdatePhase].items;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->activeAndEnabled_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (list[i] != c) continue;
      if (!c->wantsUpdate_) {
        LeavePhase(kUpdatePhase, i);
        continue;
      }
      if (!c->activeAndEnabled_) continue;
    }
    c->Update();
    if (list[i] == c && !c->wantsUpdate_) LeavePhase(kUpdatePhase, i);
  }
}

void Engine::RunLateUpdate() {
  std::vector<Component*>& list = phases_[kLateUpdatePhase].items;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_ || !c->activeAndEnabled_) continue;
    c->LateUpdate();
    if (list[i] == c && !c->wantsLateUpdate_) LeavePhase(kLateUpdatePhase, i);
  }
}

void Engine::Register(Component* component) {
  component->registryIndex_ = components_.size();
  components_.push_back(component);
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    component->phaseIndex_[phase] = static_cast<std::uint32_t>(phases_[phase].items.size());
    phases_[phase].items.push_back(component);
  }
}

void Engine::Unregister(Component* component) {
  const size_t index = component->registryIndex_;
  if (index < components_.size() && components_[index] == component) {
    components_[index] = nullptr;
    componentsHaveGaps_ = true;
  }
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    const size_t at = component->phaseIndex_[phase];
    if (at < phases_[phase].items.size() && phases_[phase].items[at] == component)
      LeavePhase(static_cast<Phase>(phase), at);
  }
}

void Engine::LeavePhase(Phase phase, size_t index) {
  phases_[phase].items[index] = nullptr;
  phases_[phase].hasGaps = true;
}

void Engine::CompactPhases() {
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    PhaseList& list = phases_[phase];
    if (!list.hasGaps) continue;
    std::erase(list.items, nullptr);
    for (size_t i = 0; i < list.items.size(); ++i)
      list.items[i]->phaseIndex_[phase] = static_cast<std::uint32_t>(i);
    list.hasGaps = false;
  }
}

void Engine::RequestDestroy(Object* object) {
  object->destroyRequested_ = true;
  // The life handle lets the queue tell whether the object was freed in the meantime without
  // touching the pointer.
  destroyQueue_.emplace_back(object, object->life());
}

void Engine::ProcessDestroyQueue() {
  // Destroying may queue more (OnDestroy destroying something else): keep going until it is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& [object, life] : queue) {
      // Something removed earlier in this pass (a child with its parent) is skipped here.
      if (!life.alive()) continue;
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyImmediate(go);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->gameObject()->DetachComponent(component);
      }
    }
  }
  sequences_.Collect();
  if (componentsHaveGaps_) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    componentsHaveGaps_ = false;
  }
  CompactPhases();
}

void Engine::DestroyTree(GameObject* object) {
  // Children first, the way a subtree is torn down; every component gets OnDisable/OnDestroy.
  auto children = object->transform_.children();
  for (Transform* child : children) DestroyTree(child->gameObject());
  // By index: OnDisable/OnDestroy may add components to this very object.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* component = object->components_[i].get();
    if (!component->alive()) continue;
    if (component->live_) {
      component->live_ = false;
      component->OnDisable();
    }
    sequences_.StopAllOf(component);
    if (component->awoken_) component->OnDestroy();
    Unregister(component);
    component->MarkDead();
    component->RefreshActiveAndEnabled();
  }
  object->MarkDead();
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object == nullptr || !object->alive()) return;
  DestroyTree(object);
  sequences_.Collect();
  // Collect the subtree, detach it from its parent, then free it.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Transform* child : o->transform_.children()) stack.push_back(child->gameObject());
  }
  // Done while the parent link is still intact, since the loop below clears it.
  object->transform_.DetachFromParent();
  for (GameObject* o : subtree) {
    // The objects are freed in the order their scenes store them, not in tree order, so the links
    // between them are cut first.
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
  }
  // A subtree may span several scenes; each is listed once and swept once for dead objects.
  std::vector<Scene*> touched;
  for (GameObject* o : subtree) {
    if (o->scene_ && std::find(touched.begin(), touched.end(), o->scene_) == touched.end())
      touched.push_back(o->scene_);
  }
  for (Scene* scene : touched) {
    std::erase_if(scene->objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
  }
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& scene : scenes_) {
    if (scene->name() == name && scene->loaded_) return scene.get();
  }
  return nullptr;
}

// Only queues the request and returns its handle; the load happens at the start of the next Frame,
// so the caller can attach a completion callback first.
AsyncOperationPtr Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({std::string(name), mode, false, op});
  return op;
}

AsyncOperationPtr Engine::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({std::string(name), LoadSceneMode::Additive, true, op});
  return op;
}

void Engine::ProcessSceneOps() {
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (auto& op : ops) {
    if (op.unload) {
      Scene* scene = FindScene(op.name);
      if (scene == nullptr || scene == scenes_.front().get()) {
        op.operation->Complete(scene ? "the base scene is never unloaded"
                                     : "no loaded scene named " + op.name);
        continue;
      }
      UnloadScene(scene);
      op.operation->Complete();
      continue;
    }
    if (op.mode == LoadSceneMode::Single) {
      while (scenes_.size() > 1) UnloadScene(scenes_.back().get());
    }
    auto scene = std::make_unique<Scene>(op.name);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    Scene* previousActive = activeScene_;
    activeScene_ = raw;  // objects a source creates without naming a scene land in the new one
    bool built = false;
    for (auto& source : sceneSources_) {
      if (source(op.name, *raw)) {
        built = true;
        break;
      }
    }
    activeScene_ = op.mode == LoadSceneMode::Single && built ? raw : previousActive;
    if (!built) {
      UnloadScene(raw);
      Debug::LogError("scene '{}' could not be loaded: no scene of that name", op.name);
      op.operation->Complete("no scene named " + op.name);
      continue;
    }
    op.operation->Complete();
  }
}

void Engine::UnloadScene(Scene* scene) {
  for (GameObject* root : scene->GetRootGameObjects()) DestroyImmediate(root);
  scene->objects_.clear();
  scene->loaded_ = false;
  // The active scene must change before the erase below frees the scene it points to.
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  // The base scene is emptied but keeps its place, because scenes_.front() is used as the
  // fallback.
  if (scene != scenes_.front().get()) {
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == scene; });
  }
  if (activeScene_ == nullptr && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

// Searches scenes and their objects in stored order and returns the first match; dead or inactive
// objects do not count, and no match gives null.
GameObject* FindGameObjectWithTag(std::string_view tag) {
  for (const auto& scene : Engine::Current().scenes()) {
    for (const auto& object : scene->objects()) {
      if (object->alive() && object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& scene : Engine::Current().scenes()) {
    for (const auto& object : scene->objects()) {
      if (object->alive() && object->activeInHierarchy() && object->CompareTag(tag))
        out.push_back(object.get());
    }
  }
  return out;
}

// The part before the first slash names a root and the rest is looked up below it: "A/B/C" finds
// root "A", then asks its transform for "B/C". If that fails, the search goes on, so another
// active root of the same name can still match.
GameObject* FindGameObject(std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& scene : Engine::Current().scenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (root->name() != rootName || !root->activeInHierarchy()) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
  }
  return nullptr;
}

float Time::deltaTime() {
  const auto& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::time() {
  const auto& t = Engine::Current().time();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() {
  return Engine::Current().time().time;
}
float Time::unscaledDeltaTime() {
  return Engine::Current().time().unscaledDeltaTime;
}
float Time::unscaledTime() {
  return static_cast<float>(Engine::Current().time().unscaledTime);
}
float Time::fixedDeltaTime() {
  return Engine::Current().time().fixedDeltaTime;
}
float Time::fixedTime() {
  return static_cast<float>(Engine::Current().time().fixedTime);
}
double Time::realtimeSinceStartup() {
  return Engine::Current().time().realtime;
}
int Time::frameCount() {
  return Engine::Current().time().frameCount;
}
float Time::timeScale() {
  return Engine::Current().time().timeScale;
}
void Time::setTimeScale(float scale) {
  Engine::Current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}

void SceneManager::AddSceneSource(SceneSource source) {
  Engine::Current().AddSceneSource(std::move(source));
}
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return Engine::Current().LoadSceneAsync(name, mode);
}
AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
  return Engine::Current().UnloadSceneAsync(name);
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
  return Engine::Current().FindScene(name);
}
Scene* SceneManager::ActiveScene() {
  return Engine::HasCurrent() ? Engine::Current().activeScene() : nullptr;
}
void SceneManager::SetActiveScene(Scene* scene) {
  Engine::Current().setActiveScene(scene);
}
Scene& SceneManager::BaseScene() {
  return Engine::Current().baseScene();
}
int SceneManager::sceneCount() {
  return static_cast<int>(Engine::Current().scenes().size());
}
Scene* SceneManager::GetSceneAt(int index) {
  const auto& scenes = Engine::Current().scenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}

}  // namespace engine
