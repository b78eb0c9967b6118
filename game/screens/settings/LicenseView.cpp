#include "game/screens/settings/LicenseView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

namespace {
constexpr float kEntryGap = 36.0f;
// The list's inner width in the layout (canvas units); the notices wrap at it.
constexpr float kEntryWidth = 1480.0f;

float WrappedHeight(const UIText& text) {
  engine::TextLayoutRequest request;
  request.runs = engine::RichText::Parse(text.text(), text.color, text.bold);
  request.pixelSize = text.fontSize;
  request.maxWidth = kEntryWidth;
  request.lineSpacing = text.lineSpacing;
  return engine::TextLayout::Measure(request).y;
}
}  // namespace

void LicenseView::Bind(engine::LayoutBinder& b) {
  content = b.Require<engine::RectTransform>("Panel/List/Content", "RectTransform");
  entryTemplate = b.Require<UIText>("Panel/List/Content/Entry", "UIText");
  okButton = b.Require<CustomButton>("Panel/OkButton", "CustomButton");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
}

void LicenseView::Awake() {
  SetSortOrder(UIViewSortOrder::SETTINGS_LAYER);
}

std::vector<LicenseView::Library> LicenseView::LoadLibraries() {
  std::vector<Library> out;
  const std::optional<std::string> text = engine::Resources::LoadText(LICENSES_ASSET);
  if (!text) return out;
  const nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
  if (!data.is_object() || !data.contains("libraries") || !data["libraries"].is_array()) return out;
  for (const nlohmann::json& entry : data["libraries"]) {
    if (!entry.is_object()) continue;
    out.push_back({entry.value("name", std::string()), entry.value("license", std::string()),
                   entry.value("copyright", std::string()), entry.value("text", std::string())});
  }
  return out;
}

std::string LicenseView::EntryText(const Library& library) {
  using engine::RichText;
  std::string out =
      "<b>" + RichText::Escape(library.name) + "</b>  (" + RichText::Escape(library.license) + ")\n";
  // One holder to a line, each with its sign.
  std::string_view holders = library.copyright;
  while (!holders.empty()) {
    const std::size_t end = holders.find('\n');
    out += "© " + RichText::Escape(holders.substr(0, end)) + "\n";
    holders = end == std::string_view::npos ? std::string_view() : holders.substr(end + 1);
  }
  out += "\n" + RichText::Escape(library.text);
  return out;
}

void LicenseView::Init(std::function<void()> close) {
  onClose = std::move(close);
  const auto back = [this] {
    if (onClose) onClose();
  };
  okButton->onClickAction.emplace(back, ButtonSE::OK, 1.0f);
  closeButton->onClickAction.emplace(back, ButtonSE::Cancel, 1.0f);
  UpdateText();
}

void LicenseView::UpdateText() {
  for (UIText* entry : entries)
    if (entry != entryTemplate) engine::Destroy(entry->gameObject());
  entries.clear();
  // The notices are the licences' own words, in English in either language.
  const std::vector<Library> libraries = LoadLibraries();
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    UIText* text = entryTemplate;
    if (i > 0) {
      engine::GameObject* copy = engine::GameObject::Create("Entry", content->gameObject());
      auto* rt = copy->AddComponent<engine::RectTransform>();
      const auto* from = entryTemplate->gameObject()->GetComponent<engine::RectTransform>();
      rt->anchorMin = from->anchorMin;
      rt->anchorMax = from->anchorMax;
      rt->pivot = from->pivot;
      rt->sizeDelta = from->sizeDelta;
      rt->anchoredPosition = from->anchoredPosition;
      text = copy->AddComponent<UIText>();
      text->fontSize = entryTemplate->fontSize;
      text->color = entryTemplate->color;
      text->alignment = entryTemplate->alignment;
      text->wrap = true;
      text->richText = true;
    }
    text->setText(EntryText(libraries[i]));
    // Nothing to press in a notice, but the keys walk the notices so that the list follows them.
    if (text->gameObject()->GetComponent<engine::Selectable>() == nullptr)
      text->gameObject()->AddComponent<engine::Selectable>()->pressedScale = 1.0f;
    entries.push_back(text);
  }
  entryTemplate->gameObject()->SetActive(!libraries.empty());
  StackEntries();
}

// Each notice is as tall as its text at the list's width (as drawn, once it has been); they stack from
// the top.
void LicenseView::StackEntries() {
  float y = kEntryGap;
  for (UIText* entry : entries) {
    auto* rt = entry->gameObject()->GetComponent<engine::RectTransform>();
    const float height = std::max(WrappedHeight(*entry), entry->drawnSize().y);
    rt->anchoredPosition.y = y;
    rt->sizeDelta.y = height;
    y += height + kEntryGap;
  }
  content->sizeDelta.y = y;
}

void LicenseView::LateUpdate() {
  for (UIText* entry : entries)
    if (entry->drawnSize().y >
        entry->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.y + 0.5f) {
      StackEntries();
      return;
    }
}

}  // namespace game
