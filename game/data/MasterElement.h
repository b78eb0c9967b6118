#pragma once

#include <utility>

namespace game {

// Base of every master record: the key it is found by.
template <typename TKey>
struct MasterElement {
  TKey id{};

  MasterElement() = default;
  explicit MasterElement(TKey key) : id(std::move(key)) {}
};

}  // namespace game
