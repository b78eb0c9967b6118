#pragma once

#include <string>

namespace game {

// The garage's paid changes to the player's store. Each one goes to disk in a single save: the store
// writes its file whole, so a program killed at any moment leaves either the state before the change or
// the state after it, never coins taken without the goods nor goods without the coins. The balance
// never goes below 0.
class GarageLedger {
 public:
  struct Levels {
    int speed = 0;
    int steering = 0;
    int accel = 0;
    int freePoints = 0;
    bool operator==(const Levels&) const = default;
  };

  // Stores the three levels and the free points and takes `cost` coins.
  static void ApplyTuning(const Levels& levels, int cost);
  // Adds the attachment to the owned ones and takes `price` coins; false, and nothing changes, when it is
  // already owned.
  static bool BuyAttachment(int attachmentId, int price);
  // Stores the three race messages and takes `cost` coins.
  static void SaveMessages(const std::string& beforeStart, const std::string& start, const std::string& goal,
                           int cost);

  static Levels StoredLevels();
};

}  // namespace game
