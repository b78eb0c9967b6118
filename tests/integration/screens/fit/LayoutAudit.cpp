#include "tests/integration/screens/fit/LayoutAudit.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

namespace mowrace::test {
namespace {

// Rounding of the layout is allowed this many window pixels; a label's glyphs this many own units and
// this share of its box (glyphs are measured in whole pixels at the window's scale).
constexpr float kPixelSlack = 1.0f;
constexpr float kTextSlack = 2.0f;
constexpr float kTextShare = 0.01f;
constexpr float kLineLeading = 0.35f;

struct Control {
  const engine::GameObject* object;
  engine::PixelRect rect;  // the part the mask lets through
  std::string path;
};

bool IsTopLevel(const engine::Canvas* canvas) {
  for (engine::Transform* t = canvas->gameObject()->transform().parent(); t != nullptr; t = t->parent())
    if (t->gameObject()->GetComponent<engine::Canvas>() != nullptr) return false;
  return true;
}

bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
  for (const engine::Transform* t = b->transform().parent(); t != nullptr; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

std::string Describe(const engine::PixelRect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
  return text;
}

class Walker {
 public:
  std::vector<Control> controls;
  std::vector<std::string> overflows;

  void Visit(const engine::GameObject* object, const std::string& path, float alpha, bool clipped,
             engine::PixelRect clip) {
    if (!object->activeInHierarchy()) return;
    const auto* rt = object->GetComponent<engine::RectTransform>();
    if (const auto* group = object->GetComponent<engine::CanvasGroup>(); group != nullptr && group->enabled())
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    if (alpha <= 0.01f) return;  // faded out: neither seen nor meant to be pressed
    if (rt != nullptr) {
      const engine::PixelRect rect = rt->screenRect();
      const engine::PixelRect seen = clipped ? rect.Intersect(clip) : rect;
      const bool shown = seen.w > kPixelSlack && seen.h > kPixelSlack;
      if (const auto* selectable = object->GetComponent<engine::Selectable>();
          shown && selectable != nullptr && selectable->enabled() && selectable->IsInteractable())
        controls.push_back({object, seen, path});
      if (auto* text = object->GetComponent<engine::Text>();
          shown && text != nullptr && text->enabled() && !text->text().empty() && text->color.w > 0.01f)
        CheckText(*text, *rt, path);
      if (const auto* mask = object->GetComponent<engine::RectMask>(); mask != nullptr && mask->enabled()) {
        clip = clipped ? clip.Intersect(rect) : rect;
        clipped = true;
      }
    }
    for (const engine::Transform* child : object->transform().children())
      Visit(child->gameObject(), path + "/" + child->gameObject()->name(), alpha, clipped, clip);
  }

 private:
  void CheckText(engine::Text& text, const engine::RectTransform& rt, const std::string& path) {
    const glm::vec2 drawn = text.drawnSize();
    const glm::vec2 box = rt.size();
    const float outline = text.outline ? 2.0f * text.outlineWidth : 0.0f;
    // A line's box is taller than its letters (room for accents and descenders); a label is cut only
    // when its letters, or a second line, need more than that.
    const float leading = kLineLeading * text.fontSize;
    const glm::vec2 slack = glm::vec2(outline + kTextSlack) + kTextShare * box;
    if (drawn.x > box.x + slack.x || drawn.y > box.y + slack.y + leading) {
      char size[96];
      std::snprintf(size, sizeof size, " needs %.0fx%.0f, has %.0fx%.0f", drawn.x, drawn.y, box.x, box.y);
      overflows.push_back(path + " \"" + text.text().substr(0, 40) + "\"" + size);
    }
  }
};

}  // namespace

LayoutAudit LayoutAudit::OfScreen(const std::string& screen) {
  LayoutAudit audit;
  engine::UIRoot* root = engine::UIRoot::Find();
  if (root == nullptr) {
    audit.problems.push_back(screen + ": no UI root");
    return audit;
  }
  root->Rebuild();  // lays out and measures every label as the next frame will draw it

  std::vector<engine::Canvas*> canvases;
  engine::Canvas::CollectLive(canvases);
  std::erase_if(canvases, [](engine::Canvas* c) { return !c->isActiveAndEnabled() || !IsTopLevel(c); });
  std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
    return a->sortingOrder > b->sortingOrder;
  });

  // From the top down: every layer until the first one that keeps the keys to itself (a dialog).
  Walker walker;
  for (const engine::Canvas* canvas : canvases) {
    const size_t before = walker.controls.size();
    const engine::GameObject* object = canvas->gameObject();
    walker.Visit(object, object->name(), 1.0f, false, {});
    if (walker.controls.size() > before && !canvas->navigationShared) break;
  }

  const glm::vec2 size(root->screenSize());
  const glm::vec4 insets = engine::SafeArea::screenInsets();
  const engine::PixelRect safe{insets.x, insets.y, size.x - insets.x - insets.z,
                               size.y - insets.y - insets.w};
  for (size_t i = 0; i < walker.controls.size(); ++i) {
    const Control& a = walker.controls[i];
    if (a.rect.x < safe.x - kPixelSlack || a.rect.y < safe.y - kPixelSlack ||
        a.rect.x + a.rect.w > safe.x + safe.w + kPixelSlack ||
        a.rect.y + a.rect.h > safe.y + safe.h + kPixelSlack)
      audit.problems.push_back(screen + ": " + a.path + " " + Describe(a.rect) + " leaves the safe area " +
                               Describe(safe));
    for (size_t j = i + 1; j < walker.controls.size(); ++j) {
      const Control& b = walker.controls[j];
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      const engine::PixelRect both = a.rect.Intersect(b.rect);
      if (both.w > kPixelSlack && both.h > kPixelSlack)
        audit.problems.push_back(screen + ": " + a.path + " " + Describe(a.rect) + " overlaps " + b.path +
                                 " " + Describe(b.rect));
    }
  }
  for (const std::string& overflow : walker.overflows)
    audit.problems.push_back(screen + ": label " + overflow);
  return audit;
}

}  // namespace mowrace::test
