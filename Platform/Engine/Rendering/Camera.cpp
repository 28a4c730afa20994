/*
 * Holds the screen settings and the lists of existing cameras, virtual cameras and brains in one
 * shared state, and converts points between world, viewport and screen space. Components enter
 * their list when constructed and leave it when destroyed, so the lists own nothing. Once per
 * frame, AdvanceFrame notes which virtual cameras have just become active, moves their noise on,
 * then lets the brains copy the live one's pose to the Camera beside them. That order matters,
 * because the choice of the live camera reads the activation stamps and the pose reads the noise
 * offsets.
 */
#include "Platform/Engine/Rendering/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/StandInHooks.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

namespace {

struct CameraState {
  std::int32_t width = Screen::DefaultWidth;
  std::int32_t height = Screen::DefaultHeight;
  float dpi = Screen::DefaultDpi;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // Empty means the whole screen; SafeArea then works it out from the current size, so it follows
  // a change of resolution.
  std::optional<ScreenRect> safeArea;
  std::vector<Camera*> cameras;
  std::vector<VirtualCamera*> virtualCameras;
  std::vector<CameraBrain*> brains;
  // Last activation stamp handed out. Stamps start at 1, so a virtual camera still at 0 loses a
  // tie to a stamped one.
  std::uint64_t activations = 0;
};

CameraState& State() {
  // Never destroyed: components may outlive any static at exit.
  static CameraState* state = new CameraState();
  return *state;
}

template <class T>
void Erase(std::vector<T*>& items, T* item) {
  // Erasing keeps the order of the rest, which Camera::Main and AllCameras rely on. An item that
  // is not listed is ignored.
  auto it = std::find(items.begin(), items.end(), item);
  if (it != items.end()) items.erase(it);
}

bool Active(const Behaviour& b) {
  // The order counts: the game object is asked for only once the component is known to be attached
  // and not destroyed.
  return b.IsAttached() && !b.IsDestroyed() && b.IsEnabled() && b.GetGameObject().ActiveInHierarchy();
}

constexpr float Radians = std::numbers::pi_v<float> / 180.0f;

// Smooth noise in [-1, 1]: a random slope at every integer, blended with a quintic fade.
float Slope(std::int64_t cell, std::uint32_t seed) {
  // Unsigned arithmetic wraps, so negative cells work too. Only the low 32 bits of the cell are
  // used, and equal inputs give the same slope on every run.
  auto h = static_cast<std::uint32_t>(cell) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Maps the full 32-bit range onto [-1, 1]: 0 becomes -1 and the largest value becomes 1.
  return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// The result is 0 at every integer x, since each slope line passes through zero at its own cell.
// Example: x = 2.5 with slopes 0.4 and -0.6 gives a = 0.2, b = 0.3 and fade = 0.5, so 0.25,
// doubled to 0.5. Doubling is needed because opposite slopes of 1 and -1 reach only 0.5 halfway.
float SmoothNoise(double x, std::uint32_t seed) {
  const double floor = std::floor(x);
  const auto cell = static_cast<std::int64_t>(floor);
  // Subtracted in double before narrowing, so the fraction stays precise when the noise time has
  // grown large.
  const auto t = static_cast<float>(x - floor);
  const float a = Slope(cell, seed) * t;
  const float b = Slope(cell + 1, seed) * (t - 1.0f);
  const float fade = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
  return std::clamp((a + (b - a) * fade) * 2.0f, -1.0f, 1.0f);
}

float Waves(const std::vector<NoiseChannel>& channels, double time, float gain, std::uint32_t axis) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // Gives each axis and channel its own seed, so equal channels on two axes do not move in step.
    // Axis 2, channel 1 gives 262 + 7919 + 1 = 8182.
    const std::uint32_t seed = axis * 131u + static_cast<std::uint32_t>(i) * 7919u + 1u;
    sum += channels[i].amplitude * gain * SmoothNoise(time * channels[i].frequency, seed);
  }
  return sum;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Screen

std::int32_t Screen::Width() { return State().width; }
std::int32_t Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
ScreenOrientation Screen::Orientation() { return State().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
  Detail::StandInHooks::Ensure();
  State().orientation = orientation;
}

void Screen::SetResolution(std::int32_t width, std::int32_t height) {
  // A refused size leaves the old one in place, so width and height stay positive.
  if (width <= 0 || height <= 0) {
    Debug::LogError("The screen's width and height must be positive.");
    return;
  }
  Detail::StandInHooks::Ensure();
  State().width = width;
  State().height = height;
}

ScreenRect Screen::SafeArea() {
  const CameraState& s = State();
  if (s.safeArea) return *s.safeArea;
  return ScreenRect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(ScreenRect area) {
  const CameraState& s = State();
  // Written as a negated "all is well" test so that NaN, which fails every comparison, is refused
  // too. The limits are those of the current resolution: on a 1080 x 1920 screen an area 1920 wide
  // is refused, so a rotation must set the resolution first.
  if (!(area.width > 0.0f && area.height > 0.0f && area.x >= 0.0f && area.y >= 0.0f &&
        area.xMax() <= static_cast<float>(s.width) && area.yMax() <= static_cast<float>(s.height))) {
    Debug::LogError("The safe area must be a rectangle of positive size inside the screen.");
    return;
  }
  Detail::StandInHooks::Ensure();
  State().safeArea = area;
}

void Screen::ClearSafeArea() { State().safeArea.reset(); }

void Screen::SetDpi(float dpi) {
  if (!(dpi > 0.0f)) {
    Debug::LogError("The screen's dpi must be positive.");
    return;
  }
  Detail::StandInHooks::Ensure();
  State().dpi = dpi;
}

// ---------------------------------------------------------------------------------------
// Camera

Camera::Camera() {
  Detail::StandInHooks::Ensure();
  State().cameras.push_back(this);
}

// The copy has to register itself; a defaulted copy constructor would leave it out of the list.
// Assignment can stay defaulted, as both cameras are registered by then.
Camera::Camera(const Camera& other)
    : Behaviour(other), fieldOfView_(other.fieldOfView_), aspect_(other.aspect_), near_(other.near_), far_(other.far_),
      orthographic_(other.orthographic_), orthographicSize_(other.orthographicSize_), rect_(other.rect_) {
  State().cameras.push_back(this);
}

Camera::~Camera() { Erase(State().cameras, this); }

Camera* Camera::Main() {
  for (Camera* camera : State().cameras) {
    if (Active(*camera) && camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> result;
  for (Camera* camera : State().cameras) {
    if (Active(*camera)) result.push_back(camera);
  }
  return result;
}

Camera::Rect Camera::PixelRect() const {
  const auto w = static_cast<float>(Screen::Width());
  const auto h = static_cast<float>(Screen::Height());
  // A rect of {0.5, 0, 0.5, 1} on a 1080 x 1920 screen gives {540, 0, 540, 1920}.
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

std::int32_t Camera::PixelWidth() const { return static_cast<std::int32_t>(std::lround(PixelRect().width)); }
std::int32_t Camera::PixelHeight() const { return static_cast<std::int32_t>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const Rect pixels = PixelRect();
  // A rect without height falls back to 1 instead of dividing by zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Transform& t = GetTransform();
  // Undoes the camera's position, then its rotation, giving the point in the camera's own axes.
  const Vector3 c = t.Rotation().Inverse() * (position - t.Position());
  const float aspect = Aspect();
  if (orthographic_) {
    return {0.5f + c.x / (2.0f * orthographicSize_ * aspect), 0.5f + c.y / (2.0f * orthographicSize_), c.z};
  }
  // Half the height seen at distance 1. At 60 degrees it is about 0.577, so at z = 10 a point 5.77
  // above the axis lands on y = 1, the top edge.
  const float tanHalf = std::tan(fieldOfView_ * Radians * 0.5f);
  // A point level with the camera gets a tiny depth, so one at c.x = 0 yields 0.5 rather than NaN.
  // The returned z is still the real 0.
  const float depth = c.z != 0.0f ? c.z : 1e-30f;
  return {0.5f + c.x / (2.0f * depth * tanHalf * aspect), 0.5f + c.y / (2.0f * depth * tanHalf), c.z};
}

// The exact reverse of WorldToViewportPoint; the two formulas must change together. In perspective
// x and y spread with z, so at z = 0 every point falls on the camera's position.
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  const Transform& t = GetTransform();
  const float aspect = Aspect();
  Vector3 c;
  if (orthographic_) {
    c = {(position.x - 0.5f) * 2.0f * orthographicSize_ * aspect, (position.y - 0.5f) * 2.0f * orthographicSize_,
         position.z};
  } else {
    const float tanHalf = std::tan(fieldOfView_ * Radians * 0.5f);
    c = {(position.x - 0.5f) * 2.0f * position.z * tanHalf * aspect, (position.y - 0.5f) * 2.0f * position.z * tanHalf,
         position.z};
  }
  return t.Position() + t.Rotation() * c;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  const Rect p = PixelRect();
  return {p.x + position.x * p.width, p.y + position.y * p.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  const Rect p = PixelRect();
  // A rect of no width or height gives 0 on that axis instead of a division by zero.
  return {p.width != 0.0f ? (position.x - p.x) / p.width : 0.0f, p.height != 0.0f ? (position.y - p.y) / p.height : 0.0f,
          position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const { return ViewportToScreenPoint(WorldToViewportPoint(position)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const { return ViewportToWorldPoint(ScreenToViewportPoint(position)); }

Ray Camera::ViewportPointToRay(Vector3 position) const {
  // The z passed in is replaced by the near distance, which puts the ray's origin on the near
  // plane.
  const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, near_});
  const Transform& t = GetTransform();
  if (orthographic_) return Ray(onNear, t.Rotation() * Vector3::Forward());
  return Ray(onNear, onNear - t.Position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

// ---------------------------------------------------------------------------------------
// Noise

void CameraNoise::SetAmplitudeGain(float value) {
  amplitudeGain_ = value;
  // Recorded after the assignment, so the entry holds the new value along with the other gain.
  // Setting an equal value adds an entry too.
  Record();
}

void CameraNoise::SetFrequencyGain(float value) {
  frequencyGain_ = value;
  Record();
}

void CameraNoise::Record() {
  history_.push_back(GainChange{Time::FrameCount(), Time::ScaledTimeAsDouble(), amplitudeGain_, frequencyGain_});
}

void CameraNoise::Advance(float dt) {
  // Time is summed step by step rather than scaled as a whole, so a new frequency gain changes the
  // speed without a jump. At 10 s, a gain going from 1 to 2 makes a 0.1 s step end at 10.2, not
  // 20.2.
  noiseTime_ += static_cast<double>(dt) * frequencyGain_;
  positionOffset_ = {Waves(profile_.positionX, noiseTime_, amplitudeGain_, 0), Waves(profile_.positionY, noiseTime_, amplitudeGain_, 1),
                     Waves(profile_.positionZ, noiseTime_, amplitudeGain_, 2)};
  rotationOffset_ = {Waves(profile_.rotationX, noiseTime_, amplitudeGain_, 3), Waves(profile_.rotationY, noiseTime_, amplitudeGain_, 4),
                     Waves(profile_.rotationZ, noiseTime_, amplitudeGain_, 5)};
}

// ---------------------------------------------------------------------------------------
// Virtual cameras and the brain

VirtualCamera::VirtualCamera() {
  Detail::StandInHooks::Ensure();
  State().virtualCameras.push_back(this);
}

// The activation stamp and active flag are not copied: the copy starts as never activated and gets
// its own stamp in the next AdvanceFrame. The noise is copied with its time and history.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Behaviour(other), priority_(other.priority_), fieldOfView_(other.fieldOfView_), noise_(other.noise_) {
  State().virtualCameras.push_back(this);
}

// Written out so that the target keeps its own stamp and active flag, which describe this object
// and not its settings.
VirtualCamera& VirtualCamera::operator=(const VirtualCamera& other) {
  if (this != &other) {
    Behaviour::operator=(other);
    priority_ = other.priority_;
    fieldOfView_ = other.fieldOfView_;
    noise_ = other.noise_;
  }
  return *this;
}

VirtualCamera::~VirtualCamera() { Erase(State().virtualCameras, this); }

CameraNoise& VirtualCamera::AddNoise() {
  // A second call keeps the existing stage with its gains and history. The reference lasts until
  // RemoveNoise or the camera's end.
  if (!noise_) noise_.emplace();
  return *noise_;
}

Vector3 VirtualCamera::StatePosition() const {
  const Transform& t = GetTransform();
  if (!noise_) return t.Position();
  return t.Position() + t.Rotation() * noise_->PositionOffset();
}

Quaternion VirtualCamera::StateRotation() const {
  const Transform& t = GetTransform();
  if (!noise_) return t.Rotation();
  const Vector3 r = noise_->RotationOffset();
  // Multiplied on the right, so the noise turns the view about the camera's own axes and not the
  // world's.
  return t.Rotation() * Quaternion::Euler(r.x, r.y, r.z);
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* v : State().virtualCameras) {
    if (!Active(*v)) continue;
    // Strict comparisons let the earlier registered one win a full tie. With (priority, stamp) of
    // (10, 3), (10, 5) and (5, 9), the second is live.
    if (!live || v->priority_ > live->priority_ || (v->priority_ == live->priority_ && v->activation_ > live->activation_)) {
      live = v;
    }
  }
  return live;
}

CameraBrain::CameraBrain() {
  Detail::StandInHooks::Ensure();
  State().brains.push_back(this);
}

CameraBrain::CameraBrain(const CameraBrain& other) : Behaviour(other) { State().brains.push_back(this); }

CameraBrain::~CameraBrain() { Erase(State().brains, this); }

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  auto obj = active_.lock();
  if (!obj || obj->IsDestroyed()) return nullptr;
  return dynamic_cast<VirtualCamera*>(obj.get());
}

void CameraBrain::ManualUpdate() {
  if (!Active(*this)) return;
  VirtualCamera* live = VirtualCamera::Live();
  // Set before the check for a Camera, so ActiveVirtualCamera answers even without one beside the
  // brain. An inactive brain returned above and keeps its previous answer.
  active_ = live ? live->Handle() : ObjectRef();
  Camera* camera = GetComponent<Camera>();
  // With nothing live, the camera stays where it was last placed.
  if (!live || !camera) return;
  Transform& t = camera->GetTransform();
  t.SetPosition(live->StatePosition());
  t.SetRotation(live->StateRotation());
  // Without a lens of its own, the virtual camera leaves the Camera's present field of view alone.
  if (live->fieldOfView_) camera->SetFieldOfView(*live->fieldOfView_);
}

// ---------------------------------------------------------------------------------------

void CameraSystem::AdvanceFrame() {
  CameraState& s = State();
  for (VirtualCamera* v : s.virtualCameras) {
    const bool active = Active(*v);
    // Stamped only on the change from inactive to active as seen between two frames; switching off
    // and on within one frame goes unnoticed. When several become active together, the one
    // registered later gets the higher stamp.
    if (active && !v->wasLive_) v->activation_ = ++s.activations;
    v->wasLive_ = active;
  }
  const float dt = Time::DeltaTime();
  for (VirtualCamera* v : s.virtualCameras) {
    // Runs for all active virtual cameras, not just the live one, so a camera that takes over has
    // noise already in motion.
    if (v->wasLive_ && v->noise_) v->noise_->Advance(dt);
  }
  for (std::size_t i = 0; i < s.brains.size(); ++i) s.brains[i]->ManualUpdate();
}

// The three lists are kept, because existing components are still registered and take themselves
// out when destroyed.
void CameraSystem::ResetState() {
  CameraState& s = State();
  s.width = Screen::DefaultWidth;
  s.height = Screen::DefaultHeight;
  s.dpi = Screen::DefaultDpi;
  s.safeArea.reset();
  s.activations = 0;
}

}  // namespace Engine
