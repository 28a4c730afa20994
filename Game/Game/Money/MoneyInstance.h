#pragma once
// The game's coins.
//
// - `money`: the wallet, stored under the settings key "money" by the money manager.
// - `levelMoney`: the level pot, coins collected in the current level and not yet banked;
//   the money manager moves it into the wallet at the end of every level.
//
// Process-wide, never reset by the game. Main thread only.

#include <cstdint>

class MoneyInstance {
 public:
  MoneyInstance() = delete;

  static inline std::int32_t money = 0;
  static inline std::int32_t levelMoney = 0;
};
