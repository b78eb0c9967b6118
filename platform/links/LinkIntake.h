#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/links/InstanceChannel.h"

namespace platform {

// Where links reach the running game: the one it was started with and those later copies hand over
// through the single-instance channel. Everything is delivered from Poll, which the app calls once a
// frame on the main thread, so the receivers never see another thread.
class LinkIntake {
 public:
  // Called with the query of each usable link ("user_id=12&track_id=3"), in arrival order.
  std::function<void(const std::string& query)> onLink;
  // Called when a later copy was started without a link: the player wants this window.
  std::function<void()> onFront;

  LinkIntake() = default;
  explicit LinkIntake(std::unique_ptr<InstanceChannel> channel) : channel_(std::move(channel)) {}

  // Queues a link given on the command line for the first Poll.
  void Add(const std::string& query) { pending_.push_back(query); }

  // Delivers what has arrived. Receivers may call Add; those links wait for the next Poll.
  void Poll();

  InstanceChannel* channel() const { return channel_.get(); }

 private:
  std::unique_ptr<InstanceChannel> channel_;
  std::vector<std::string> pending_;
};

}  // namespace platform
