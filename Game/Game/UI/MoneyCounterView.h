#pragma once
// The HUD's money counter: the wallet, the level pot in green next to it, and coins that fly
// from broken props and killed enemies into the counter.
//
// - Text: `money` + "$" while the pot (`levelMoney`) is 0 or less, else
//   `money` + "$ <color=green>+" + `levelMoney` + "$</color>". Every text update kills the
//   running punch, resets the text's scale to 1 and punches it by 0.1 over 0.25 s
//   (vibrato 10, elasticity 1).
// - `UpdateMoney(wallet)` (OnMoneyChanged): pot shown as 0, wallet stored, text updated.
//   `UpdateLevelMoney(pot)` (OnLevelMoneyChanged) only stores the pot: the text changes when
//   the next coin lands or the wallet changes.
// - Coins: a prop throws its MoneyAdder's `moneyToAdd` / 10 coins (integer division; 1 without
//   a MoneyAdder), an enemy the same with 4 without one. Each coin starts at the main
//   camera's screen point of the object, jumps by a random offset within +-`moneySpread`
//   (0.125 s, out-cubic), holds 0.125 s, flies to `moneyIconDestination` (0.25 s,
//   in-out-cubic), updates the text, and goes back to the pool hidden.
// - Pool: at its start the counter makes `poolSize` hidden coins under `moneyIconParent`. A
//   coin is taken from the queue (passing over coins destroyed meanwhile); with the queue
//   empty a new coin is made under the counter itself.
// - `CleanUpMoneyIcons` (every level start): the coins under `moneyIconParent` (pooled and
//   flying) are destroyed and the queue emptied; so are the coins the counter made under
//   itself, so that no coin outlives its level and the set of coins never grows across
//   levels.
// Nothing without a coin template. Driven only by the hub; it changes no game state.

#include <cstdint>
#include <deque>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class Breakable;
class Enemy;
class LevelBehaviour;

class MoneyCounterView : public Engine::ScriptBehaviour {
 public:
  static constexpr std::int32_t MoneyPerCoin = 10;
  static constexpr std::int32_t BreakableDefaultCoins = 1;
  static constexpr std::int32_t EnemyDefaultCoins = 4;

  Engine::Ref<Engine::UI::Text> moneyText;
  Engine::Ref<Engine::Transform> moneyIconParent;
  Engine::Ref<Engine::GameObject> moneyIconTemplate;
  Engine::Ref<Engine::Transform> moneyIconDestination;
  float moneySpread = 100.0f;
  std::int32_t poolSize = 10;
  std::int32_t levelMoney = 0;
  std::int32_t money = 0;
  Engine::Tweening::Tween moneyTextTween;
  std::deque<Engine::Ref<Engine::GameObject>> moneyIconPool;

  void UpdateMoney(std::int32_t wallet);
  void UpdateLevelMoney(std::int32_t pot);
  void UpdateText();
  void ShowBreakableMoneyIcon(Breakable* breakable);
  void ShowEnemyMoneyIcon(Enemy* enemy);
  void ShowMoneyIcons(Engine::Vector3 worldPosition, std::int32_t count);
  void CleanUpMoneyIcons(LevelBehaviour* level);

  // The counter's text for a wallet and a pot.
  static std::string MoneyText(std::int32_t money, std::int32_t levelMoney);

  // Coins made under the counter because the pool was empty, still existing.
  std::size_t ExtraCoinCount() const;

  static void VisitFields(System::FieldList<MoneyCounterView>& f) {
    f.Public("moneyText", &MoneyCounterView::moneyText);
    f.Public("moneyIconParent", &MoneyCounterView::moneyIconParent);
    f.Public("moneyIconTemplate", &MoneyCounterView::moneyIconTemplate);
    f.Public("moneyIconDestination", &MoneyCounterView::moneyIconDestination);
    f.Public("moneySpread", &MoneyCounterView::moneySpread);
    f.Public("poolSize", &MoneyCounterView::poolSize);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A coin from the pool, shown; or a new one under the counter.
  Engine::GameObject& TakeCoin();

  EventSubscriptions subscriptions_;
  std::vector<Engine::Ref<Engine::GameObject>> extraCoins_;
};
