/*
 * Shows the wallet and the level's earnings as text and sends coins flying to the counter when
 * something breaks or an enemy dies. Money events only update the two stored amounts, and a wallet
 * change also redraws; the flights redraw the text again as each coin arrives. Coins come from a
 * queue filled in Start and return to it on landing. When the queue runs dry, extra coins are made
 * and also listed in extraCoins_, so that the clean-up at a level start can find them.
 */
#include "Game/Game/UI/MoneyCounterView.h"

#include <algorithm>
#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Game/Game/UI/ScreenPlacement.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void MoneyCounterView::Awake() {
  subscriptions_.Add(ActionManager::OnMoneyChanged, this, &MoneyCounterView::UpdateMoney);
  subscriptions_.Add(ActionManager::OnLevelMoneyChanged, this, &MoneyCounterView::UpdateLevelMoney);
  subscriptions_.Add(ActionManager::OnBreakableBreak, this, &MoneyCounterView::ShowBreakableMoneyIcon);
  subscriptions_.Add(ActionManager::OnEnemyDie, this, &MoneyCounterView::ShowEnemyMoneyIcon);
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &MoneyCounterView::CleanUpMoneyIcons);
}

void MoneyCounterView::Start() {
  Engine::GameObject* coin = moneyIconTemplate.Get();
  if (coin == nullptr) return;
  // Without a parent of their own the coins sit under the counter itself, and CleanUpMoneyIcons
  // then leaves these pooled coins alone.
  Engine::Transform* parent = moneyIconParent ? moneyIconParent.Get() : &GetTransform();
  for (std::int32_t i = 0; i < poolSize; ++i) {
    Engine::GameObject& made = Engine::Object::Instantiate(*coin, parent);
    made.SetActive(false);
    moneyIconPool.emplace_back(made);
  }
}

void MoneyCounterView::OnDestroy() {
  subscriptions_.RemoveAll();
  moneyTextTween.Kill();
}

// With 250 in the wallet and 40 earned the text is "250$ <color=green>+40$</color>"; with nothing
// earned, or a negative amount, it is "250$".
std::string MoneyCounterView::MoneyText(std::int32_t money, std::int32_t levelMoney) {
  if (levelMoney <= 0) return std::to_string(money) + "$";
  return std::to_string(money) + "$ <color=green>+" + std::to_string(levelMoney) + "$</color>";
}

void MoneyCounterView::UpdateMoney(std::int32_t wallet) {
  // Cleared before the redraw, so a new wallet total drops the green part at once.
  levelMoney = 0;
  money = wallet;
  UpdateText();
}

// Stores the amount without a redraw: the green part appears or grows when a coin reaches the
// counter and its flight calls UpdateText.
void MoneyCounterView::UpdateLevelMoney(std::int32_t pot) { levelMoney = pot; }

void MoneyCounterView::UpdateText() {
  Engine::UI::Text* text = moneyText.Get();
  if (text == nullptr) return;
  text->SetText(MoneyText(money, levelMoney));
  moneyTextTween.Kill();
  Engine::Transform& t = text->GetTransform();
  // A punch killed halfway leaves the text at an odd scale. Resetting it keeps the new punch from
  // taking that as its base, so the text does not drift in size over quick updates.
  t.SetLocalScale(Engine::Vector3::One());
  moneyTextTween = Tw::DOPunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.0f);
}

void MoneyCounterView::ShowBreakableMoneyIcon(Breakable* breakable) {
  if (breakable == nullptr) return;
  const MoneyAdder* adder = breakable->GetComponent<MoneyAdder>();
  // The fraction is dropped, so an adder worth less than MoneyPerCoin sends no coin. The default
  // count applies only when there is no adder.
  const std::int32_t count = adder != nullptr ? adder->moneyToAdd / MoneyPerCoin : BreakableDefaultCoins;
  ShowMoneyIcons(breakable->GetTransform().Position(), count);
}

void MoneyCounterView::ShowEnemyMoneyIcon(Enemy* enemy) {
  if (enemy == nullptr) return;
  const MoneyAdder* adder = enemy->GetComponent<MoneyAdder>();
  const std::int32_t count = adder != nullptr ? adder->moneyToAdd / MoneyPerCoin : EnemyDefaultCoins;
  ShowMoneyIcons(enemy->GetTransform().Position(), count);
}

// Returns an active coin, from the queue if possible. The template must be set, as it is
// dereferenced without a check once the queue is empty; ShowMoneyIcons tests it before calling.
Engine::GameObject& MoneyCounterView::TakeCoin() {
  while (!moneyIconPool.empty()) {
    Engine::Ref<Engine::GameObject> pooled = moneyIconPool.front();
    moneyIconPool.pop_front();
    // Queued coins may have been destroyed meanwhile; such entries are dropped and the next one is
    // tried.
    if (Engine::GameObject* coin = pooled.Get()) {
      coin->SetActive(true);
      return *coin;
    }
  }
  // Dropping dead entries before each addition keeps the list from growing with coins that are
  // gone.
  std::erase_if(extraCoins_, [](const Engine::Ref<Engine::GameObject>& c) { return !c; });
  Engine::GameObject& made = Engine::Object::Instantiate(*moneyIconTemplate, &GetTransform());
  // Extra coins hang under the counter and not under moneyIconParent, so the clean-up of that
  // parent's children would miss them.
  extraCoins_.emplace_back(made);
  return made;
}

void MoneyCounterView::ShowMoneyIcons(Engine::Vector3 worldPosition, std::int32_t count) {
  if (!moneyIconTemplate) return;
  for (std::int32_t i = 0; i < count; ++i) {
    Engine::GameObject& coin = TakeCoin();
    Engine::Transform& t = coin.GetTransform();
    // If there is no screen point, a reused coin starts from where its last flight ended.
    if (const auto screen = HudPlacement::ScreenPointOf(worldPosition)) t.SetPosition(*screen);
    const float r1 = Engine::Random::Range(-moneySpread, moneySpread);
    const float r2 = Engine::Random::Range(-moneySpread, moneySpread);
    Tw::Sequence flight = Tw::DOTween::Sequence();
    flight.Append(Tw::DOMove(t, {r1, r2, 0.0f}, 0.125f).SetRelative().SetEase(Tw::Ease::OutCubic))
        .AppendInterval(0.125f);
    if (const Engine::Transform* destination = moneyIconDestination.Get()) {
      // The target position is read now, at launch; a counter that moves later is not followed.
      flight.Append(Tw::DOMove(t, destination->Position(), 0.25f).SetEase(Tw::Ease::InOutCubic));
    } else {
      // Keeps the flight at 0.125 + 0.125 + 0.25 = 0.5 s, so the text update and the coin's return
      // happen at the same time as with a destination.
      flight.AppendInterval(0.25f);
    }
    // The flight can outlast the counter or the coin, so the callbacks hold references and test
    // them instead of using bare pointers.
    const Engine::Ref<MoneyCounterView> self(this);
    const Engine::Ref<Engine::GameObject> flying(coin);
    flight.AppendCallback([self] {
      if (MoneyCounterView* view = self.Get()) view->UpdateText();
    });
    flight.OnComplete([self, flying] {
      Engine::GameObject* landed = flying.Get();
      if (landed == nullptr) return;
      landed->SetActive(false);
      // Extra coins join the queue here as well, so one coin can be in both the queue and
      // extraCoins_.
      if (MoneyCounterView* view = self.Get()) view->moneyIconPool.push_back(flying);
    });
    // When the clean-up destroys a coin in mid-flight, this ends its sequence too, and the coin is
    // not put back in the queue.
    flight.SetLink(coin);
  }
}

void MoneyCounterView::CleanUpMoneyIcons(LevelBehaviour* level) {
  (void)level;
  if (Engine::Transform* parent = moneyIconParent.Get(); parent != nullptr && parent->ChildCount() > 0) {
    // The index loop needs the child count to stay the same while it runs, so it relies on Destroy
    // not detaching a child at once.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) Engine::Object::Destroy(parent->GetChild(i).GetGameObject());
    // The pool's coins were among the children just destroyed. Start does not run again, so from
    // here TakeCoin makes coins as they are needed.
    moneyIconPool.clear();
  }
  // The coins made under the counter go too, also those waiting in the queue.
  for (const Engine::Ref<Engine::GameObject>& coin : extraCoins_) {
    if (Engine::GameObject* obj = coin.Get()) Engine::Object::Destroy(*obj);
    // Matters when the branch above was skipped and the queue kept its entries: a landed extra
    // coin must not be handed out again after its destruction.
    std::erase(moneyIconPool, coin);
  }
  extraCoins_.clear();
}

std::size_t MoneyCounterView::ExtraCoinCount() const {
  // Destroyed coins can stay listed until the next TakeCoin or clean-up, so only living ones are
  // counted and the list's size is not used.
  const auto alive = [](const Engine::Ref<Engine::GameObject>& c) { return bool(c); };
  return static_cast<std::size_t>(std::count_if(extraCoins_.begin(), extraCoins_.end(), alive));
}
