#include "game/core/GameUIRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/ui/LayoutLoader.h"
#include "game/core/BackgroundView.h"
#include "game/core/CustomButton.h"
#include "game/core/FadeView.h"
#include "game/core/GameIcons.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/IndicatorView.h"
#include "game/core/LoadingSpinner.h"
#include "game/core/LoadingView.h"
#include "game/core/PopupView.h"
#include "game/core/Swipe.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/WipeEffect.h"
#include "game/core/WipeView.h"

namespace game {

void GameUIRegistry::RegisterAll() {
  using engine::GameObject;
  using engine::LayoutContext;
  using engine::LayoutLoader;
  using nlohmann::json;
  static bool done = false;
  if (done) return;
  done = true;
  GameIcons::Register();
  GlobalMenuView::RegisterIcons();
  LayoutLoader::RegisterComponent("UIText",
                                  [](GameObject& o, const json& s, LayoutContext&) -> engine::Component* {
                                    auto* t = o.AddComponent<UIText>();
                                    LayoutLoader::ApplyText(*t, s);
                                    t->masterTextId = s.value("masterTextId", std::string());
                                    return t;
                                  });
  LayoutLoader::RegisterComponent("CustomButton",
                                  [](GameObject& o, const json& s, LayoutContext& ctx) -> engine::Component* {
                                    auto* b = o.AddComponent<CustomButton>();
                                    LayoutLoader::ApplySelectable(*b, s, ctx);
                                    return b;
                                  });
  UIViewManager::RegisterViewClass<Swipe>("Swipe");
  UIViewManager::RegisterViewClass<LoadingSpinner>("LoadingSpinner");
  UIViewManager::RegisterViewClass<Ticker>("Ticker");
  LayoutLoader::RegisterComponent("WipeEffect",
                                  [](GameObject& o, const json& s, LayoutContext&) -> engine::Component* {
                                    auto* w = o.AddComponent<WipeEffect>();
                                    w->color = LayoutLoader::ReadColor(s.value("color", json()), w->color);
                                    return w;
                                  });
  UIViewManager::RegisterViewClass<FadeView>("FadeView");
  UIViewManager::RegisterViewClass<LoadingView>("LoadingView");
  UIViewManager::RegisterViewClass<GlobalMenuView>("GlobalMenuView");
  UIViewManager::RegisterViewClass<TickerView>("TickerView");
  UIViewManager::RegisterViewClass<PopupView>("PopupView");
  UIViewManager::RegisterViewClass<WipeView>("WipeView");
  UIViewManager::RegisterViewClass<IndicatorView>("IndicatorView");
  UIViewManager::RegisterViewClass<BackgroundView>("BackgroundView");
}

}  // namespace game
