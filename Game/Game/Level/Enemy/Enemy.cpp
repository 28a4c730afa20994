/*
 * Drives one enemy from idling and roaming through alarm and chase to its death as a ragdoll.
 * Update feeds the animator and starts attacks near the player, while coroutines time gestures,
 * roaming, the chase and the dissolve. A hit goes through TakeDamage, which either starts the
 * alarm leading to MoveToPlayer or calls Die. The dead state is final and is checked by the
 * routines and marks; canMove and isAttacking hold the enemy still during an attack. Die raises
 * OnEnemyDie, which the enemy also handles itself to shut down its agent.
 */
#include "Game/Game/Level/Enemy/Enemy.h"

#include <memory>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Effects/DissolveEffect.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Effects/HitFeedback.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Tw = Engine::Tweening;

namespace {

// An agent that can take path calls now (enabled, on an active object, on the mesh).
Engine::NavMeshAgent* ReadyAgent(const Engine::Ref<Engine::NavMeshAgent>& agent) {
  Engine::NavMeshAgent* a = agent.Get();
  return a && a->IsActiveAndEnabled() && a->IsOnNavMesh() ? a : nullptr;
}

}  // namespace

void Enemy::VisitFields(System::FieldList<Enemy>& f) {
  f.Public("moveDuration", &Enemy::moveDuration);
  f.Public("roaming", &Enemy::roaming);
  f.Public("roamingRadius", &Enemy::roamingRadius);
  f.Public("roamingDelay", &Enemy::roamingDelay);
  f.Public("speed", &Enemy::speed);
  f.Public("attackDistance", &Enemy::attackDistance);
  f.Public("alarmMark", &Enemy::alarmMark);
  f.Public("alarmImageFill", &Enemy::alarmImageFill);
  f.Public("questionMark", &Enemy::questionMark);
  f.Public("damage", &Enemy::damage);
  f.Public("model", &Enemy::model);
  f.Public("enemyCollider", &Enemy::enemyCollider);
  f.Public("animator", &Enemy::animator);
  f.Public("meshRenderer", &Enemy::meshRenderer);
  f.Public("ragdollImpulse", &Enemy::ragdollImpulse);
  f.Public("shadowRenderer", &Enemy::shadowRenderer);
  f.Public("healthBarObject", &Enemy::healthBarObject);
  f.Public("healthBar", &Enemy::healthBar);
  f.Public("maxHealth", &Enemy::maxHealth);
  f.Public("deathParticle", &Enemy::deathParticle);
  f.Public("state", &Enemy::state);
}

void Enemy::Awake() {
  // Full health until the level's settings scale it.
  currentHealth = maxHealth;
  subscriptions_.Add(ActionManager::OnLevelSettingsUpdated, this, &Enemy::OnLevelSettingsUpdated);
  subscriptions_.Add(ActionManager::OnPlayerInitiated, this, &Enemy::OnPlayerInitiated);
  subscriptions_.Add(ActionManager::OnEnemyAttackAnimationEnd, this, &Enemy::EndAttack);
  // The enemy's own death comes back through this event; DisableAgent ignores the deaths of
  // others.
  subscriptions_.Add(ActionManager::OnEnemyDie, this, &Enemy::DisableAgent);
}

void Enemy::OnDestroy() { subscriptions_.RemoveAll(); }

void Enemy::OnPlayerInitiated(PlayerController* player) {
  // With no player stored, Update starts no attack and MoveToPlayer sets no destination.
  playerObject = player ? &player->GetGameObject() : nullptr;
}

void Enemy::OnLevelSettingsUpdated(const LevelSettings& settings) {
  // A maximum of 100 with enemyHp 1.5 becomes 150, and health is refilled to it.
  maxHealth = maxHealth * settings.enemyHp;
  currentHealth = maxHealth;
}

void Enemy::Start() {
  if (alarmMark) alarmMark->SetActive(false);
  if (questionMark) questionMark->SetActive(false);
  agent = GetComponent<Engine::NavMeshAgent>();
  StartGesture();

  // The ragdoll rests: its bodies frozen and their colliders off while the animator plays.
  if (animator) animator->SetEnabled(false);
  ragdollRigidbodies.clear();
  if (model) {
    for (Engine::Rigidbody* body : model->GetComponentsInChildren<Engine::Rigidbody>(true)) {
      body->SetIsKinematic(true);
      if (auto* collider = body->GetComponent<Engine::Collider>()) collider->SetEnabled(false);
      // Kept for Die, which undoes both settings on these same bodies.
      ragdollRigidbodies.emplace_back(body);
    }
  }
  if (animator) animator->SetEnabled(true);

  if (healthBar) healthBar->SetFillAmount(1.0f);
  if (healthBarObject) healthBarObject->SetActive(false);
  // An enemy that starts dead gets its body frozen and its bar hidden, but neither animation nor
  // roaming.
  if (state == EnemyState::dead) return;

  // The random start time keeps enemies that spawn together from moving in step.
  if (animator) animator->Play("Idle / Run", 0, Engine::Random::Value());
  spawnPosition = GetTransform().Position();
  if (roaming) StartRoaming();
}

void Enemy::Update() {
  if (Engine::NavMeshAgent* a = agent.Get()) {
    const Engine::Vector3 velocity = a->Velocity();
    float speedValue = 0.0f;
    if (velocity != Engine::Vector3::Zero()) {
      isIdling = false;
      // A velocity of 1.5 with speed 3 gives 0.5; a speed of 0 or less counts any movement as full
      // speed.
      speedValue = speed > 0.0f ? velocity.Magnitude() / speed : 1.0f;
    } else {
      isIdling = true;
    }
    if (Engine::Animator* anim = animator.Get(); anim && anim->IsActiveAndEnabled()) anim->SetFloat("Speed", speedValue);
  }
  Engine::GameObject* player = playerObject.Get();
  Engine::NavMeshAgent* a = agent.Get();
  // The agent check also keeps a corpse from attacking, since DisableAgent switches the agent off
  // at death.
  if (player && a && a->IsActiveAndEnabled() &&
      (player->GetTransform().Position() - GetTransform().Position()).Magnitude() < attackDistance) {
    // Repeated each frame in range, so the enemy stands still; the attack itself starts once and
    // waits for EndAttack.
    if (a->IsOnNavMesh()) a->ResetPath();
    if (!isAttacking) Attack();
  }
}

void Enemy::Attack() {
  isAttacking = true;
  // Keeps MoveToPlayer from starting a chase until EndAttack allows it again.
  canMove = false;
  if (animator) animator->SetTrigger("Attack");
}

void Enemy::EndAttack(Enemy* enemy) {
  // The event reaches every subscribed enemy, so only the one whose attack ended reacts.
  if (enemy != this) return;
  isAttacking = false;
  canMove = true;
}

void Enemy::StartGesture() {
  if (gestureRoutine) return;
  gestureRoutine = StartCoroutine(GestureRoutine());
}

void Enemy::StopGesture() {
  StopCoroutine(gestureRoutine);
  // StartGesture does nothing while this handle is set, so it is emptied here.
  gestureRoutine = Engine::Coroutine();
  if (Engine::Animator* anim = animator.Get(); anim && anim->IsActiveAndEnabled()) anim->SetTrigger("Idle");
}

Engine::Routine Enemy::GestureRoutine() {
  // Movement is checked only between rounds; one round takes 5 to 15 s.
  while (isIdling) {
    co_await Engine::WaitForSeconds{Engine::Random::Range(4.0f, 14.0f)};
    if (Engine::Animator* anim = animator.Get(); anim && anim->IsActiveAndEnabled()) anim->SetTrigger("Gesture");
    co_await Engine::WaitForSeconds{1.0f};
  }
}

void Enemy::StartRoaming() { roamRoutine = StartCoroutine(RoamRoutine()); }

Engine::Routine Enemy::RoamRoutine() {
  while (state != EnemyState::dead) {
    const float wait = Engine::Random::Range(roamingDelay.x, roamingDelay.y);
    co_await Engine::WaitForSeconds{wait};
    const Engine::Vector2 c = Engine::Random::InsideUnitCircle();
    // The circle is laid on the ground around the spawn position: with radius 4 the point (0.5,
    // -0.5) gives an offset of 2 in x and -2 in z.
    const Engine::Vector3 target = spawnPosition + Engine::Vector3(c.x * roamingRadius, 0.0f, c.y * roamingRadius);
    Engine::NavMeshPath path;
    Engine::NavMeshAgent* a = ReadyAgent(agent);
    // Targets that cannot be fully reached are dropped, and after half the earlier wait another is
    // drawn.
    if (a && a->CalculatePath(target, path) && path.status == Engine::NavMeshPathStatus::PathComplete) {
      a->SetDestination(target);
      co_await Engine::WaitForSeconds{Engine::Random::Range(roamingDelay.x, roamingDelay.y)};
    } else {
      co_await Engine::WaitForSeconds{wait / 2.0f};
    }
  }
}

void Enemy::MoveToPlayer() {
  if (!canMove || state != EnemyState::active) return;
  // Roaming would replace the chase's destination. Emptying the handle is also what lets
  // StopRoutine start roaming again.
  StopCoroutine(roamRoutine);
  roamRoutine = Engine::Coroutine();
  StopGesture();
  // Drawn before the alarm animation and StopRoutine, which both use it as their length.
  currentMoveDuration = Engine::Random::Range(moveDuration.x, moveDuration.y);
  PlayAlarmAnimation();
  if (Engine::NavMeshAgent* a = ReadyAgent(agent)) {
    // Aims at where the player stands now; the destination is not updated during the chase.
    if (Engine::GameObject* player = playerObject.Get()) a->SetDestination(player->GetTransform().Position());
  }
  // A chase already being timed keeps its timer, so another hit does not prolong it.
  if (!stopRoutine.IsRunning()) stopRoutine = StartCoroutine(StopRoutine());
}

Engine::Routine Enemy::StopRoutine() {
  co_await Engine::WaitForSeconds{currentMoveDuration};
  if (Engine::NavMeshAgent* a = ReadyAgent(agent)) a->ResetPath();
  // Roaming continues around the place where the chase ended, not around the first spawn point.
  spawnPosition = GetTransform().Position();
  StopAlarmAnimation();
  // The wait may outlast the enemy, hence the check for the dead state.
  if (roaming && state != EnemyState::dead && !roamRoutine) StartRoaming();
}

Engine::Routine Enemy::AlarmRoutine() {
  co_await Engine::WaitForSeconds{0.5f};
  // A death or an attack during the half second is caught by MoveToPlayer's own checks.
  MoveToPlayer();
}

void Enemy::PlayAlarmAnimation() {
  if (alarmMark) alarmMark->SetActive(true);
  HideQuestionMark();
  fillSequence.Kill();
  scaleTween.Kill();
  if (Engine::UI::Image* fill = alarmImageFill.Get()) {
    fill->SetFillAmount(1.0f);
    fillSequence = Tw::DOTween::Sequence();
    // The fill runs from full to empty over the chase, so it works as a countdown.
    fillSequence.Append(Tw::DOFillAmount(*fill, 0.0f, currentMoveDuration));
  }
  if (Engine::GameObject* mark = alarmMark.Get()) {
    mark->GetTransform().SetLocalScale(Engine::Vector3::One() * 1.25f);
    // Loops without end between 1.25 and 1 until scaleTween is killed.
    scaleTween = Tw::DOScale(mark->GetTransform(), 1.0f, 0.25f).SetLoops(-1, Tw::LoopType::Yoyo).SetEase(Tw::Ease::InOutSine);
  }
}

void Enemy::StopAlarmAnimation() {
  if (alarmMark) alarmMark->SetActive(false);
  ShowQuestionMark();
  fillSequence.Kill();
  scaleTween.Kill();
}

void Enemy::ShowQuestionMark() {
  // Lets StopAlarmAnimation run for a corpse without bringing up a question mark.
  if (state == EnemyState::dead) return;
  Engine::GameObject* mark = questionMark.Get();
  if (!mark) return;
  mark->SetActive(true);
  scaleTween.Kill();
  questionMarkSequence.Kill();
  mark->GetTransform().SetLocalScale(Engine::Vector3::One() * 1.25f);
  // The mark can be destroyed before the sequence ends, so the callback holds a reference it can
  // test.
  Engine::Ref<Engine::GameObject> kept = mark;
  questionMarkSequence = Tw::DOTween::Sequence();
  questionMarkSequence
      .Append(Tw::DOScale(mark->GetTransform(), 1.0f, 0.25f).SetLoops(4, Tw::LoopType::Yoyo).SetEase(Tw::Ease::InOutSine))
      .Append(Tw::DOScale(mark->GetTransform(), 0.0f, 0.25f).SetEase(Tw::Ease::InOutSine))
      .AppendCallback([kept] {
        if (kept) kept->SetActive(false);
      });
}

void Enemy::HideQuestionMark() {
  if (state == EnemyState::dead) return;
  if (questionMark) questionMark->SetActive(false);
  questionMarkSequence.Kill();
}

void Enemy::Flash(float duration) {
  Engine::Renderer* renderer = meshRenderer.Get();
  if (!renderer) return;
  std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
  if (!material) return;
  // An earlier flash would otherwise keep writing the same property.
  flashTween_.Kill();
  material->SetFloat("_EmmisionAmount", 1.0f);
  flashTween_ = Tw::DOFloat(*material, 0.0f, "_EmmisionAmount", duration).SetEase(Tw::Ease::OutSine);
}

void Enemy::TakeDamage(float damageTaken, Engine::Vector3 direction) {
  // A corpse takes no more damage (and cannot die twice).
  if (state == EnemyState::dead) return;
  if (ActionManager::OnDamageDealt.HasHandlers()) ActionManager::OnDamageDealt(damageTaken, &GetGameObject());
  // A direction close to zero gives no rotation to look along, so the particles are skipped; the
  // damage still counts.
  if (direction.SqrMagnitude() >= 0.0000000001f) {
    if (Engine::ParticleSystem* particle = deathParticle.Get()) {
      particle->GetTransform().SetRotation(Engine::Quaternion::LookRotation(direction));
      particle->Play();
    }
  }
  if (Engine::NavMeshAgent* a = ReadyAgent(agent)) a->ResetPath();
  currentHealth -= damageTaken;
  // Health of exactly 0 is lethal. Die does its own flash and hides the bar, so the hit reactions
  // below are skipped.
  if (currentHealth <= 0.0f) {
    Die(direction);
    return;
  }
  // The chase starts half a second later, after the path was cleared above.
  alarmRoutine = StartCoroutine(AlarmRoutine());

  if (healthBarObject) healthBarObject->SetActive(true);
  HitFeedback::TweenHealthBar(healthBar.Get(), healthBarTween_, currentHealth, maxHealth);
  Flash(0.5f);
  if (Engine::Animator* anim = animator.Get(); anim && anim->IsActiveAndEnabled()) anim->SetTrigger("Hit");

  // Shake overwrites this handle, so the running sequence must be killed while it can still be
  // reached.
  damageSequence.Kill();
  if (Engine::GameObject* shaken = model.Get()) HitFeedback::Shake(shaken->GetTransform(), damageSequence, 1.0f, 0.5f);
}

Engine::Routine Enemy::DissolveRoutine() {
  // The ragdoll stays whole for 2 s and dissolves over 1.5 s, so the mesh object is destroyed
  // about 3.5 s after death.
  co_await Engine::WaitForSeconds{2.0f};
  if (meshRenderer) DissolveEffect::StartDissolve(&meshRenderer->GetGameObject(), 1.5f, 0.0f);
}

void Enemy::Die(Engine::Vector3 direction) {
  if (state == EnemyState::dead) return;
  // Comes before the animator is switched off, because the "Idle" trigger is set only on an active
  // animator.
  StopGesture();
  damageSequence.Kill();
  Flash(0.25f);
  StartCoroutine(DissolveRoutine());
  if (alarmMark) alarmMark->SetActive(false);
  if (questionMark) questionMark->SetActive(false);
  GameSound::Play("Die");
  // Must be set before OnEnemyDie is raised: DisableAgent stops the alarm, and that would show the
  // question mark on an enemy not yet dead.
  state = EnemyState::dead;
  if (healthBarObject) healthBarObject->SetActive(false);
  // An animator still running would keep posing the bones that physics is about to move.
  if (animator) animator->SetEnabled(false);
  if (Engine::SpriteRenderer* shadow = shadowRenderer.Get()) {
    Engine::Ref<Engine::SpriteRenderer> kept = shadow;
    Tw::DOFade(*shadow, 0.0f, 0.25f).OnComplete([kept] {
      if (kept) kept->SetEnabled(false);
    });
  }
  if (enemyCollider) enemyCollider->SetEnabled(false);
  const Engine::Vector3 push = direction.Normalized() * ragdollImpulse;
  for (const auto& kept : ragdollRigidbodies) {
    Engine::Rigidbody* body = kept.Get();
    // Bodies destroyed since Start are passed over.
    if (!body) continue;
    body->SetIsKinematic(false);
    if (auto* collider = body->GetComponent<Engine::Collider>()) collider->SetEnabled(true);
    body->AddForce(push, Engine::ForceMode::Impulse);
  }
  // Raised last, so handlers find the enemy already dead and its ragdoll released.
  if (ActionManager::OnEnemyDie.HasHandlers()) ActionManager::OnEnemyDie(this);
}

void Enemy::DisableAgent(Enemy* enemy) {
  if (enemy != this) return;
  if (agent) agent->SetEnabled(false);
  // Killed directly, because HideQuestionMark returns early for a dead enemy; Die has already
  // hidden the mark.
  questionMarkSequence.Kill();
  StopAlarmAnimation();
  HideQuestionMark();
}
