#include "game/race/MowerPrefabs.h"

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/ReplayMower.h"
#include "game/looks/BoxCollider.h"
#include "game/looks/DecorationModels.h"
#include "game/looks/LowPoly.h"
#include "game/looks/MowerModel.h"
#include "game/looks/Particles.h"
#include "game/looks/Vibrate.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"

namespace game {

namespace {

using engine::GameObject;
using engine::MeshBuilder;

constexpr glm::vec4 kShirt{0.18f, 0.45f, 0.92f, 1.0f};
constexpr glm::vec4 kSkin{1.0f, 0.80f, 0.62f, 1.0f};
constexpr glm::vec4 kCap{1.0f, 0.85f, 0.15f, 1.0f};
constexpr glm::vec4 kGrassSpray{0.42f, 0.78f, 0.22f, 1.0f};
constexpr glm::vec4 kFlame{1.0f, 0.55f, 0.10f, 1.0f};

// The mower and the ghost share one body; its meshes are made once.
struct BodyMeshes {
  // Chassis, hood, seat and driver are modelled in the body's own coordinates and are added at
  // offset zero. Wheels and head are modelled around their own origin and get their place in
  // `BuildBody`, so moving those means editing the offsets there, not the meshes.
  engine::MeshPtr chassis, hood, wheelRear, wheelFront, seat, driver, head;
};

// Kept to the end of the program (never destroyed): a mesh reports its end to the renderer's
// bookkeeping, which may already be gone at exit.
const BodyMeshes& Meshes() {
  // The lambda runs on the first call only. Later calls return the same set, so an edit to one of
  // these meshes shows on the player's mower and on the ghost alike.
  static const BodyMeshes& meshes = *new BodyMeshes([] {
    BodyMeshes m;
    using P = LowPoly::Part;
    // Position first, then Euler angles in degrees, which default to no rotation. Forward is +z:
    // the hood sits at z 0.26 and the seat at -0.18.
    auto at = [](glm::vec3 p, glm::vec3 e = glm::vec3(0.0f)) { return LowPoly::Place(p, e); };
    // Neighbouring parts overlap a little so that no gap shows. The red box is 0.16 high around y
    // 0.24 and so ends at 0.32, while the cream strip, 0.04 high around 0.33, starts at 0.31.
    m.chassis = LowPoly::Merge({
        P{MeshBuilder::Box({0.72f, 0.16f, 0.92f}, LowPoly::kMowerRed), at({0, 0.24f, -0.02f})},
        P{MeshBuilder::Box({0.80f, 0.08f, 0.52f}, LowPoly::kCharcoal), at({0, 0.12f, 0.02f})},
        P{MeshBuilder::Box({0.74f, 0.04f, 0.12f}, LowPoly::kCream), at({0, 0.33f, -0.42f})},
        P{MeshBuilder::Box({0.10f, 0.06f, 0.04f}, LowPoly::kYellow), at({0.22f, 0.27f, 0.45f})},
        P{MeshBuilder::Box({0.10f, 0.06f, 0.04f}, LowPoly::kYellow), at({-0.22f, 0.27f, 0.45f})},
        P{MeshBuilder::Cylinder(0.02f, 0.32f, 6, LowPoly::kSteel), at({0, 0.46f, 0.12f}, {-25, 0, 0})},
        P{MeshBuilder::Cylinder(0.11f, 0.025f, 10, LowPoly::kCharcoal), at({0, 0.61f, 0.05f}, {-35, 0, 0})},
    });
    // The engine under the hood: the part that shakes.
    m.hood = LowPoly::Merge({
        P{MeshBuilder::Box({0.54f, 0.20f, 0.34f}, LowPoly::kMowerRed), at({0, 0.42f, 0.26f})},
        P{MeshBuilder::Box({0.40f, 0.05f, 0.02f}, LowPoly::kCharcoal), at({0, 0.42f, 0.435f})},
        P{MeshBuilder::Cylinder(0.035f, 0.16f, 6, LowPoly::kSteel), at({0.2f, 0.58f, 0.14f})},
    });
    // A wheel's radius is also its mounting height in `BuildBody` (0.2 at the rear, 0.13 in
    // front), which puts its lowest point at y 0. Change both together, or the wheel sinks or
    // floats.
    m.wheelRear = MeshBuilder::Cylinder(0.2f, 0.14f, 10, LowPoly::kTyre);
    m.wheelFront = MeshBuilder::Cylinder(0.13f, 0.1f, 8, LowPoly::kTyre);
    m.seat = LowPoly::Merge({
        P{MeshBuilder::Box({0.38f, 0.08f, 0.30f}, LowPoly::kCharcoal), at({0, 0.37f, -0.18f})},
        P{MeshBuilder::Box({0.38f, 0.30f, 0.07f}, LowPoly::kCharcoal), at({0, 0.52f, -0.34f}, {-10, 0, 0})},
    });
    // Shirt, arms and legs only. The head is a mesh of its own because it becomes a separate node
    // that carries the attachment.
    m.driver = LowPoly::Merge({
        P{MeshBuilder::Box({0.30f, 0.32f, 0.20f}, kShirt), at({0, 0.58f, -0.16f})},
        P{MeshBuilder::Box({0.08f, 0.08f, 0.30f}, kShirt), at({0.17f, 0.62f, -0.04f}, {20, 0, 0})},
        P{MeshBuilder::Box({0.08f, 0.08f, 0.30f}, kShirt), at({-0.17f, 0.62f, -0.04f}, {20, 0, 0})},
        P{MeshBuilder::Box({0.10f, 0.10f, 0.30f}, LowPoly::kCharcoal), at({0.09f, 0.42f, 0.02f})},
        P{MeshBuilder::Box({0.10f, 0.10f, 0.30f}, LowPoly::kCharcoal), at({-0.09f, 0.42f, 0.02f})},
    });
    // Centred on the origin, so the head node turns about the middle of the head and not about the
    // mower's base.
    m.head = LowPoly::Merge({
        P{MeshBuilder::Sphere(0.13f, 3, 8, kSkin), at({0, 0, 0})},
        P{MeshBuilder::Cylinder(0.135f, 0.07f, 10, kCap), at({0, 0.08f, 0})},
        P{MeshBuilder::Box({0.2f, 0.02f, 0.12f}, kCap), at({0, 0.05f, 0.13f})},
    });
    return m;
  }());
  return meshes;
}

// Makes the node tree of one body under `parent` and returns its root. The components that other
// code looks for on the body, the box and the `MowerModel`, have to sit on this root, because
// `MowerRig::CreateModel` asks only the returned object for its model.
GameObject* BuildBody(engine::Scene&, GameObject* parent) {
  const BodyMeshes& m = Meshes();
  GameObject* root = GameObject::Create("BodyType_1", parent);
  auto* box = root->AddComponent<BoxCollider>();
  // The size the motion model's fence rule was tuned for.
  box->size = {0.7f, 0.8f, 0.75f};
  // Half the height of 0.8, so the box reaches from the ground at y 0 up to 0.8.
  box->center = {0.0f, 0.4f, 0.0f};
  LowPoly::AddPart(root, "Chassis", m.chassis, glm::vec3(0.0f));
  LowPoly::AddPart(root, "Seat", m.seat, glm::vec3(0.0f));
  LowPoly::AddPart(root, "Driver", m.driver, glm::vec3(0.0f));
  // Mirrors one wheel pair to the left and right. The cylinders are modelled standing upright, and
  // the 90 degrees about z lay their axis across the mower.
  for (float side : {-1.0f, 1.0f}) {
    LowPoly::AddPart(root, "WheelRear", m.wheelRear, {side * 0.41f, 0.2f, -0.26f}, {0, 0, 90});
    LowPoly::AddPart(root, "WheelFront", m.wheelFront, {side * 0.37f, 0.13f, 0.32f}, {0, 0, 90});
  }
  // The shaking component gets a node of its own with just the hood under it. On the root it would
  // move the driver, the wheels and the chassis as well.
  GameObject* engineNode = GameObject::Create("Vibrate", root);
  LowPoly::AddPart(engineNode, "Hood", m.hood, glm::vec3(0.0f));
  auto* vibrate = engineNode->AddComponent<Vibrate>();
  vibrate->vibrateRange = 0.012f;
  vibrate->vibrateSpeed = 0.5f;
  GameObject* head = LowPoly::AddPart(root, "Head", m.head, {0.0f, 0.87f, -0.15f});
  // A child of the head, so whatever is worn there follows the head's movement. It rests 0.1 above
  // the head's centre, which is 0.87 + 0.1 = 0.97 above the body's origin.
  GameObject* attachRoot = GameObject::Create("AttachmentRoot", head);
  attachRoot->transform().setLocalPosition({0.0f, 0.1f, 0.0f});

  // Collects the nodes that later steps need, so they don't have to search by name. The box is
  // handed on as well, because the rig copies its size into the mower's `colliderSize`.
  auto* model = root->AddComponent<MowerModel>();
  model->vibrate = vibrate;
  model->Head = head;
  model->attachmentRoot = attachRoot;
  model->boxCollider = box;
  return root;
}

Particles* AddEmitter(GameObject* parent, const char* name, glm::vec3 position,
                      const Particles::Settings& settings, glm::vec4 color) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().setLocalPosition(position);
  auto* particles = object->AddComponent<Particles>();
  particles->settings = settings;
  particles->startColor = color;
  return particles;
}

// Plain pointers to components that belong to their game objects; nothing here owns or frees them.
struct Emitters {
  Particles* grass = nullptr;
  Particles* dust0 = nullptr;
  Particles* dust1 = nullptr;
  Particles* boost = nullptr;
};

// Gives mower and ghost the same four emitters. All directions have a negative z, so the particles
// leave towards the rear. Clippings and flame shrink over their life while dust grows from 0.16 to
// 0.34, and dust and flame take a negative gravity, opposite to the clippings.
Emitters AddEmitters(GameObject* root) {
  Particles::Settings grass;
  grass.rate = 70.0f;
  grass.lifetime = 0.7f;
  grass.speed = 2.6f;
  grass.localDirection = {0.0f, 0.9f, -0.6f};
  grass.spread = 0.45f;
  grass.gravity = 7.0f;
  grass.startSize = 0.09f;
  grass.endSize = 0.03f;
  grass.duration = 0.3f;
  Particles::Settings dust;
  dust.rate = 26.0f;
  dust.lifetime = 0.8f;
  dust.speed = 0.7f;
  dust.localDirection = {0.0f, 0.7f, -1.0f};
  dust.spread = 0.6f;
  dust.gravity = -0.4f;
  dust.startSize = 0.16f;
  dust.endSize = 0.34f;
  dust.duration = 0.4f;
  Particles::Settings flame;
  flame.rate = 80.0f;
  flame.lifetime = 0.3f;
  flame.speed = 3.0f;
  flame.localDirection = {0.0f, 0.15f, -1.0f};
  flame.spread = 0.15f;
  flame.gravity = -1.0f;
  flame.startSize = 0.22f;
  flame.endSize = 0.02f;
  flame.duration = 1.0f;
  Emitters e;
  e.grass = AddEmitter(root, "GrassEffect", {0.0f, 0.15f, -0.35f}, grass, kGrassSpray);
  // The two dust emitters share the rear wheels' side offset of 0.41 and lie behind their axle (z
  // -0.4 against -0.26). If the wheels move in `BuildBody`, these positions need to follow by
  // hand.
  e.dust0 = AddEmitter(root, "DustEffect0", {0.41f, 0.05f, -0.4f}, dust, LawnMower::WHITE);
  e.dust1 = AddEmitter(root, "DustEffect1", {-0.41f, 0.05f, -0.4f}, dust, LawnMower::WHITE);
  e.boost = AddEmitter(root, "BoostEffect", {0.0f, 0.45f, -0.5f}, flame, kFlame);
  return e;
}

// With a parent, the new root goes under it and no scene is passed; without one, it is created in
// `scene`. The emitters are made before the `LawnMower` links are filled in, since those links are
// taken from them.
GameObject* BuildLawnMower(engine::Scene& scene, GameObject* parent) {
  GameObject* root = GameObject::Create("LawnMower", parent, parent ? nullptr : &scene);
  root->setTag("Player");
  GameObject::Create("Body", root);
  const Emitters e = AddEmitters(root);
  auto* mower = root->AddComponent<LawnMower>();
  mower->grassEffect = e.grass->AsEmitter();
  mower->dustEffect0 = e.dust0->AsEmitter();
  mower->dustEffect1 = e.dust1->AsEmitter();
  mower->boostEffect = e.boost->AsEmitter();
  // Added here so that `MowerRig::Of` finds this rig. The body model and the camera come only when
  // its methods are called.
  root->AddComponent<MowerRig>();
  return root;
}

// Same emitters and "Body" node as the player's mower, but no "Player" tag and no `MowerRig`, so
// the ghost gets neither the race camera nor the engine loop. `e.grass` must not be used once its
// object is destroyed below.
GameObject* BuildReplayMower(engine::Scene& scene, GameObject* parent) {
  GameObject* root = GameObject::Create("ReplayMower", parent, parent ? nullptr : &scene);
  GameObject::Create("Body", root);
  const Emitters e = AddEmitters(root);
  // The ghost never mows, so it sheds no clippings.
  engine::Destroy(e.grass->gameObject());
  auto* ghost = root->AddComponent<ReplayMower>();
  ghost->dustEffect0 = e.dust0->AsEmitter();
  ghost->dustEffect1 = e.dust1->AsEmitter();
  ghost->boostEffect = e.boost->AsEmitter();
  return root;
}

// Alpha 0.5 lets half of the background through, which needs the transparent flag to take effect.
// Being unlit, the ghost keeps its pale blue whatever the course's lighting.
std::shared_ptr<engine::Material> GhostMaterial() {
  auto material = std::make_shared<engine::Material>();
  material->lit = false;
  material->transparent = true;
  material->color = {0.62f, 0.88f, 1.0f, 0.5f};
  return material;
}

}  // namespace

void MowerPrefabs::RegisterAll() {
  engine::Resources::RegisterPrefab("Machines/Bodys/BodyType_1", &BuildBody);
  engine::Resources::RegisterPrefab("Machines/LawnMower", &BuildLawnMower);
  engine::Resources::RegisterPrefab("Machines/ReplayMower", &BuildReplayMower);
  engine::Resources::RegisterLoader<engine::Material>(
      [](std::string_view path) -> std::shared_ptr<engine::Material> {
        // The loader can be asked for other materials too and answers null for those. Both sides
        // are normalised, so two spellings of a path that give the same key still match.
        if (engine::Resources::NormalizeKey(path) ==
            engine::Resources::NormalizeKey(ReplayMower::MATERIAL_ASSET))
          return GhostMaterial();
        return nullptr;
      });
  for (std::string_view name : DecorationModels::kAssetNames) {
    // An owned copy, captured by value, because the builder runs long after this loop has ended.
    const std::string assetName(name);
    engine::Resources::RegisterPrefab("Decoration/" + assetName,
                                      [assetName](engine::Scene&, GameObject* parent) {
                                        // All the builders registered by this loop come from one
                                        // lambda and so share this one map, which is why it is
                                        // keyed by name. It is never destroyed, for the same
                                        // reason as the body meshes.
                                        static auto& cache = *new std::map<std::string, engine::MeshPtr>();
                                        engine::MeshPtr& mesh = cache[assetName];
                                        // Built at the first use of this decoration. An entry that
                                        // is still null is tried again the next time.
                                        if (!mesh) mesh = DecorationModels::Build(assetName);
                                        GameObject* object = GameObject::Create(assetName, parent);
                                        object->AddComponent<engine::MeshRenderer>(mesh, nullptr);
                                        return object;
                                      });
  }
}

}  // namespace game
