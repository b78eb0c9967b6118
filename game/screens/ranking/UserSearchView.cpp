#include "game/screens/ranking/UserSearchView.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/events/DeepLinkEvent.h"
#include "game/services/Utility.h"

namespace game {

void UserSearchView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Require<engine::CanvasGroup>("", "CanvasGroup");
  searchInput = b.Require<engine::InputField>("Panel/SearchInput", "InputField");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  searchButton = b.Require<CustomButton>("Panel/SearchButton", "CustomButton");
  titleText = b.Require<UIText>("Panel/Title", "UIText");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Text", "UIText");
  searchButtonText = b.Require<UIText>("Panel/SearchButton/Text", "UIText");
}

// Just above the ranking it searches from.
void UserSearchView::Awake() {
  SetSortOrder(UIViewSortOrder::RANKING_LAYER + 1);
}

void UserSearchView::Init(int course, std::function<void()> close) {
  courseId = course;
  onClose = std::move(close);
  if (titleText != nullptr) titleText->setText(Localize("user_search_title"));
  if (closeButtonText != nullptr) closeButtonText->setText(Localize("close_button"));
  if (searchButtonText != nullptr) searchButtonText->setText(Localize("search_user_button"));
  if (closeButton != nullptr)
    closeButton->onClickAction.emplace([this] { OnBack(); }, ButtonSE::Cancel, 1.0f);
  if (searchButton != nullptr)
    searchButton->onClickAction.emplace([this] { OnSearch(); }, ButtonSE::OK, 1.0f);
}

void UserSearchView::OnBack() {
  if (onClose) onClose();
}

std::optional<int> UserSearchView::ParseUserId(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (ec != std::errc() || ptr != end || digits.empty()) return std::nullopt;
  return value;
}

void UserSearchView::ShowNotFound(int userId) {
  Utility::ShowOkMessage(Localize("user_search_title"),
                         fmt::format(fmt::runtime(Localize("user_search_info_0001")), userId), nullptr);
}

void UserSearchView::OnSearch() {
  const std::string typed = searchInput != nullptr ? searchInput->text() : std::string();
  const std::optional<int> id = ParseUserId(typed);
  if (!id) {
    ShowNotFound(0);
    return;
  }
  const int userId = *id;
  const std::string query = fmt::format("user_id={0}&track_id={1}", userId, courseId);
  // A link that leads nowhere may have said why already (a player with no time on this course): only
  // when nothing was said is the player not found.
  auto search = std::make_shared<SchemeEvent>(GameEventSceneType::Home, query, nullptr, [userId] {
    if (UIViewManager::Instance().GetView(UIViewName::popupView) == nullptr) ShowNotFound(userId);
  });
  search->tellUnknownPlayer = false;
  GameEventManager::Instance().Add(search);
}

}  // namespace game
