#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "room/Handshake.h"
#include "room/Protocol.h"
#include "room/WireWriter.h"

namespace room {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Several tests walk this list, so a client message kind missing from it goes without round-trip,
// truncation and buffer-reuse checks. SendRpc appears twice to cover integer and floating-point
// arguments.
std::vector<ClientMessage> SampleClientMessages() {
  return {
      msg::Hello{"0.1", "Hanako", {{"score", 0}, {"isPlahGame", false}}},
      msg::JoinRandom{{{"course", std::string("Track0001")}}},
      msg::CreateRoom{"", 2, {{"isPlahGame", false}}, true, false},
      msg::LeaveRoom{},
      msg::SetRoomFlags{false, false},
      msg::SendRpc{RpcTarget::Others, "RPCRegister", {1234, 2, 7}},
      msg::SendRpc{RpcTarget::All, "RPCGetStartTime", {1234.5678}},
      msg::Instantiate{MakeObjectId(2, 1), "Machines/LawnMower", {1, 2, 3}, {0, 0.7f, 0, 0.7f}, 0},
      msg::StreamUpdate{MakeObjectId(1, 3), 99, {1.5f, -0.25f, 12.0f}},
      msg::SetPlayerProperty{2, "score", 61234},
      msg::TimeRequest{12.75},
  };
}

// The server-side counterpart of the client list, shared by the same tests. RoomJoined is filled
// with two players, one with properties and one without, so nested and empty collections are both
// encoded.
std::vector<ServerMessage> SampleServerMessages() {
  return {
      msg::Welcome{3.5},
      msg::JoinRandomFailed{ErrorCode::NoMatch},
      msg::CreateRoomFailed{ErrorCode::RoomLimit},
      msg::RoomJoined{"room-1",
                      2,
                      true,
                      true,
                      true,
                      1,
                      1,
                      {{"isPlahGame", false}},
                      {{1, "Hanako", {{"score", 0}}}, {2, "Taro", {}}}},
      msg::PlayerEntered{{2, "Taro", {{"score", 0}}}},
      msg::PlayerLeft{1},
      msg::HostChanged{2},
      msg::RoomLeft{},
      msg::RoomFlagsChanged{false, true},
      msg::RpcDelivered{2, 10.25, "RPCEnterStage", {std::string("Track0003")}},
      msg::ObjectCreated{MakeObjectId(1, 1), 1, "Machines/LawnMower", {0, 0, 0}, {}, 0},
      msg::StreamRelay{MakeObjectId(1, 1), 11.0, {0.5f, 0, 3}},
      msg::PlayerPropertyChanged{2, 1, "score", 59000},
      msg::TimeReply{1.0, 2.0},
  };
}

TEST(Protocol, EveryMessageSurvivesTheRoundTrip) {
  for (const auto& m : SampleClientMessages()) {
    const auto bytes = Encode(m);
    const auto back = DecodeClientMessage(bytes);
    ASSERT_TRUE(back) << "client kind " << m.index();
    EXPECT_EQ(back->index(), m.index());
    // Comparing the second encoding with the first covers each field that goes on the wire without
    // needing equality on the message types.
    EXPECT_EQ(Encode(*back), bytes) << "client kind " << m.index();
  }
  for (const auto& m : SampleServerMessages()) {
    const auto bytes = Encode(m);
    const auto back = DecodeServerMessage(bytes);
    ASSERT_TRUE(back) << "server kind " << m.index();
    EXPECT_EQ(Encode(*back), bytes) << "server kind " << m.index();
  }
}

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The bytes on the wire, written down once: a change to any layout shows up here and must come
// with a new protocol version, or clients and services of different builds misread each other.
TEST(Protocol, EveryMessageKindKeepsItsWireBytes) {
  const struct {
    const char* kind;
    ClientMessage message;
    const char* hex;
  } clientCases[] = {
      {"Hello", msg::Hello{"0.1", "Hanako", {{"score", 0}, {"isPlahGame", false}}},
       "01 03 00 30 2e 31 06 00 48 61 6e 61 6b 6f 02 0a 00 69 73 50 6c 61 68 47 61 6d 65 00 00 05 "
       "00 73 63 6f 72 65 01 00 00 00 00"},
      {"JoinRandom", msg::JoinRandom{{{"course", std::string("Track0001")}}},
       "02 01 06 00 63 6f 75 72 73 65 03 09 00 54 72 61 63 6b 30 30 30 31"},
      {"CreateRoom", msg::CreateRoom{"", 2, {{"isPlahGame", false}}, true, false},
       "03 00 00 02 01 0a 00 69 73 50 6c 61 68 47 61 6d 65 00 00 01 00"},
      {"LeaveRoom", msg::LeaveRoom{}, "04"},
      {"SetRoomFlags", msg::SetRoomFlags{false, true}, "05 00 01"},
      {"SendRpc", msg::SendRpc{RpcTarget::Others, "RPCRegister", {1234, 2.5, std::string("a"), true}},
       "06 01 0b 00 52 50 43 52 65 67 69 73 74 65 72 04 01 d2 04 00 00 02 00 00 00 00 00 00 04 40 "
       "03 01 00 61 00 01"},
      {"Instantiate", msg::Instantiate{MakeObjectId(2, 1), "Mower", {1, 2, 3}, {0, 0, 0, 1}, 0},
       "07 01 00 02 00 05 00 4d 6f 77 65 72 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 00 00 00 00 "
       "00 00 00 00 00 00 00 00 80 3f 00"},
      {"StreamUpdate", msg::StreamUpdate{MakeObjectId(1, 3), 99, {1.5f, -0.25f, 12.0f}},
       "08 03 00 01 00 63 00 00 00 03 00 00 c0 3f 00 00 80 be 00 00 40 41"},
      {"SetPlayerProperty", msg::SetPlayerProperty{2, "score", 61234},
       "09 02 00 00 00 05 00 73 63 6f 72 65 01 32 ef 00 00"},
      {"TimeRequest", msg::TimeRequest{12.75}, "0a 00 00 00 00 00 80 29 40"},
  };
  for (const auto& c : clientCases) {
    const auto golden = FromHex(c.hex);
    EXPECT_EQ(Encode(c.message), golden) << c.kind;
    const auto decoded = DecodeClientMessage(golden);
    ASSERT_TRUE(decoded) << c.kind;
    EXPECT_EQ(Encode(*decoded), golden) << c.kind;
  }
  const struct {
    const char* kind;
    ServerMessage message;
    const char* hex;
  } serverCases[] = {
      {"Welcome", msg::Welcome{3.5}, "40 00 00 00 00 00 00 0c 40"},
      {"JoinRandomFailed", msg::JoinRandomFailed{ErrorCode::NoMatch}, "41 01"},
      {"CreateRoomFailed", msg::CreateRoomFailed{ErrorCode::RoomLimit}, "42 03"},
      {"RoomJoined",
       msg::RoomJoined{
           "r1", 2, true, false, true, 1, 1, {{"isPlahGame", false}}, {{1, "Hanako", {{"score", 0}}}}},
       "43 02 00 72 31 02 01 00 01 01 00 00 00 01 00 00 00 01 0a 00 69 73 50 6c 61 68 47 61 6d 65 "
       "00 00 01 01 00 00 00 06 00 48 61 6e 61 6b 6f 01 05 00 73 63 6f 72 65 01 00 00 00 00"},
      {"PlayerEntered", msg::PlayerEntered{{2, "Taro", {}}}, "44 02 00 00 00 04 00 54 61 72 6f 00"},
      {"PlayerLeft", msg::PlayerLeft{1}, "45 01 00 00 00"},
      {"HostChanged", msg::HostChanged{2}, "46 02 00 00 00"},
      {"RoomLeft", msg::RoomLeft{}, "47"},
      {"RoomFlagsChanged", msg::RoomFlagsChanged{false, true}, "48 00 01"},
      {"RpcDelivered", msg::RpcDelivered{2, 10.25, "RPCEnterStage", {std::string("Track0003")}},
       "49 02 00 00 00 00 00 00 00 00 80 24 40 0d 00 52 50 43 45 6e 74 65 72 53 74 61 67 65 01 03 "
       "09 00 54 72 61 63 6b 30 30 30 33"},
      {"ObjectCreated", msg::ObjectCreated{MakeObjectId(1, 1), 1, "Mower", {0, 0, 0}, {}, 0},
       "4a 01 00 01 00 01 00 00 00 05 00 4d 6f 77 65 72 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00 80 3f 00"},
      {"StreamRelay", msg::StreamRelay{MakeObjectId(1, 1), 11.0, {0.5f, 0, 3}},
       "4b 01 00 01 00 00 00 00 00 00 00 26 40 03 00 00 00 3f 00 00 00 00 00 00 40 40"},
      {"PlayerPropertyChanged", msg::PlayerPropertyChanged{2, 1, "score", 59000},
       "4c 02 00 00 00 01 00 00 00 05 00 73 63 6f 72 65 01 78 e6 00 00"},
      {"TimeReply", msg::TimeReply{1.0, 2.0}, "4d 00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 40"},
  };
  for (const auto& c : serverCases) {
    const auto golden = FromHex(c.hex);
    EXPECT_EQ(Encode(c.message), golden) << c.kind;
    const auto decoded = DecodeServerMessage(golden);
    ASSERT_TRUE(decoded) << c.kind;
    EXPECT_EQ(Encode(*decoded), golden) << c.kind;
  }
}

// The datagrams of the cookie exchange, and the refusal an ENet client still connecting reads as
// a disconnect: header with the client's slot and no flags, then ENet's disconnect command.
TEST(Protocol, TheHandshakeKeepsItsWireBytes) {
  constexpr std::uint64_t nonce = 0x0102030405060708ull;
  const auto request = FromHex(
      "ff ff 4d 57 01 02 00 00 00 08 07 06 05 04 03 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00");
  EXPECT_EQ(EncodeCookieRequest({kProtocolVersion, nonce}), request);
  ASSERT_TRUE(DecodeCookieRequest(request));
  EXPECT_EQ(DecodeCookieRequest(request)->nonce, nonce);
  const struct {
    const char* kind;
    CookieAnswer answer;
    const char* hex;
  } answers[] = {
      {"grant", CookieGrant{nonce, 0x8badf00d, 7351},
       "ff ff 4d 57 02 08 07 06 05 04 03 02 01 0d f0 ad 8b b7 1c"},
      {"refusal", CookieRefusal{nonce, DisconnectReason::ProtocolMismatch},
       "ff ff 4d 57 03 08 07 06 05 04 03 02 01 03 00 00 00"},
  };
  for (const auto& c : answers) {
    const auto golden = FromHex(c.hex);
    EXPECT_EQ(EncodeCookieAnswer(c.answer), golden) << c.kind;
    const auto decoded = DecodeCookieAnswer(golden);
    ASSERT_TRUE(decoded) << c.kind;
    EXPECT_EQ(EncodeCookieAnswer(*decoded), golden) << c.kind;
    EXPECT_LE(golden.size(), request.size()) << c.kind << ": an answer larger than the request";
  }
  Bytes refusal;
  EncodeConnectRefusal(0x0123, DisconnectReason::ProtocolMismatch, refusal);
  EXPECT_EQ(refusal, FromHex("01 23 04 ff 00 00 00 00 00 03"));
}

TEST(Protocol, TypedValuesKeepTheirTypeAndOrder) {
  // The same "seven" as integer, double and string: variant equality also compares the held type,
  // so an integer coming back as a double would fail.
  const ValueList args{7, 7.0, std::string("7"), true};
  const auto back = DecodeClientMessage(Encode(msg::SendRpc{RpcTarget::All, "RPCSendRecord", args}));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<msg::SendRpc>(*back).args, args);
}

TEST(Protocol, EveryTruncationOfAValidMessageIsRejected) {
  for (const auto& m : SampleClientMessages()) {
    const auto bytes = Encode(m);
    // The cut runs from zero bytes to one short of the whole, so a decoder that fills in missing
    // fields with defaults fails here.
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(DecodeClientMessage({bytes.data(), n})) << "client kind " << m.index() << " cut at " << n;
  }
  for (const auto& m : SampleServerMessages()) {
    const auto bytes = Encode(m);
    for (std::size_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(DecodeServerMessage({bytes.data(), n})) << "server kind " << m.index() << " cut at " << n;
  }
}

Bytes StreamWithFloat(float f) {
  WireWriter w;
  // Kind bytes count from one, hence the "1 +" before the message's position; zero is not a valid
  // kind.
  w.U8(1 + 7);  // stream update
  w.U32(MakeObjectId(1, 1));
  w.U32(1);
  w.U8(3);
  w.F32(0);
  // The value under test sits between two valid floats, so checking just the first or last element
  // would not find it.
  w.F32(f);
  w.F32(0);
  return w.Bytes();
}

// Writes argCount arguments, each a tag byte and a 32-bit integer. Tag 1 makes these well formed,
// so a test can spoil the target, the count or the tag on its own.
Bytes RpcWith(std::uint8_t target, std::uint8_t argCount, std::uint8_t tag) {
  WireWriter w;
  w.U8(1 + 5);  // procedure call
  w.U8(target);
  w.String("RPCEnterStage");
  w.U8(argCount);
  for (int i = 0; i < argCount; ++i) {
    w.U8(tag);
    w.I32(1);
  }
  return w.Bytes();
}

Bytes WithTrailingByte(ClientMessage m) {
  auto bytes = Encode(m);
  bytes.push_back(0);
  return bytes;
}

// The count of 2 matches the two entries, which leaves the repeated key as the sole fault.
Bytes HelloWithDuplicateKey() {
  WireWriter w;
  w.U8(1);
  w.String("0.1");
  w.String("x");
  w.U8(2);
  w.String("score");
  w.Val(1);
  w.String("score");
  w.Val(2);
  return w.Bytes();
}

Bytes HelloWithLongName() {
  WireWriter w;
  w.U8(1);
  w.String("0.1");
  // One byte over the limit; the zero after it is a valid empty property list.
  w.String(std::string(kMaxNameBytes + 1, 'n'));
  w.U8(0);
  return w.Bytes();
}

Bytes FlagsWithBadBool() {
  WireWriter w;
  w.U8(1 + 4);  // room flags
  // The first flag is 2 and the second a valid 1, so the message has the right length and fails on
  // the value alone.
  w.U8(2);
  w.U8(1);
  return w.Bytes();
}

TEST(Protocol, HostileClientBytesAreRejected) {
  // Each entry is expected to fail for the reason in its label. The server message is there
  // because the client decoder must not accept kinds that belong to the other direction.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"unknown kind", {0xEE}},
      {"kind zero", {0}},
      {"server kind sent by a client", Encode(ServerMessage{msg::Welcome{1}})},
      {"trailing byte", WithTrailingByte(msg::LeaveRoom{})},
      {"NaN in the stream", StreamWithFloat(std::numeric_limits<float>::quiet_NaN())},
      {"infinity in the stream", StreamWithFloat(std::numeric_limits<float>::infinity())},
      {"target out of range", RpcWith(3, 1, 1)},
      {"bad value tag", RpcWith(0, 1, 9)},
      {"too many arguments", RpcWith(0, kMaxValues + 1, 1)},
      {"duplicate property key", HelloWithDuplicateKey()},
      {"name over its limit", HelloWithLongName()},
      {"bool that is neither 0 nor 1", FlagsWithBadBool()},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeClientMessage(c.bytes)) << c.what;
  // These twins come from the same helpers as the rejected messages, which shows that the helpers'
  // layout is right and that the altered value caused the rejection.
  EXPECT_TRUE(DecodeClientMessage(StreamWithFloat(1.0f))) << "the well-formed twin of the NaN case";
  EXPECT_TRUE(DecodeClientMessage(RpcWith(0, kMaxValues, 1))) << "the well-formed twin of the argument case";
}

TEST(Protocol, EncodingIntoAReusedBufferLeavesNothingBehind) {
  // Start from a buffer longer than any sample, as the server's is after a big message.
  Bytes buffer(4096, 0xAB);
  for (const auto& m : SampleClientMessages()) {
    // The result must have the exact size as well as the right start: a leftover 0xAB tail would
    // make the buffers differ.
    EncodeInto(m, buffer);
    EXPECT_EQ(buffer, Encode(m)) << "client kind " << m.index();
  }
  for (const auto& m : SampleServerMessages()) {
    EncodeInto(m, buffer);
    EXPECT_EQ(buffer, Encode(m)) << "server kind " << m.index();
  }
  const msg::StreamRelay relay{MakeObjectId(2, 1), 41.25, {1.5f, -0.25f, 12.0f}};
  // The relay shortcut takes loose fields instead of a message, yet has to produce the same bytes
  // as the general encoder.
  EncodeStreamRelay(relay.objectId, relay.serverTime, relay.values, buffer);
  EXPECT_EQ(buffer, Encode(ServerMessage{relay}));
}

TEST(Protocol, TheStreamPathAcceptsExactlyWhatTheGeneralDecoderAccepts) {
  std::vector<Bytes> inputs;
  const auto valid = Encode(ClientMessage{msg::StreamUpdate{MakeObjectId(1, 3), 99, {1.5f, -0.25f, 12.0f}}});
  // The loop includes n equal to the full size, so the list holds each truncation and the intact
  // message.
  for (std::size_t n = 0; n <= valid.size(); ++n) inputs.emplace_back(valid.begin(), valid.begin() + n);
  inputs.push_back(WithTrailingByte(msg::StreamUpdate{MakeObjectId(1, 3), 5, {1.0f}}));
  inputs.push_back(StreamWithFloat(std::numeric_limits<float>::quiet_NaN()));
  inputs.push_back(StreamWithFloat(std::numeric_limits<float>::infinity()));
  inputs.push_back(Encode(ClientMessage{msg::StreamUpdate{MakeObjectId(1, 4), 1, {}}}));
  inputs.push_back(
      Encode(ClientMessage{msg::StreamUpdate{1, 2, std::vector<float>(kMaxStreamFloats, 1.0f)}}));
  {
    WireWriter w;
    w.U8(1 + 7);
    w.U32(1);
    w.U32(2);
    // All the announced floats are really present, so the message can be refused for its count but
    // not for being short.
    w.U8(static_cast<std::uint8_t>(kMaxStreamFloats + 1));
    for (std::size_t i = 0; i <= kMaxStreamFloats; ++i) w.F32(1.0f);
    inputs.push_back(w.Bytes());
  }
  // A valid message of another kind: the general decoder accepts it, but the stream path has to
  // turn it down.
  inputs.push_back(Encode(ClientMessage{msg::TimeRequest{1.0}}));

  // One scratch for all, as on the server: a long update must not leak into a shorter one.
  msg::StreamUpdate scratch{0, 0, std::vector<float>(kMaxStreamFloats, 7.0f)};
  for (const auto& bytes : inputs) {
    const auto general = DecodeClientMessage(bytes);
    // Acceptance alone is not enough, since the general decoder also accepts a TimeRequest; the
    // result must hold a StreamUpdate.
    const bool generalAccepts = general && std::holds_alternative<msg::StreamUpdate>(*general);
    if (IsStreamUpdate(bytes)) {
      ASSERT_EQ(DecodeStreamUpdate(bytes, scratch), generalAccepts) << "length " << bytes.size();
      // After a refusal the contents of scratch are not compared, so callers should use it only
      // when the decode returns true.
      if (!generalAccepts) continue;
      const auto& expected = std::get<msg::StreamUpdate>(*general);
      EXPECT_EQ(scratch.objectId, expected.objectId);
      EXPECT_EQ(scratch.sequence, expected.sequence);
      EXPECT_EQ(scratch.values, expected.values);
    } else {
      // Guards the other direction: IsStreamUpdate must not say no to bytes that the general
      // decoder reads as a stream update.
      EXPECT_FALSE(generalAccepts) << "length " << bytes.size();
      EXPECT_FALSE(DecodeStreamUpdate(bytes, scratch));
    }
  }
}

TEST(Protocol, SendersRefuseWhatDecodersWouldReject) {
  // The limit itself fits and one more does not, matching the decoder cases with kMaxValues
  // arguments above. An empty key and a NaN are refused as well.
  EXPECT_TRUE(FitsWire(ValueList(kMaxValues, 1)));
  EXPECT_FALSE(FitsWire(ValueList(kMaxValues + 1, 1)));
  EXPECT_FALSE(FitsWire(ValueList{std::string(kMaxStringBytes + 1, 'a')}));
  EXPECT_FALSE(FitsWire(ValueList{std::nan("")}));
  EXPECT_FALSE(FitsWire("", Value{1}));
  EXPECT_FALSE(FitsWire(std::string(kMaxKeyBytes + 1, 'k'), Value{1}));
}

TEST(Protocol, ObjectIdsNameTheirOwner) {
  EXPECT_EQ(ObjectOwner(MakeObjectId(3, 9)), 3);
  // Swapping owner and index must give another id, which rules out symmetric schemes such as
  // adding the two.
  EXPECT_NE(MakeObjectId(1, 2), MakeObjectId(2, 1));
}

}  // namespace
}  // namespace room
