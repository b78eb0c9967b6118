#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The ghost download and the record upload of a race, on the request channel. The samples come back
// as plain numbers so the race does not depend on how the channel's own types are spelt.
class GhostDownload {
 public:
  struct Sample {
    float time;
    int frame;
    float x, y, z;
    float angleY;
    int status;
  };
  struct Run {
    std::vector<Sample> samples;
    std::string name;
    int attachmentId = 0;
  };

  // Calls back exactly once (on a later frame, or at once when there is no channel): with the run, or
  // with nothing when the server had none or did not answer.
  static void Request(int userId, const std::string& trackName, int ghostOption,
                      std::function<void(std::optional<Run>)> onFinish);

  // Sends the record; `onFinish` runs once whatever the answer, and at once when there is no channel to
  // send it on (nothing could be sent, and the race must still come to its end).
  static void UploadRecord(int userId, const std::string& name, float record, int score,
                           const std::string& trackName, const std::string& tuningJson,
                           const std::string& recordJson, int attachmentId, const std::string& inputJson,
                           std::function<void()> onFinish);
};

}  // namespace game
