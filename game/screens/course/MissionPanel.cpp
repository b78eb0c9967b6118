#include "game/screens/course/MissionPanel.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/UIText.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/MedalArt.h"
#include "game/race/Medals.h"
#include "game/services/Utility.h"

namespace game {

void MissionPanel::Bind(engine::LayoutBinder& b) {
  for (int i = 0;; ++i) {
    const std::string row = "Row" + std::to_string(i);
    engine::Transform* found = gameObject()->transform().Find(row);
    if (found == nullptr) break;
    rows_.push_back(found->gameObject());
    checkmarkImageArray.push_back(b.RequireIn<engine::Image>(gameObject(), row + "/Check/Mark", "Image"));
    conditionTextArray.push_back(b.RequireIn<UIText>(gameObject(), row + "/Condition", "UIText"));
    coinNumArray.push_back(b.RequireIn<UIText>(gameObject(), row + "/Coin/Amount", "UIText"));
    medalImageArray.push_back(b.RequireIn<engine::Image>(gameObject(), row + "/Medal", "Image"));
  }
  // A card without rows is a broken layout: name the first row it lacks.
  if (rows_.empty()) b.RequireIn<UIText>(gameObject(), "Row0/Condition", "UIText");
  if (auto* none = b.RequireIn<UIText>(gameObject(), "None", "UIText")) none_ = none->gameObject();
}

void MissionPanel::Init(int masterCourseId) {
  std::vector<const MasterMission*> missions;
  DataManager& data = DataManager::Instance();
  if (data.MasterMissionCollection() != nullptr)
    missions = data.MasterMissionCollection()->GetByGroupId(masterCourseId);
  if (missions.size() > rows_.size())
    engine::Debug::LogWarning("course {} has {} missions, the card shows {}", masterCourseId, missions.size(),
                              rows_.size());
  if (none_ != nullptr) none_->SetActive(missions.empty());
  const MedalTargets medals = Medals::ForCourse(masterCourseId);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->SetActive(i < missions.size());
    if (i >= missions.size()) continue;
    const MasterMission& mission = *missions[i];
    const std::string target = Utility::GetTimeSimpleString(static_cast<float>(mission.time));
    MasterTextCollection* texts = data.MasterTextCollection();
    conditionTextArray[i]->setText(texts != nullptr ? texts->LocalizeFormat("course_mission_desc", target)
                                                    : "course_mission_desc " + target);
    coinNumArray[i]->setText(fmt::format("x{}", mission.reward));
    const bool cleared = GamePlayerPrefs::IsClearMission(mission.id);
    checkmarkImageArray[i]->gameObject()->SetActive(cleared);
    if (engine::Image* image = medalImageArray[i]) {
      const Medal medal = Medals::OfMission(medals, mission.time);
      image->gameObject()->SetActive(medal != Medal::None);
      image->sprite = MedalArt::Get(medal);
      image->color = {1.0f, 1.0f, 1.0f, cleared ? 1.0f : FAINT};
    }
  }
}

}  // namespace game
