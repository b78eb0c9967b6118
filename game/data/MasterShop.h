#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// A shop entry selling one attachment for coins.
struct MasterShop : MasterElement<int> {
  int attachmentId = 0;
  int price = 0;
  std::string productDesc;

  MasterShop() = default;
  MasterShop(int id, int attachmentId, int price, std::string productDesc)
      : MasterElement(id), attachmentId(attachmentId), price(price), productDesc(std::move(productDesc)) {}

  static MasterShop FromJson(const nlohmann::json& j) {
    MasterShop r;
    ReadNumber(j, "id", r.id, NumberRange<int>{0, 999'999});
    ReadNumber(j, "attachmentId", r.attachmentId, NumberRange<int>{0, 999'999});
    // Negative prices get their own message below; a price past a million coins is a typo.
    ReadNumber(j, "price", r.price, NumberRange<int>{std::numeric_limits<int>::lowest(), 1'000'000});
    ReadField(j, "productDesc", r.productDesc);
    if (r.price < 0) throw DataFormatError("price must not be negative", {std::string("price")});
    return r;
  }
};

}  // namespace game
