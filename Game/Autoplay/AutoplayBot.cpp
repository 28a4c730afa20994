/*
 * Plays levels without a person: it picks shots, queues touch input for them, takes the ammo
 * offer, buys upgrades and records level results. OnFrame, a post-frame hook, moves through the
 * phases WaitingForLevel, Playing, Ended and Restarting, while game events only adjust counters
 * and flags or mark the level as ended. Shots come from ScoreHeading, which traces a bullet's path
 * by raycast, and PlanShot, which compares such paths over a full turn. Input goes through the
 * shared InputScript, so shots and taps wait until it is idle before queuing more. Start hooks the
 * bot in, and Stop unhooks it.
 */
#include "Game/Autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/AimController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/AmmoBox.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelObjects/LightningBox.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Game/Game/Upgrades/UpgradeElement.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Game/UiKit/Multitool/MultitoolButton.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Input/Input.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"

namespace {

using Engine::Vector3;

constexpr float Pi = 3.14159265358979f;
// The layers a player bullet sees (walls and props, enemies, pierceable props).
constexpr std::int32_t BulletLayers = 5121;
// Candidate headings per full turn.
constexpr std::int32_t Headings = 720;
// Longest straight piece traced.
constexpr float SegmentLength = 80.0f;
// Most pieces of one traced path.
constexpr std::int32_t MaxSegments = 8;
// Step past a surface that the bullet passes through.
constexpr float PassStep = 0.02f;
// A path scoring below this hurts no enemy directly.
constexpr float MinEnemyScore = 9.0f;

// Yaw 0 points along +Z and 90 along +X, hence sine on x and cosine on z; the result has length 1.
Vector3 Heading(float yawDegrees) {
  const float r = yawDegrees * Pi / 180.0f;
  return {std::sin(r), 0.0f, std::cos(r)};
}

// Drops the height and rescales to length 1. A vector that is almost vertical has no usable
// heading and gives zero, which ReflectFlat tests for.
Vector3 Flat(Vector3 v) {
  const Vector3 flat(v.x, 0.0f, v.z);
  const float length = flat.Magnitude();
  return length > 0.00001f ? flat / length : Vector3::Zero();
}

// Mirrors with d - 2(d.n)n in the ground plane. Direction (0.6, 0, 0.8) on normal (0, 0, -1) has a
// dot product of -0.8 and leaves as (0.6, 0, -0.8). A normal without a horizontal part, or a
// mirrored direction that flattens to zero, sends the path straight back.
Vector3 ReflectFlat(Vector3 direction, Vector3 normal) {
  const Vector3 n = Flat(normal);
  if (n == Vector3::Zero()) return direction * -1.0f;
  const Vector3 reflected = direction - n * (2.0f * Vector3::Dot(direction, n));
  const Vector3 flat = Flat(reflected);
  return flat == Vector3::Zero() ? direction * -1.0f : flat;
}

bool IsActiveEnemy(const Enemy* enemy) { return enemy != nullptr && enemy->state == EnemyState::active; }

// Active enemies of the running level within `radius` of a point.
std::int32_t ActiveEnemiesNear(Vector3 point, float radius) {
  std::int32_t count = 0;
  const LevelBehaviour* level = CurrentLevelInstance::levelBehaviour.Get();
  if (!level) return 0;
  for (const Engine::Ref<Enemy>& ref : level->enemies) {
    const Enemy* enemy = ref.Get();
    if (!IsActiveEnemy(enemy)) continue;
    const Vector3 d = enemy->GetTransform().Position() - point;
    if (Vector3(d.x, 0.0f, d.z).Magnitude() <= radius) ++count;
  }
  return count;
}

bool AnyActiveEnemy() { return ActiveEnemiesNear(Vector3::Zero(), 1e9f) > 0; }

}  // namespace

AutoplayBot::AutoplayBot(Options options) : options_(options), random_(options.seed) {}

AutoplayBot::~AutoplayBot() { Stop(); }

void AutoplayBot::Start() {
  // Clears what an earlier Start registered; without it the handlers and the frame hook would run
  // twice and shots would count double.
  Stop();
  subscriptions_.Add(ActionManager::OnShoot, this, 1, [this] {
    if (phase_ == Phase::Playing) ++current_.shots;
  });
  subscriptions_.Add(ActionManager::OnPlayerDead, this, 4, [this] {
    if (phase_ == Phase::Playing) current_.playerKilled = true;
  });
  subscriptions_.Add(ActionManager::OnRewardedAmmoPressed, this, 5, [this] {
    if (phase_ == Phase::Playing) ++current_.offersTaken;
  });
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, 6, [this] { tappedAt_.reset(); });
  subscriptions_.Add(ActionManager::OnLevelWinned, this, 2, [this](LevelBehaviour* level) { OnLevelEnded(level, true); });
  subscriptions_.Add(ActionManager::OnLevelFailed, this, 3, [this](LevelBehaviour* level) { OnLevelEnded(level, false); });
  frameHook_ = Engine::Player::AddFrameHook(Engine::FrameStage::PostFrame, [this] { OnFrame(); });
  phase_ = Phase::WaitingForLevel;
  levelStartTime_ = Engine::Time::UnscaledTimeAsDouble();
  moneyAtStart_ = MoneyInstance::money;
  analyticsAtStart_ = GameAnalyticsSDK::GameAnalyticsSimulation::Events().size();
}

void AutoplayBot::Stop() {
  subscriptions_.RemoveAll();
  if (frameHook_ != 0) Engine::Player::RemoveFrameHook(frameHook_);
  frameHook_ = 0;
}

// Accepts only the first end of the level being played, because leaving Playing shuts out later
// calls. The result is recorded later by OnFrame, after the end pause and any shopping.
void AutoplayBot::OnLevelEnded(LevelBehaviour* level, bool won) {
  if (phase_ != Phase::Playing || level != level_.Get()) return;
  outcome_ = won;
  endedAt_ = Engine::Time::UnscaledTimeAsDouble();
  phase_ = Phase::Ended;
}

// Resets the state that belongs to one level. The analytics mark is left alone: FinishLevel moves
// it, so events sent between two levels go to the later one.
void AutoplayBot::BeginLevel(LevelBehaviour& level) {
  level_ = &level;
  current_ = LevelResult();
  current_.levelNumber = GameInstance::LevelNumber();
  current_.levelName = level.levelName;
  outcome_.reset();
  levelStartTime_ = Engine::Time::UnscaledTimeAsDouble();
  quietSince_ = Engine::Time::ScaledTimeAsDouble();
  moneyAtStart_ = MoneyInstance::money;
  offerOpen_ = false;
  offerTapped_ = false;
  tappedAt_.reset();
  coinsCounted_ = false;
  shoppingDone_ = false;
  shopRow_.Reset();
  phase_ = Phase::Playing;
}

void AutoplayBot::FinishLevel(bool won, bool timedOut) {
  current_.won = won;
  current_.timedOut = timedOut;
  // Counted before any shopping spent from the wallet.
  if (!coinsCounted_) current_.coins = MoneyInstance::money - moneyAtStart_;
  coinsCounted_ = true;
  current_.seconds = Engine::Time::UnscaledTimeAsDouble() - levelStartTime_;
  const std::vector<GameAnalyticsSDK::GameAnalyticsEvent> events = GameAnalyticsSDK::GameAnalyticsSimulation::Events();
  // Copies only what was added since the mark: with a mark of 12 and 15 events, entries 12 to 14.
  // The min covers a list that has become shorter than the mark; then nothing is copied.
  for (std::size_t i = std::min(analyticsAtStart_, events.size()); i < events.size(); ++i) {
    current_.analytics.push_back(events[i].json);
  }
  analyticsAtStart_ = events.size();
  results_.push_back(current_);
  phase_ = Phase::Restarting;
  if (LevelFinished.HasHandlers()) LevelFinished(results_.back());
}

void AutoplayBot::OnFrame() {
  if (Finished()) return;
  // The unscaled clock for the time limit and the pauses between levels, so a level frozen
  // at time scale 0 is still cut off; game time only for the pauses between shots.
  const double clock = Engine::Time::UnscaledTimeAsDouble();
  LevelBehaviour* running = CurrentLevelInstance::levelBehaviour.Get();

  switch (phase_) {
    case Phase::Restarting:
      // The old level is torn down before the next one is looked for.
      if (level_) {
        // The reference empties when the old level is destroyed. This limit keeps the run going
        // when that does not happen.
        if (clock - endedAt_ < options_.levelTimeLimitSeconds) return;
        level_.Reset();  // never torn down: look at whatever runs now
      }
      phase_ = Phase::WaitingForLevel;
      levelStartTime_ = clock;
      [[fallthrough]];
    case Phase::WaitingForLevel:
      if (running && running->HasStarted() && !running->HasEnded()) {
        BeginLevel(*running);
        return;
      }
      if (clock - levelStartTime_ >= options_.levelTimeLimitSeconds) {
        // No level started at all: recorded as a lost level so the run still ends.
        current_ = LevelResult();
        current_.levelNumber = GameInstance::LevelNumber();
        current_.levelName = "(no level started)";
        endedAt_ = clock;
        FinishLevel(false, true);
        // FinishLevel has set Restarting, but there is no level to be torn down here. The timer
        // starts afresh, so each further limit without a level adds one more lost result.
        phase_ = Phase::WaitingForLevel;
        levelStartTime_ = clock;
      }
      return;
    case Phase::Ended:
      if (clock - endedAt_ < options_.endPauseSeconds) return;
      if (!coinsCounted_) {
        // Taken before Shop can spend: a wallet going from 100 to 160 gives 60 coins, even if an
        // upgrade for 50 is bought next.
        current_.coins = MoneyInstance::money - moneyAtStart_;
        coinsCounted_ = true;
      }
      if (options_.buyUpgrades && Shop()) return;
      FinishLevel(outcome_.value_or(false), false);
      // Restarts the clock for the teardown limit in Restarting; otherwise the pause and the
      // shopping would be charged to it.
      endedAt_ = clock;
      if (outcome_.value_or(false)) {
        if (ActionManager::OnNextLevelPressed.HasHandlers()) ActionManager::OnNextLevelPressed();
      } else if (ActionManager::OnRestartLevelPressed.HasHandlers()) {
        ActionManager::OnRestartLevelPressed();
      }
      return;
    case Phase::Playing:
      break;
  }

  LevelBehaviour* level = level_.Get();
  if (!level) {
    // The level went away under the bot (a debug jump, a reload): start over.
    phase_ = Phase::WaitingForLevel;
    levelStartTime_ = clock;
    return;
  }
  if (clock - levelStartTime_ >= options_.levelTimeLimitSeconds) {
    // Drops a drag or tap still queued, which would otherwise play on into the restarted level.
    Engine::InputScript::Clear();
    endedAt_ = clock;
    FinishLevel(false, true);
    if (ActionManager::OnRestartLevelPressed.HasHandlers()) ActionManager::OnRestartLevelPressed();
    return;
  }
  if (HandleOffer(clock)) return;
  PlayerController* player = level->player.Get();
  if (!player) player = CurrentLevelInstance::player.Get();
  if (player) TryShoot(*level, *player);
}

bool AutoplayBot::HandleOffer(double clock) {
  if (!popup_) popup_ = Engine::Object::FindObjectOfType<RewardedPopupBehaviour>();
  const RewardedPopupBehaviour* popup = popup_.Get();
  const bool open = popup != nullptr && popup->IsWindowOpen();
  // Counts openings, not frames: only the change from closed to open adds one and allows a new
  // tap.
  if (open && !offerOpen_) {
    ++current_.offersShown;
    offerTapped_ = false;
  }
  offerOpen_ = open;
  if (tappedAt_) {
    // The ad is on its way: a player waits for the bullets before shooting again.
    if (clock - *tappedAt_ < options_.offerWaitSeconds) return true;
    // The wait ran out without bullets. offerTapped_ remains set, so the same opening is not
    // tapped again and play goes on.
    tappedAt_.reset();
  }
  if (!open || !options_.acceptOffers || offerTapped_) return false;
  // The finger must be free: a drag still queued or a touch still down plays out first.
  if (!Engine::InputScript::IsIdle() || Engine::Input::TouchCount() > 0) return true;
  const std::optional<Engine::Vector2> point = OfferButtonPoint(*popup);
  if (!point) return false;
  Engine::Debug::Log(System::Format("Autoplay: taking the last-bullet offer, tap at ({0:F0}, {1:F0})", point->x, point->y));
  Engine::InputScript::Press(0, *point);
  Engine::InputScript::Release(0);
  offerTapped_ = true;
  tappedAt_ = clock;
  return true;
}

// Buys one upgrade per tap over several calls: queue a tap, wait until the input is idle, check
// the purchase, look for the next. Returns true while it wants another frame and false when
// shopping for this level is over.
bool AutoplayBot::Shop() {
  if (shoppingDone_) return false;
  // A tap plays out over frames; then the row's purchase count tells whether it bought.
  if (!Engine::InputScript::IsIdle() || Engine::Input::TouchCount() > 0) return true;
  Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
  if (shopRow_) {
    UpgradeElement* row = shopRow_.Get();
    const GameUpgrade* upgrade = row->currentUpgrade.Get();
    shopRow_.Reset();
    // The tap counts as a purchase only if the count rose, say from 2 to 3. An unchanged count
    // ends the shopping, or the bot could tap the same button forever.
    if (!upgrader || !upgrade || upgrader->GetUpgradePurchaseCount(*upgrade) <= shopCountBefore_) {
      Engine::Debug::LogWarning("Autoplay: the tap on an upgrade's buy button bought nothing; no more shopping this time.");
      shoppingDone_ = true;
      return false;
    }
    current_.upgradesBought.emplace_back(upgrade->upgradeName, shopPrice_);
  }
  const auto tap = NextUpgradeTap();
  if (!tap || !upgrader) {
    shoppingDone_ = true;
    return false;
  }
  const GameUpgrade* upgrade = tap->first->currentUpgrade.Get();
  shopRow_ = tap->first;
  // Count and price are noted before the tap, since afterwards the cost asked for would be that of
  // the next purchase.
  shopCountBefore_ = upgrader->GetUpgradePurchaseCount(*upgrade);
  shopPrice_ = upgrader->GetNextUpgradeCost(*upgrade);
  Engine::Debug::Log(System::Format("Autoplay: buying \"{0}\" for {1:F0}, tap at ({2:F0}, {3:F0})", upgrade->upgradeName,
                                     shopPrice_, tap->second.x, tap->second.y));
  Engine::InputScript::Press(0, tap->second);
  Engine::InputScript::Release(0);
  return true;
}

std::optional<std::pair<UpgradeElement*, Engine::Vector2>> AutoplayBot::NextUpgradeTap() {
  Upgrader* upgrader = Engine::Object::FindObjectOfType<Upgrader>();
  if (!upgrader) return std::nullopt;
  std::optional<std::pair<UpgradeElement*, Engine::Vector2>> best;
  float bestPrice = 0.0f;
  for (UpgradeElement* row : Engine::Object::FindObjectsOfType<UpgradeElement>()) {
    if (!row->GetGameObject().ActiveInHierarchy() || row->isLocked) continue;
    GameUpgrade* upgrade = row->currentUpgrade.Get();
    const Engine::UI::Button* button = row->buyButton.Get();
    if (!upgrade || !button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) continue;
    const Engine::UI::RectTransform* rect = button->GetComponent<Engine::UI::RectTransform>();
    if (!rect) continue;
    const float price = upgrader->GetNextUpgradeCost(*upgrade);
    if (best && price >= bestPrice) continue;
    // Overlay canvases place their elements in screen pixels.
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    best.emplace(row, Engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
    bestPrice = price;
  }
  return best;
}

std::optional<Engine::Vector2> AutoplayBot::OfferButtonPoint(const RewardedPopupBehaviour& popup) {
  const Engine::GameObject* window = popup.windowObject.Get();
  if (window == nullptr || !window->ActiveInHierarchy()) return std::nullopt;
  for (const Multitool::MultitoolButton* button : window->GetComponentsInChildren<Multitool::MultitoolButton>()) {
    if (button->buttonType != Multitool::ButtonTypes::RewardedAmmo) continue;
    const Engine::UI::RectTransform* rect = button->GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) continue;
    // Overlay canvases place their elements in screen pixels.
    const auto corners = rect->GetWorldCorners();
    return Engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  }
  return std::nullopt;
}

void AutoplayBot::TryShoot(LevelBehaviour& level, PlayerController& player) {
  const double now = Engine::Time::ScaledTimeAsDouble();
  bool inFlight = false;
  for (const Engine::Ref<BulletController>& bullet : level.bulletsOnLevel) {
    if (bullet) inFlight = true;
  }
  const AimController* aim = player.GetComponent<AimController>();
  const bool busy = inFlight || !Engine::InputScript::IsIdle() || Engine::Input::TouchCount() > 0 ||
                    (aim && (aim->isBlocked || aim->isDragging));
  if (busy || player.IsDead() || player.bulletCount <= 0 || !AnyActiveEnemy()) {
    // Any busy frame restarts the quiet time, so the waits below need an unbroken calm, not a sum
    // of short ones.
    quietSince_ = now;
    return;
  }
  if (now - quietSince_ < options_.settleSeconds) return;

  // Planned only after the settle time because it traces 720 headings. While the score stays low
  // it is repeated on each quiet frame, so a moving enemy can turn up in a later plan.
  const std::optional<ShotPlan> plan = PlanShot(level, player, player.maxRicochets);
  if (!plan) return;
  // No enemy in reach of any path: enemies that move (patrols, roamers, alarmed ones coming
  // for the character) may come into reach, so wait a while before spending a bullet.
  if (plan->score < MinEnemyScore && now - quietSince_ < options_.patienceSeconds) return;
  float yaw = plan->yaw;
  if (!(plan->score > 0.0f)) {
    // Nothing in reach: a seeded guess, so runs repeat.
    yaw = std::uniform_real_distribution<float>(0.0f, 360.0f)(random_);
  }
  Engine::Debug::Log(System::Format("Autoplay: shot {0} at yaw {1:F1} (score {2:F1}), {3} bullets left", current_.shots + 1,
                                     yaw, plan->score, player.bulletCount));
  const auto [from, to] = DragForYaw(yaw, options_.dragPixels);
  Engine::InputScript::Drag(0, from, to, 4);
  quietSince_ = now;
}

// Turns a heading into a screen drag by projecting the opposite direction on the camera's
// flattened axes. With the camera facing +Z, yaw 0 pulls towards (0, 0, -1): on a 1080 x 1920
// screen with 200 pixels, the drag runs from (540, 960) to (540, 760). Without a main camera the
// world axes are used.
std::pair<Engine::Vector2, Engine::Vector2> AutoplayBot::DragForYaw(float yaw, float dragPixels) {
  Vector3 forward = Vector3::Forward();
  Vector3 right = Vector3::Right();
  if (const Engine::Camera* camera = Engine::Camera::Main()) {
    forward = Flat(camera->GetTransform().Forward());
    right = Flat(camera->GetTransform().Right());
  }
  // The aiming control faces away from the drag: drag along the opposite of the heading.
  const Vector3 pull = Heading(yaw) * -1.0f;
  const float dx = Vector3::Dot(pull, right);
  const float dy = Vector3::Dot(pull, forward);
  const Engine::Vector2 from(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                             static_cast<float>(Engine::Screen::Height()) * 0.5f);
  return {from, Engine::Vector2(from.x + dx * dragPixels, from.y + dy * dragPixels)};
}

// Follows one path piece by piece and adds up what the bullet would hit. Each hit decides two
// things: whether the path bounces (reflect) and whether it uses up a ricochet (spend). It stops
// at a wall, in empty space, after MaxSegments pieces or when a ricochet is needed and none is
// left.
float AutoplayBot::ScoreHeading(Vector3 origin, Vector3 heading, std::int32_t ricochets) {
  float score = 0.0f;
  std::int32_t ricochetsLeft = ricochets;
  std::unordered_set<const void*> counted;
  Vector3 position = origin;
  Vector3 direction = heading;
  float travelled = 0.0f;
  for (std::int32_t segment = 0; segment < MaxSegments; ++segment) {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(position, direction, hit, SegmentLength, BulletLayers)) break;
    travelled += hit.distance;
    Engine::GameObject& obj = hit.collider->GetGameObject();
    const std::string& tag = obj.GetTag();
    bool reflect = false;
    bool spend = false;
    if (tag == "Wall" || tag == "LevelBounds") break;
    if (tag == "Enemy") {
      const Enemy* enemy = obj.GetComponent<Enemy>();
      if (IsActiveEnemy(enemy) && counted.insert(enemy).second) {
        // Enemies close to the character are the more urgent ones.
        const Vector3 gap = enemy->GetTransform().Position() - origin;
        // An enemy 4 units from the origin on a straight path of 4 gives 10 + 20 / 5 - 0.04 =
        // 13.96; at 19 units it is 10 + 1 - 0.19 = 10.81.
        score += 10.0f + 20.0f / (1.0f + Vector3(gap.x, 0.0f, gap.z).Magnitude()) - 0.01f * travelled;
        spend = true;
      }
    } else if (tag == "Breakable") {
      const Breakable* prop = obj.GetComponent<Breakable>();
      if (prop && counted.insert(prop).second) {
        score += 0.5f;
        // 0.5 + 6 = 6.5 stays below MinEnemyScore, so a lightning box alone is shot only once
        // patience runs out.
        if (obj.GetComponent<LightningBox>() && AnyActiveEnemy()) score += 6.0f;
        if (obj.GetComponent<AmmoBox>()) score += 1.0f;
      }
      // A prop that can be pierced lets the path go on straight; others bounce it. Both cost a
      // ricochet, a repeated hit included.
      reflect = !prop || !prop->isPierceable;
      spend = true;
    } else if (tag == "ReflectiveWall" || tag == "Weight") {
      reflect = true;
      spend = true;
    } else if (tag == "Glass") {
      score += 0.25f;
      spend = true;
    } else if (tag == "Explosion") {
      if (const Explosion* barrel = obj.GetComponent<Explosion>()) {
        if (!barrel->hasExploded && counted.insert(barrel).second) {
          // A reflective explosive blasts with the shot's damage; another with its own.
          const bool strong = barrel->isReflective || barrel->damage.y >= 50.0f;
          const float perEnemy = strong ? 8.0f : 0.5f;
          // One enemy in a strong blast gives 1 + 8 = 9, just enough to reach MinEnemyScore; in a
          // weak blast it gives 1.5.
          score += 1.0f + perEnemy * static_cast<float>(ActiveEnemiesNear(obj.GetTransform().Position(), barrel->explosionRadius));
        }
        reflect = barrel->isReflective;
        spend = barrel->isReflective;
      }
    } else if (tag == "BulletMultiplier") {
      score += 1.0f;
    }
    // As a bullet does: an event that spends a ricochet with none left ends the flight
    // (its damage still counts).
    if (spend) {
      // With 1 ricochet, the first enemy takes it to 0, and the second is still scored before the
      // path ends here.
      if (ricochetsLeft < 1) break;
      --ricochetsLeft;
    }
    if (reflect) {
      direction = ReflectFlat(direction, hit.normal);
      // The small step is taken after turning, so it leaves the surface and the next ray does not
      // start on it.
      position = hit.point + direction * PassStep;
      score -= 0.05f;
    } else {
      position = hit.point + direction * PassStep;
    }
  }
  return score;
}

// Tries 720 headings, 0.5 degrees apart, and keeps the best. The muzzle swings with the character,
// so each try starts from its own origin around the pivot. As the first heading always sets best,
// a plan is returned even when no path scores.
std::optional<AutoplayBot::ShotPlan> AutoplayBot::PlanShot(const LevelBehaviour&, const PlayerController& player,
                                                         std::int32_t ricochets) {
  const Engine::Transform* modelTransform = player.model ? &player.model->GetTransform() : &player.GetTransform();
  const Vector3 pivot = modelTransform->Position();
  Vector3 offset(0.0f, 0.5f, 0.6f);
  if (const Engine::Transform* muzzle = player.shootPoint.Get()) offset = muzzle->Position() - pivot;
  // Only the horizontal part turns with the heading. The default offset (0, 0.5, 0.6) has a reach
  // of 0.6, so at yaw 90 the path starts at pivot + (0.6, 0.5, 0).
  const float reach = Vector3(offset.x, 0.0f, offset.z).Magnitude();
  std::optional<ShotPlan> best;
  for (std::int32_t i = 0; i < Headings; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(Headings);
    const Vector3 heading = Heading(yaw);
    const Vector3 origin = pivot + Vector3(0.0f, offset.y, 0.0f) + heading * reach;
    const float score = ScoreHeading(origin, heading, ricochets);
    if (!best || score > best->score + 1e-4f) best = ShotPlan{yaw, score};
  }
  if (best) {
    // The middle of the run of headings that score as well as the best: a shot through the
    // centre of the target rather than along its edge.
    const float top = best->score;
    const std::int32_t first = static_cast<std::int32_t>(std::lround(best->yaw * Headings / 360.0f));
    std::int32_t last = first;
    // At most one full turn; indexes of 720 and above work because sine and cosine repeat.
    while (last + 1 < first + Headings) {
      const float yaw = 360.0f * static_cast<float>(last + 1) / static_cast<float>(Headings);
      const Vector3 heading = Heading(yaw);
      const Vector3 origin = pivot + Vector3(0.0f, offset.y, 0.0f) + heading * reach;
      // The tolerance of 0.05 is needed because distance changes the score slightly across one
      // target.
      if (ScoreHeading(origin, heading, ricochets) < top - 0.05f) break;
      ++last;
    }
    // Indexes 90 to 98 average 94, a yaw of 47. A run across the end, 716 to 724, averages 720,
    // and fmod brings 360 back to 0.
    best->yaw = std::fmod(360.0f * (static_cast<float>(first + last) * 0.5f) / static_cast<float>(Headings), 360.0f);
  }
  return best;
}
