#include "apps/mowrace/LinkStart.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/links/IncomingLink.h"

namespace app {
namespace {

// Time for the running copy to take the link; it answers from its own thread, even mid-frame.
constexpr std::chrono::seconds kHandOverTimeout{5};

}  // namespace

LinkStart StartLinks(const Options& options, const std::filesystem::path& profileDirectory) {
  std::string query;
  if (!options.link.empty()) {
    const platform::IncomingLink link = platform::IncomingLink::Parse(options.link);
    if (link.Usable()) {
      query = link.query;
    } else {
      // Opening the game is still what the player asked for; only the link is of no use.
      std::fprintf(stderr, "mowrace: the link is neither a challenge nor an event; starting without it\n");
    }
  }

  LinkStart start;
  std::unique_ptr<platform::InstanceChannel> listening;
  if (IsSingleInstance(options)) {
    std::string error;
    const auto dir = platform::InstanceChannel::RuntimeDirectory(error);
    auto channel = dir ? std::make_unique<platform::InstanceChannel>(
                             *dir, platform::InstanceChannel::NameForProfile(profileDirectory))
                       : nullptr;
    const auto claim = channel ? channel->TryClaim(error) : platform::InstanceChannel::Claim::Failed;
    if (claim == platform::InstanceChannel::Claim::AnotherIsRunning) {
      using Message = platform::InstanceChannel::Message;
      const Message message =
          query.empty() ? Message{Message::Kind::Front, {}} : Message{Message::Kind::Link, query};
      if (channel->Send(message, kHandOverTimeout, error)) {
        std::fprintf(stderr, query.empty()
                                 ? "mowrace: the game is already running; it was asked to come to the front\n"
                                 : "mowrace: the link was handed to the game already running\n");
        start.exitCode = 0;
      } else {
        std::fprintf(stderr, "mowrace: the game is already running but did not take the %s (%s)\n",
                     query.empty() ? "request" : "link", error.c_str());
        start.exitCode = 1;
      }
      return start;
    }
    if (claim == platform::InstanceChannel::Claim::First) {
      std::fprintf(stderr, "mowrace: links opened from now on come to this copy (%s)\n",
                   channel->SocketPath().c_str());
      listening = std::move(channel);
    } else {
      std::fprintf(stderr, "mowrace: links cannot reach this copy once it runs (%s)\n", error.c_str());
    }
  }
  start.intake = std::make_unique<platform::LinkIntake>(std::move(listening));
  if (!query.empty()) start.intake->Add(query);
  return start;
}

}  // namespace app
