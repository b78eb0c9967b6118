#include "platform/room/EnetRoomService.h"

namespace platform {

std::unique_ptr<RoomService> MakeEnetRoomService() {
  return std::make_unique<EnetRoomService>();
}

}  // namespace platform
