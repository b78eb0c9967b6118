#include "engine/ui/LayoutLoader.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/NarrowRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

using nlohmann::json;

namespace {

// Declared ahead because RegisterBuiltins uses both tables before their definitions. The
// std::less<> comparator lets them be searched with a string_view without building a string.
std::map<std::string, LayoutLoader::ComponentFactory, std::less<>>& Factories();
std::map<std::string, LayoutLoader::SpriteProvider, std::less<>>& SpriteProviders();

// Accepts a pair or one number for both axes: [3, 4] gives (3, 4) and 2 gives (2, 2). Callers pass
// a null json for an absent key, which lands on the fallback, so a missing property keeps its
// current value. A pair holding something other than numbers throws a json exception, which Build
// reports.
glm::vec2 Vec2(const json& v, glm::vec2 fallback) {
  if (v.is_array() && v.size() == 2) return {v[0].get<float>(), v[1].get<float>()};
  if (v.is_number()) return glm::vec2(v.get<float>());
  return fallback;
}

// Reads the number at position `index` in a colon-separated argument. For "24:4" and index 1, the
// loop moves start past the colon to 3 and the part is "4". Too few parts give the fallback.
float Float(std::string_view arg, size_t index, float fallback) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = arg.find(':', start);
    if (start == std::string_view::npos) return fallback;
    ++start;
  }
  // With no further colon, find returns npos and the oversized length is clamped by substr, so the
  // last part runs to the end.
  std::string part(arg.substr(start, arg.find(':', start) - start));
  try {
    return std::stof(part);
  } catch (...) {
    // std::stof throws on empty or non-numeric text, so a sprite named without an argument gets
    // its default here.
    return fallback;
  }
}

void RegisterBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& f = Factories();
  f["Canvas"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* c = o.AddComponent<Canvas>();
    c->sortingOrder = s.value("sortingOrder", 0);
    c->overrideSorting = s.value("overrideSorting", false);
    c->navigationShared = s.value("navigationShared", false);
    return c;
  };
  f["CanvasGroup"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* g = o.AddComponent<CanvasGroup>();
    g->alpha = s.value("alpha", 1.0f);
    g->interactable = s.value("interactable", true);
    g->blocksRaycasts = s.value("blocksRaycasts", true);
    g->ignoreParentGroups = s.value("ignoreParentGroups", false);
    return g;
  };
  f["SafeArea"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* a = o.AddComponent<SafeArea>();
    a->mode = s.value("mode", std::string("fill")) == "fit" ? SafeArea::Mode::Fit : SafeArea::Mode::Fill;
    a->designSize = Vec2(s.value("designSize", json()), a->designSize);
    a->narrowDesignSize = Vec2(s.value("narrowDesignSize", json()), a->narrowDesignSize);
    a->margin = s.value("margin", a->margin);
    return a;
  };
  f["NarrowRect"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* a = o.AddComponent<NarrowRect>();
    a->belowAspect = s.value("belowAspect", a->belowAspect);
    const json r = s.value("rect", json::object());
    NarrowRect::Place& n = a->narrow;
    auto field = [&r](const char* key) -> std::optional<glm::vec2> {
      if (!r.contains(key)) return std::nullopt;
      return Vec2(r[key], glm::vec2(0.0f));
    };
    n.anchorMin = field("anchorMin");
    n.anchorMax = field("anchorMax");
    if (r.contains("anchor")) n.anchorMin = n.anchorMax = field("anchor");
    n.pivot = field("pivot");
    n.anchoredPosition = field("pos");
    n.sizeDelta = field("size");
    return a;
  };
  f["RectMask"] = [](GameObject& o, const json&, LayoutContext&) -> Component* {
    return o.AddComponent<RectMask>();
  };
  f["Image"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* i = o.AddComponent<Image>();
    LayoutLoader::ApplyImage(*i, s);
    return i;
  };
  f["Text"] = [](GameObject& o, const json& s, LayoutContext&) -> Component* {
    auto* t = o.AddComponent<Text>();
    LayoutLoader::ApplyText(*t, s);
    return t;
  };
  f["Button"] = [](GameObject& o, const json& s, LayoutContext& ctx) -> Component* {
    auto* b = o.AddComponent<Button>();
    LayoutLoader::ApplySelectable(*b, s, ctx);
    return b;
  };
  f["Slider"] = [](GameObject& o, const json& s, LayoutContext& ctx) -> Component* {
    auto* sl = o.AddComponent<Slider>();
    LayoutLoader::ApplySelectable(*sl, s, ctx);
    sl->minValue = s.value("min", 0.0f);
    sl->maxValue = s.value("max", 1.0f);
    sl->wholeNumbers = s.value("wholeNumbers", false);
    sl->SetValueWithoutNotify(s.value("value", 0.0f));
    ctx.Defer([sl, s, &ctx] {
      if (s.contains("fill"))
        if (GameObject* g = ctx.Resolve(s["fill"].get<std::string>(), "slider fill"))
          sl->fillRect = g->GetComponent<RectTransform>();
      if (s.contains("handle"))
        if (GameObject* g = ctx.Resolve(s["handle"].get<std::string>(), "slider handle"))
          sl->handleRect = g->GetComponent<RectTransform>();
    });
    return sl;
  };
  f["ScrollRect"] = [](GameObject& o, const json& s, LayoutContext& ctx) -> Component* {
    auto* sr = o.AddComponent<ScrollRect>();
    sr->horizontal = s.value("horizontal", false);
    sr->vertical = s.value("vertical", true);
    sr->inertia = s.value("inertia", true);
    sr->decelerationRate = s.value("decelerationRate", 0.135f);
    sr->scrollSensitivity = s.value("scrollSensitivity", 60.0f);
    ctx.Defer([sr, s, &ctx] {
      if (GameObject* g = ctx.Resolve(s.value("content", std::string()), "scroll content"))
        sr->content = g->GetComponent<RectTransform>();
      if (s.contains("viewport"))
        if (GameObject* g = ctx.Resolve(s["viewport"].get<std::string>(), "scroll viewport"))
          sr->viewport = g->GetComponent<RectTransform>();
    });
    return sr;
  };
  f["InputField"] = [](GameObject& o, const json& s, LayoutContext& ctx) -> Component* {
    auto* in = o.AddComponent<InputField>();
    LayoutLoader::ApplySelectable(*in, s, ctx);
    in->characterLimit = s.value("characterLimit", 0);
    ctx.Defer([in, s, &ctx] {
      if (GameObject* g = ctx.Resolve(s.value("textComponent", std::string()), "input text"))
        in->textComponent = g->GetComponent<Text>();
      if (s.contains("placeholder"))
        if (GameObject* g = ctx.Resolve(s["placeholder"].get<std::string>(), "input placeholder"))
          in->placeholder = g->GetComponent<Graphic>();
    });
    return in;
  };
  f["Dropdown"] = [](GameObject& o, const json& s, LayoutContext& ctx) -> Component* {
    auto* d = o.AddComponent<Dropdown>();
    LayoutLoader::ApplySelectable(*d, s, ctx);
    if (s.contains("options")) d->options = s["options"].get<std::vector<std::string>>();
    if (s.contains("listSprite"))
      d->listSprite = LayoutLoader::SpriteByName(s["listSprite"].get<std::string>());
    ctx.Defer([d, s, &ctx] {
      if (s.contains("caption"))
        if (GameObject* g = ctx.Resolve(s["caption"].get<std::string>(), "dropdown caption"))
          d->captionText = g->GetComponent<Text>();
    });
    return d;
  };
  auto& sp = SpriteProviders();
  sp["rounded"] = [](std::string_view a) { return Shapes::RoundedRect(Float(a, 0, 24)); };
  sp["frame"] = [](std::string_view a) { return Shapes::RoundedFrame(Float(a, 0, 24), Float(a, 1, 4)); };
  sp["shadow"] = [](std::string_view a) { return Shapes::Shadow(Float(a, 0, 24), Float(a, 1, 16)); };
  sp["circle"] = [](std::string_view) { return Shapes::Circle(); };
  sp["ring"] = [](std::string_view a) { return Shapes::Ring(Float(a, 0, 0.2f)); };
  sp["gradient"] = [](std::string_view a) {
    return Shapes::VerticalGradient(Float(a, 0, 1), Float(a, 1, 0));
  };
}

// The map is a function-local static, built on first use, so a registration made during another
// file's static initialisation still finds it constructed.
std::map<std::string, LayoutLoader::ComponentFactory, std::less<>>& Factories() {
  static std::map<std::string, LayoutLoader::ComponentFactory, std::less<>> factories;
  return factories;
}

std::map<std::string, LayoutLoader::SpriteProvider, std::less<>>& SpriteProviders() {
  static std::map<std::string, LayoutLoader::SpriteProvider, std::less<>> providers;
  return providers;
}

// Applies only the keys present, and their order matters: stretch comes first so that explicit
// anchors, position or size can adjust its result.
void ApplyRect(RectTransform& rt, const json& r) {
  if (r.value("stretch", false)) rt.Stretch();
  rt.anchorMin = Vec2(r.value("anchorMin", json()), rt.anchorMin);
  rt.anchorMax = Vec2(r.value("anchorMax", json()), rt.anchorMax);
  // The "anchor" shorthand collapses both corners to one point and, being read last, wins over
  // anchorMin and anchorMax. An anchor of 0.5 sets both to (0.5, 0.5).
  if (r.contains("anchor")) rt.anchorMin = rt.anchorMax = Vec2(r["anchor"], rt.anchorMin);
  rt.pivot = Vec2(r.value("pivot", json()), rt.pivot);
  rt.anchoredPosition = Vec2(r.value("pos", json()), rt.anchoredPosition);
  rt.sizeDelta = Vec2(r.value("size", json()), rt.sizeDelta);
  if (r.contains("scale")) rt.setScale(Vec2(r["scale"], {1, 1}));
}

GameObject* BuildNode(const json& node, GameObject* parent, LayoutContext& ctx,
                      std::string_view nameOverride) {
  std::string name =
      nameOverride.empty() ? node.value("name", std::string("Object")) : std::string(nameOverride);
  GameObject* object = GameObject::Create(name, parent);
  auto* rt = object->AddComponent<RectTransform>();
  if (node.contains("rect")) ApplyRect(*rt, node["rect"]);
  if (node.contains("components")) {
    for (const json& entry : node["components"]) {
      std::string type = entry.value("type", std::string());
      auto it = Factories().find(type);
      if (it == Factories().end()) {
        ctx.Error("object \"" + name + "\": unknown component type \"" + type + "\"");
        continue;
      }
      it->second(*object, entry, ctx);
    }
  }
  if (node.contains("children"))
    for (const json& child : node["children"]) BuildNode(child, object, ctx, {});
  if (!node.value("active", true)) object->SetActive(false);
  return object;
}

}  // namespace

// An empty path means the root itself. On a miss the error is already recorded when null comes
// back, so callers only have to skip their assignment.
GameObject* LayoutContext::Resolve(std::string_view path, std::string_view forWhat) {
  if (path.empty()) return root_;
  Transform* t = root_->transform().Find(path);
  if (t == nullptr) {
    Error(std::string(forWhat) + " refers to \"" + std::string(path) + "\", which the layout lacks");
    return nullptr;
  }
  return t->gameObject();
}

// Registering a name that is already taken replaces the earlier factory, built-in ones included.
// Trees already built are not affected.
void LayoutLoader::RegisterComponent(std::string type, ComponentFactory factory) {
  RegisterBuiltins();
  Factories()[std::move(type)] = std::move(factory);
}

bool LayoutLoader::HasComponent(std::string_view type) {
  RegisterBuiltins();
  return Factories().find(type) != Factories().end();
}

void LayoutLoader::RegisterSprite(std::string prefix, SpriteProvider provider) {
  RegisterBuiltins();
  SpriteProviders()[std::move(prefix)] = std::move(provider);
}

// Splits at the first colon only, so the argument may hold more of them: "shadow:24:16" becomes
// prefix "shadow" and argument "24:16". Without a colon the whole name is the prefix and the
// argument is empty. An unknown prefix gives a null sprite and records no error.
SpritePtr LayoutLoader::SpriteByName(std::string_view name) {
  RegisterBuiltins();
  size_t colon = name.find(':');
  std::string_view prefix = name.substr(0, colon);
  std::string_view arg = colon == std::string_view::npos ? std::string_view() : name.substr(colon + 1);
  auto it = SpriteProviders().find(prefix);
  return it == SpriteProviders().end() ? nullptr : it->second(arg);
}

glm::vec4 LayoutLoader::ReadColor(const json& v, glm::vec4 fallback) {
  if (v.is_string()) return RichText::ParseColor(v.get<std::string>()).value_or(fallback);
  if (v.is_array() && (v.size() == 3 || v.size() == 4))
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
  return fallback;
}

void LayoutLoader::ApplyImage(Image& image, const json& s) {
  image.color = ReadColor(s.value("color", json()), image.color);
  image.raycastTarget = s.value("raycast", image.raycastTarget);
  image.preserveAspect = s.value("preserveAspect", false);
  if (s.contains("sprite")) {
    image.sprite = SpriteByName(s["sprite"].get<std::string>());
    image.type =
        image.sprite && image.sprite->border != glm::vec4(0) ? Image::Type::Sliced : Image::Type::Simple;
  }
}

void LayoutLoader::ApplyText(Text& text, const json& s) {
  static const std::map<std::string, Text::Anchor, std::less<>> anchors = {
      {"UpperLeft", Text::Anchor::UpperLeft},       {"UpperCenter", Text::Anchor::UpperCenter},
      {"UpperRight", Text::Anchor::UpperRight},     {"MiddleLeft", Text::Anchor::MiddleLeft},
      {"MiddleCenter", Text::Anchor::MiddleCenter}, {"MiddleRight", Text::Anchor::MiddleRight},
      {"LowerLeft", Text::Anchor::LowerLeft},       {"LowerCenter", Text::Anchor::LowerCenter},
      {"LowerRight", Text::Anchor::LowerRight}};
  text.setText(s.value("text", std::string()));
  text.fontSize = s.value("fontSize", text.fontSize);
  text.bold = s.value("bold", text.bold);
  text.richText = s.value("rich", text.richText);
  text.wrap = s.value("wrap", text.wrap);
  text.lineSpacing = s.value("lineSpacing", text.lineSpacing);
  text.color = ReadColor(s.value("color", json()), text.color);
  text.raycastTarget = s.value("raycast", false);
  if (s.contains("align"))
    if (auto it = anchors.find(s["align"].get<std::string>()); it != anchors.end())
      text.alignment = it->second;
  if (s.contains("outline")) {
    const json& o = s["outline"];
    text.outline = true;
    text.outlineColor = ReadColor(o.value("color", json()), text.outlineColor);
    text.outlineWidth = o.value("width", text.outlineWidth);
  }
}

void LayoutLoader::ApplySelectable(Selectable& sel, const json& s, LayoutContext& ctx) {
  sel.interactable = s.value("interactable", true);
  sel.pressedScale = s.value("pressedScale", sel.pressedScale);
  sel.navigable = s.value("navigable", sel.navigable);
  sel.cancel = s.value("cancel", sel.cancel);
  sel.firstFocus = s.value("firstFocus", sel.firstFocus);
  if (s.contains("pressedColor")) sel.pressedColor = ReadColor(s["pressedColor"], sel.pressedColor);
  if (s.contains("target")) {
    Selectable* target = &sel;
    std::string path = s["target"].get<std::string>();
    // The target is named from the control's own object ("Face" is a child of the button).
    ctx.Defer([target, path, &ctx] {
      Transform* t = target->gameObject()->transform().Find(path);
      if (t == nullptr)
        ctx.Error("button \"" + target->gameObject()->name() + "\" target \"" + path + "\" is missing");
      else
        target->targetGraphic = t->gameObject()->GetComponent<Graphic>();
    });
  }
}

LayoutLoader::Result LayoutLoader::Instantiate(std::string_view assetPath, GameObject* parent,
                                               std::string_view name) {
  std::optional<std::string> text = Resources::LoadText(assetPath);
  if (!text) return {nullptr, "no layout asset \"" + std::string(assetPath) + "\""};
  json layout = json::parse(*text, nullptr, false);
  if (layout.is_discarded() || !layout.is_object())
    return {nullptr, "layout \"" + std::string(assetPath) + "\" is not valid JSON"};
  return Build(layout, parent, assetPath, name);
}

LayoutLoader::Result LayoutLoader::Build(const json& layout, GameObject* parent, std::string_view layoutName,
                                         std::string_view name) {
  RegisterBuiltins();
  LayoutContext ctx(nullptr);
  GameObject* root = nullptr;
  try {
    root = GameObject::Create(name.empty() ? layout.value("name", std::string("Layout")) : std::string(name),
                              parent);
    root->SetActive(false);
    ctx.root_ = root;
    auto* rt = root->AddComponent<RectTransform>();
    if (layout.contains("rect")) ApplyRect(*rt, layout["rect"]);
    for (const json& entry : layout.value("components", json::array())) {
      std::string type = entry.value("type", std::string());
      auto it = Factories().find(type);
      if (it == Factories().end()) {
        ctx.Error("root: unknown component type \"" + type + "\"");
        continue;
      }
      it->second(*root, entry, ctx);
    }
    for (const json& child : layout.value("children", json::array())) BuildNode(child, root, ctx, {});
    for (auto& step : ctx.deferred_) step();
  } catch (const json::exception& e) {
    ctx.Error(std::string("malformed layout: ") + e.what());
  }
  if (root != nullptr && ctx.errors_.empty()) {
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    LayoutBinder binder(root, std::string(layoutName));
    for (Component* c : all)
      if (auto* bindable = dynamic_cast<ILayoutBindable*>(c)) bindable->Bind(binder);
    for (const std::string& gap : binder.missing())
      ctx.Error("needs child " + gap + ", which the layout lacks");
  }
  if (!ctx.errors_.empty()) {
    std::string message = "layout \"" + std::string(layoutName) + "\":";
    for (const std::string& e : ctx.errors_) message += " " + e + ";";
    message.pop_back();
    if (root != nullptr) Engine::Current().DestroyImmediate(root);
    return {nullptr, message};
  }
  root->SetActive(layout.value("active", true));
  return {root, {}};
}

}  // namespace engine
