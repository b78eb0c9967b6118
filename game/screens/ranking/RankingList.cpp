#include "game/screens/ranking/RankingList.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/screens/ranking/ChallengeRace.h"
#include "game/screens/watch/WatchLauncher.h"
#include "game/services/Utility.h"

namespace game {

namespace {

int Tuning(const std::map<std::string, int>& tuning, const char* key) {
  auto it = tuning.find(key);
  return it != tuning.end() ? it->second : 0;
}

void Paint(UIText* text, glm::vec4 color) {
  if (text != nullptr) text->color = color;
}

}  // namespace

void RankingItem::Bind(engine::LayoutBinder& b) {
  engine::GameObject* self = gameObject();
  bg = b.RequireIn<engine::Image>(self, "", "Image");
  rankTitle = b.RequireIn<UIText>(self, "RankTitle", "UIText");
  rankValue = b.RequireIn<UIText>(self, "RankValue", "UIText");
  nameValue = b.RequireIn<UIText>(self, "NameValue", "UIText");
  timeValue = b.RequireIn<UIText>(self, "TimeValue", "UIText");
  tuningTitle = b.RequireIn<UIText>(self, "TuningTitle", "UIText");
  tuningValue = b.RequireIn<UIText>(self, "TuningValue", "UIText");
  raceButton = b.RequireIn<CustomButton>(self, "RaceButton", "CustomButton");
  raceButtonText = b.RequireIn<UIText>(self, "RaceButton/Text", "UIText");
  if (engine::Transform* h = self->transform().Find("Highlight")) highlight = h->gameObject();
  // Rows that offer watching the run (the course ranking's) carry its button.
  if (self->transform().Find("WatchButton") != nullptr) {
    watchButton = b.RequireIn<CustomButton>(self, "WatchButton", "CustomButton");
    watchButtonText = b.RequireIn<UIText>(self, "WatchButton/Text", "UIText");
  }
}

void RankingItem::Init(const RankingData& data) {
  rankingData = data;
  const Ranking::RankingData& row = data.rankingData;
  if (rankValue != nullptr) rankValue->setText(std::to_string(row.rank));
  if (nameValue != nullptr) nameValue->SetPlainText(row.name);
  // A time the server could not prove by driving the run again carries a small mark.
  if (timeValue != nullptr) timeValue->setText(row.unverified ? row.record + UNVERIFIED_MARK : row.record);
  if (tuningTitle != nullptr) tuningTitle->setText(Localize("ranking_info_0009"));
  if (tuningValue != nullptr)
    tuningValue->setText(fmt::format(fmt::runtime(Localize("ranking_info_0001")),
                                     Tuning(row.tuningData, "speed"), Tuning(row.tuningData, "steering"),
                                     Tuning(row.tuningData, "accel")));
  if (raceButtonText != nullptr) raceButtonText->setText(Localize("try_button"));
  if (watchButtonText != nullptr) watchButtonText->setText(Localize("watch_button"));

  const glm::vec4 color = data.isMyRecord ? OWN_COLOR : OTHER_COLOR;
  Paint(rankTitle, color);
  Paint(rankValue, color);
  Paint(nameValue, color);
  Paint(timeValue, color);
  if (highlight != nullptr) highlight->SetActive(data.isMyRecord);
  if (bg != nullptr) {
    if (!haveNormalBg_) {
      normalBg_ = bg->color;
      haveNormalBg_ = true;
    }
    // The own row sits on a darker, warmer band of its own.
    bg->color = data.isMyRecord ? glm::vec4(0.42f, 0.30f, 0.05f, 1.0f) : normalBg_;
  }
  if (raceButton != nullptr && !raceButton->onClickAction)
    raceButton->onClickAction.emplace([this] { OpenChallenge(); }, ButtonSE::OK, 1.0f);
  if (watchButton != nullptr && !watchButton->onClickAction)
    watchButton->onClickAction.emplace([this] { Watch(); }, ButtonSE::OK, 1.0f);
}

void RankingItem::Watch() {
  const Ranking::RankingData& row = rankingData.rankingData;
  WatchRankedRun({rankingData.trackSceneName, row.userId, row.name, row.record});
}

void RankingItem::OpenChallenge() {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  const RankingData data = rankingData;
  popup->Init(
      Localize("ranking_challenge_title"),
      fmt::format(fmt::runtime(Localize("ranking_info_0002")), data.rankingData.name),
      [data] { StartChallengeRace(data.rankingData.userId, data.rankingData.name, data.trackSceneName); },
      nullptr);
  popup->SetYesNo();
  // The message carries a player's name: shown exactly as typed, never read as markup.
  if (popup->text != nullptr)
    popup->text->SetPlainText(
        fmt::format(fmt::runtime(Localize("ranking_info_0002")), data.rankingData.name));
  popup->SetTextAlign(PopupView::Layout::Center);
}

RankingItem* BuildRankingItem(const nlohmann::json& rowLayout, engine::GameObject* parent) {
  engine::LayoutLoader::Result built = engine::LayoutLoader::Build(rowLayout, parent, "rankingView row");
  if (built.root == nullptr) return nullptr;
  return built.root->GetComponent<RankingItem>();
}

}  // namespace game
