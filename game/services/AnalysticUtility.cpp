#include "game/services/AnalysticUtility.h"

#include <vector>

#include "game/services/PlatformServices.h"
#include "platform/analytics/AnalyticsService.h"

namespace game {
namespace {

void Send(const char* name, std::vector<platform::AnalyticsParameter> parameters) {
  // With no service installed the event is dropped, not queued.
  if (auto& service = PlatformServices::Current().analytics) service->LogEvent(name, parameters);
}

}  // namespace

void AnalysticUtility::RunTimeAttack(int courseId) {
  Send("runTimeAttack", {{"courseId", static_cast<long long>(courseId)}});
}

void AnalysticUtility::RunVS(int courseId) {
  Send("runVS", {{"courseId", static_cast<long long>(courseId)}});
}

void AnalysticUtility::ChangeMessage(const std::string& before, const std::string& start,
                                     const std::string& goal) {
  Send("changeMsg", {{"beforeStartMsg", before}, {"startMsg", start}, {"goalMsg", goal}});
}

void AnalysticUtility::ShareSns(const std::string& platform) {
  Send("shareSns", {{"platform", platform}});
}

}  // namespace game
