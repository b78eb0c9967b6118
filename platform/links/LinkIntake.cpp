#include "platform/links/LinkIntake.h"

namespace platform {

void LinkIntake::Poll() {
  std::vector<std::string> links;
  links.swap(pending_);
  bool front = false;
  if (channel_) {
    for (InstanceChannel::Message& message : channel_->Take()) {
      if (message.kind == InstanceChannel::Message::Kind::Link) {
        links.push_back(std::move(message.query));
      } else {
        front = true;
      }
    }
  }
  if (front && onFront) onFront();
  if (onLink)
    for (const std::string& query : links) onLink(query);
}

}  // namespace platform
