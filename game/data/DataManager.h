#pragma once

#include <memory>

#include "game/base/Singleton.h"
#include "game/data/CourseDataTable.h"
#include "game/data/GradeDataTable.h"
#include "game/data/LawnMowerDataTable.h"
#include "game/data/MasterAttachmentCollection.h"
#include "game/data/MasterEventCollection.h"
#include "game/data/MasterMissionCollection.h"
#include "game/data/MasterShopCollection.h"
#include "game/data/MasterTextCollection.h"
#include "game/data/TipsDataTable.h"

namespace game {

// Holder of the shipped data: the four tables and the five master collections, loaded once at start-up
// and read-only afterwards.
class DataManager : public Singleton<DataManager> {
 public:
  CourseDataTable courseDataTable;
  GradeDataTable gradeDataTable;
  LawnMowerDataTable lawnMowerDataTable;
  TipsDataTable tipsDataTable;

  // Loads every table and collection and builds its index. Throws DataError naming the asset (and the
  // byte of a syntax error) when a file is missing or malformed; the game cannot start without them.
  void Load();
  bool IsLoaded() const { return loaded_; }

  // Null until Load has run.
  game::MasterTextCollection* MasterTextCollection() const { return text_.get(); }
  game::MasterMissionCollection* MasterMissionCollection() const { return mission_.get(); }
  game::MasterAttachmentCollection* MasterAttachmentCollection() const { return attachment_.get(); }
  game::MasterShopCollection* MasterShopCollection() const { return shop_.get(); }
  game::MasterEventCollection* MasterEventCollection() const { return event_.get(); }

 private:
  std::unique_ptr<game::MasterTextCollection> text_;
  std::unique_ptr<game::MasterMissionCollection> mission_;
  std::unique_ptr<game::MasterAttachmentCollection> attachment_;
  std::unique_ptr<game::MasterShopCollection> shop_;
  std::unique_ptr<game::MasterEventCollection> event_;
  bool loaded_ = false;
};

}  // namespace game
