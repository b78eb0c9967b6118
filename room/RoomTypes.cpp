#include "room/RoomTypes.h"

namespace room {

const char* ToString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::Timeout:
      return "timed out";
    case DisconnectCause::ClientRequest:
      return "disconnected by request";
    case DisconnectCause::ServerShutdown:
      return "service shut down";
    case DisconnectCause::ProtocolMismatch:
      return "protocol version mismatch: this game is older or newer than the room service";
    case DisconnectCause::ServerFull:
      return "service full";
    case DisconnectCause::Misbehaving:
      return "dropped for bad messages";
    case DisconnectCause::Unreachable:
      return "address unreachable";
    case DisconnectCause::HandshakeRefused:
      return "handshake refused (stale cookie)";
  }
  return "unknown";
}

const char* ToString(ErrorCode code) {
  switch (code) {
    case ErrorCode::NoMatch:
      return "no open room";
    case ErrorCode::NameTaken:
      return "room name taken";
    case ErrorCode::RoomLimit:
      return "room limit reached";
    case ErrorCode::BadRequest:
      return "bad request";
    case ErrorCode::WrongState:
      return "not allowed now";
  }
  return "unknown";
}

}  // namespace room
