#include "game/screens/vs/VsRankingView.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRoot.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/list/LayoutTemplate.h"

namespace game {

namespace {

void Paint(UIText* text, glm::vec4 color) {
  if (text != nullptr) text->color = color;
}

}  // namespace

void VsRankingItem::Bind(engine::LayoutBinder& b) {
  engine::GameObject* self = gameObject();
  bg = b.RequireIn<engine::Image>(self, "", "Image");
  rankTitle = b.RequireIn<UIText>(self, "RankTitle", "UIText");
  rankValue = b.RequireIn<UIText>(self, "RankValue", "UIText");
  nameValue = b.RequireIn<UIText>(self, "NameValue", "UIText");
  winCountValue = b.RequireIn<UIText>(self, "WinCountValue", "UIText");
  tuningValue = b.RequireIn<UIText>(self, "TuningValue", "UIText");
  raceButton = b.RequireIn<CustomButton>(self, "RaceButton", "CustomButton");
}

void VsRankingItem::Init(const VsRankingData& data) {
  rankingData = data;
  const VsRanking::VsRankingData& row = data.rankingData;
  if (rankValue != nullptr) rankValue->setText(std::to_string(row.rank));
  // A player's name is shown exactly as typed, never read as markup.
  if (nameValue != nullptr) nameValue->SetPlainText(row.name);
  if (winCountValue != nullptr) winCountValue->setText(LocalizeCount("vs_info_0002", row.winCount));
  const glm::vec4 color = data.isMyRecord ? OWN_COLOR : OTHER_COLOR;
  Paint(rankTitle, color);
  Paint(rankValue, color);
  Paint(nameValue, color);
  Paint(winCountValue, color);
  if (bg != nullptr) {
    if (!haveNormalBg_) {
      normalBg_ = bg->color;
      haveNormalBg_ = true;
    }
    bg->color = data.isMyRecord ? glm::vec4(0.42f, 0.30f, 0.05f, 1.0f) : normalBg_;
  }
  // The wins ranking has no challenge: the row's button stays hidden and does nothing.
  if (raceButton != nullptr) raceButton->gameObject()->SetActive(false);
}

void VsRankingView::Bind(engine::LayoutBinder& b) {
  container = b.Object("Panel/Container");
  rankingTitle = b.Require<UIText>("Panel/Header/Title", "UIText");
  currentRecord = b.Require<UIText>("Panel/Header/WinCount", "UIText");
  rankingText = b.Require<UIText>("Panel/Header/RankingText", "UIText");
  noRecord = b.Require<UIText>("Panel/NoRecord", "UIText");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
  closeButtonText = b.Require<UIText>("Panel/CloseButton/Text", "UIText");
  rankingList = AddRankingRows<VsRankingList>(b, rowTemplate);
  if (rankingList == nullptr) return;
  rowLayout_ = LayoutTemplate(std::string(UIViewManager::UIVIEW_PREFABS_PATH) + UIViewName::vsRankingView,
                              ranking_rows::kRowPath);
  if (rowLayout_.is_null()) b.Object("<row template in the layout asset>");
  rowLayout_["active"] = true;
  rankingList->itemFactory = [this](engine::GameObject* parent) -> VsRankingItem* {
    engine::LayoutLoader::Result built = engine::LayoutLoader::Build(rowLayout_, parent, "vsRankingView row");
    return built.root != nullptr ? built.root->GetComponent<VsRankingItem>() : nullptr;
  };
}

void VsRankingView::Awake() {
  SetSortOrder(UIViewSortOrder::RANKING_LAYER);
}

void VsRankingView::Init(std::function<void()> close) {
  onClose = std::move(close);
  rankingDataList.clear();
  answered_ = false;
  if (container != nullptr) container->SetActive(false);
  if (noRecord != nullptr) noRecord->gameObject()->SetActive(false);
  if (rankingTitle != nullptr) rankingTitle->setText(Localize("vs_ranking_title"));
  if (rankingText != nullptr) rankingText->setText(Localize("ranking_info_0006"));
  if (currentRecord != nullptr)
    currentRecord->setText(LocalizeCount("vs_info_0002", GamePlayerPrefs::GetVSWin()));
  if (closeButtonText != nullptr) closeButtonText->setText(Localize("close_button"));
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  engine::Ref<VsRankingView> self(this);
  VsRanking::GetVsRanking(GamePlayerPrefs::GetUserId(),
                          [self](std::int64_t code, std::optional<VsRanking> ranking) {
                            if (GameSceneManager* manager = GameSceneManager::Instance())
                              manager->StopLoading();
                            // The view may have been closed while the request ran.
                            if (VsRankingView* view = self.get()) view->OnFinish(code, ranking);
                          });
}

void VsRankingView::OnFinish(std::int64_t code, const std::optional<VsRanking>& ranking) {
  answered_ = true;
  const bool ok = code == 200 && ranking.has_value();
  if (ok) {
    BuildRankingList(ranking);
    // Rank 0 is the server's "not in the ranking": the line keeps saying so.
    if (rankingText != nullptr && ranking->userRanking > 0)
      rankingText->setText(fmt::format(fmt::runtime(Localize("ranking_info_0005")), ranking->userRanking));
  }
  if (closeButton != nullptr && !closeButton->onClickAction)
    closeButton->onClickAction.emplace([this] { Close(); }, ButtonSE::OK, 1.0f);
}

void VsRankingView::BuildRankingList(const std::optional<VsRanking>& ranking) {
  if (currentRecord != nullptr)
    currentRecord->setText(LocalizeCount("vs_info_0002", GamePlayerPrefs::GetVSWin()));
  if (!ranking || ranking->rankingList.empty()) {
    if (noRecord != nullptr) noRecord->gameObject()->SetActive(true);
    return;
  }
  glm::vec2 size{1340.0f, 120.0f};
  if (rowTemplate != nullptr)
    if (auto* rt = rowTemplate->GetComponent<engine::RectTransform>()) size = rt->sizeDelta;
  const int ownId = GamePlayerPrefs::GetUserId();
  rankingDataList.clear();
  for (const VsRanking::VsRankingData& entry : ranking->rankingList) {
    VsRankingData row;
    row.rankingData = entry;
    row.rect = {0.0f, 0.0f, size.x, size.y};
    row.isMyRecord = ownId != 0 && entry.userId == ownId;
    rankingDataList.push_back(std::move(row));
  }
  if (container != nullptr) container->SetActive(true);
  if (auto* root = engine::FindObjectOfType<engine::UIRoot>()) root->LayoutNow();
  if (rankingList != nullptr) {
    rankingList->Init(rankingDataList, rowTemplate);
    rankingList->SetTop();
  }
}

void VsRankingView::Close() {
  std::function<void()> close = std::move(onClose);
  onClose = nullptr;
  if (close) close();
  // The close action usually removes this view itself; whatever it did, it is gone afterwards.
  if (UIViewManager::Instance().GetView(UIViewName::vsRankingView) == this)
    UIViewManager::Instance().RemoveView(this);
}

}  // namespace game
