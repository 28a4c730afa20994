#pragma once
// Cameras, the screen they draw on, and virtual cameras that drive them.
//
// Screen: the display's size in pixels (1080 x 1920, a portrait phone, by default; back to
// it when the engine resets). Screen points have their origin at the bottom left.
//
// Camera (a component): it looks along its transform's forward axis (z), with its up axis
// up, through `rect` (the part of the screen it draws on, in viewport units, all of it by
// default). The transform's scale is not looked at.
// - Perspective: `fieldOfView` is the vertical angle in degrees (60); `aspect` is the pixel
//   rect's width over height unless set. Orthographic: `orthographicSize` is half the height
//   seen (5).
// - Viewport points: x and y from 0 (left, bottom) to 1 (right, top) of the camera's rect,
//   z the distance in front of the camera along its forward axis (negative behind it; the
//   x and y of a point behind the camera come out mirrored, as the projection gives them).
//   Screen points: the same in pixels of the screen.
// - Rays start on the near plane (0.3) and go through the point (perspective) or along the
//   forward axis (orthographic).
// - `Camera::Main()`: the first camera made whose object is tagged "MainCamera", enabled on
//   an active object; none otherwise.
//
// Virtual cameras: a `VirtualCamera` on an object is a pose (its transform) with an optional
// lens (field of view) and an optional noise stage (`CameraNoise`, multi-channel smooth noise
// with amplitude and frequency gains). A `CameraBrain` next to a Camera places that camera
// every frame (at the end of the frame, the PostFrame stage) at the live virtual camera's pose
// plus its noise: the enabled one on an active object with the highest priority, the most
// recently activated among equals. Noise advances in scaled time. Every change of a noise
// stage's gains is recorded (`History()`) with the frame and time it happened, and the last
// offsets applied can be read, so a shake can be asserted on.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/ScreenOrientation.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

// A rectangle of screen pixels, origin at the bottom left.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static constexpr std::int32_t DefaultWidth = 1080;
  static constexpr std::int32_t DefaultHeight = 1920;
  static constexpr float DefaultDpi = 420.0f;

  static std::int32_t Width();
  static std::int32_t Height();
  static float Dpi();
  // Both positive; other values are refused with an error line.
  static void SetResolution(std::int32_t width, std::int32_t height);
  static void SetDpi(float dpi);
  // Portrait unless set otherwise. Setting it does not change the resolution: a rotation
  // sets both.
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // The part of the screen that no notch, rounded corner or system bar covers: the whole
  // screen unless set (a set area stays until cleared or the engine resets; a rotation that
  // changes it sets it again).
  static ScreenRect SafeArea();
  // A rectangle inside the screen with a positive size; others are refused with an error line.
  static void SetSafeArea(ScreenRect area);
  static void ClearSafeArea();
};

class Camera final : public Behaviour {
 public:
  // A rectangle in viewport or pixel units.
  struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const Rect&) const = default;
    static void VisitFields(System::FieldList<Rect>& f) {
      f.Public("x", &Rect::x);
      f.Public("y", &Rect::y);
      f.Public("width", &Rect::width);
      f.Public("height", &Rect::height);
    }
  };

  Camera();
  Camera(const Camera& other);
  Camera& operator=(const Camera& other) = default;
  ~Camera() override;

  static Camera* Main();
  // The enabled cameras on active objects, in the order they were made.
  static std::vector<Camera*> AllCameras();

  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float value) { near_ = value; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float value) { far_ = value; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float value) { orthographicSize_ = value; }
  Rect GetRect() const { return rect_; }
  void SetRect(Rect value) { rect_ = value; }
  Rect PixelRect() const;
  std::int32_t PixelWidth() const;
  std::int32_t PixelHeight() const;

  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 WorldToScreenPoint(Vector3 position) const;
  // z: the distance in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  // z of the point is not looked at.
  Ray ViewportPointToRay(Vector3 position) const;
  Ray ScreenPointToRay(Vector3 position) const;

  static void VisitFields(System::FieldList<Camera>& f) {
    f.NonPublic("fieldOfView", &Camera::fieldOfView_).FormerlyNamed("field of view");
    f.NonPublic("aspect", &Camera::aspect_);
    f.NonPublic("nearClipPlane", &Camera::near_).FormerlyNamed("near clip plane");
    f.NonPublic("farClipPlane", &Camera::far_).FormerlyNamed("far clip plane");
    f.NonPublic("orthographic", &Camera::orthographic_);
    f.NonPublic("orthographicSize", &Camera::orthographicSize_).FormerlyNamed("orthographic size");
    f.NonPublic("rect", &Camera::rect_).FormerlyNamed("m_NormalizedViewPortRect");
  }

 private:
  float fieldOfView_ = 60.0f;
  std::optional<float> aspect_;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  Rect rect_;
};

// One smooth noise wave: `frequency` in cycles per second, `amplitude` in units (position) or
// degrees (rotation).
struct NoiseChannel {
  float frequency = 1.0f;
  float amplitude = 1.0f;
  static void VisitFields(System::FieldList<NoiseChannel>& f) {
    f.Public("frequency", &NoiseChannel::frequency);
    f.Public("amplitude", &NoiseChannel::amplitude);
  }
};

// The waves added up on each axis of the camera's position and rotation (its own axes).
struct NoiseProfile {
  std::vector<NoiseChannel> positionX, positionY, positionZ;
  std::vector<NoiseChannel> rotationX, rotationY, rotationZ;
  static void VisitFields(System::FieldList<NoiseProfile>& f) {
    f.Public("positionX", &NoiseProfile::positionX);
    f.Public("positionY", &NoiseProfile::positionY);
    f.Public("positionZ", &NoiseProfile::positionZ);
    f.Public("rotationX", &NoiseProfile::rotationX);
    f.Public("rotationY", &NoiseProfile::rotationY);
    f.Public("rotationZ", &NoiseProfile::rotationZ);
  }
};

class CameraNoise {
 public:
  struct GainChange {
    std::int32_t frame = 0;
    double time = 0.0;  // scaled time
    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;
    bool operator==(const GainChange&) const = default;
  };

  float AmplitudeGain() const { return amplitudeGain_; }
  void SetAmplitudeGain(float value);
  float FrequencyGain() const { return frequencyGain_; }
  void SetFrequencyGain(float value);
  const NoiseProfile& Profile() const { return profile_; }
  void SetProfile(NoiseProfile profile) { profile_ = std::move(profile); }

  // Every gain change, oldest first.
  const std::vector<GainChange>& History() const { return history_; }
  // What the last frame added to the camera: position in the camera's axes, rotation as
  // angles in degrees about them.
  Vector3 PositionOffset() const { return positionOffset_; }
  Vector3 RotationOffset() const { return rotationOffset_; }

  // Moves the noise on by `dt` seconds and computes the offsets.
  void Advance(float dt);

  // The settings (the history and the offsets are not stored).
  static void VisitFields(System::FieldList<CameraNoise>& f) {
    f.NonPublic("amplitudeGain", &CameraNoise::amplitudeGain_).FormerlyNamed("m_AmplitudeGain");
    f.NonPublic("frequencyGain", &CameraNoise::frequencyGain_).FormerlyNamed("m_FrequencyGain");
    f.NonPublic("profile", &CameraNoise::profile_).FormerlyNamed("m_NoiseProfile");
  }

 private:
  void Record();

  float amplitudeGain_ = 1.0f;
  float frequencyGain_ = 1.0f;
  NoiseProfile profile_;
  double noiseTime_ = 0.0;
  Vector3 positionOffset_;
  Vector3 rotationOffset_;
  std::vector<GainChange> history_;
};

class VirtualCamera final : public Behaviour {
 public:
  VirtualCamera();
  VirtualCamera(const VirtualCamera& other);
  VirtualCamera& operator=(const VirtualCamera& other);
  ~VirtualCamera() override;

  std::int32_t Priority() const { return priority_; }
  void SetPriority(std::int32_t value) { priority_ = value; }
  std::optional<float> FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(std::optional<float> degrees) { fieldOfView_ = degrees; }

  // The noise stage (made on the first call), or none.
  CameraNoise& AddNoise();
  CameraNoise* GetNoise() { return noise_.has_value() ? &*noise_ : nullptr; }
  const CameraNoise* GetNoise() const { return noise_.has_value() ? &*noise_ : nullptr; }
  void RemoveNoise() { noise_.reset(); }

  // The pose it gives a camera now: its transform's, moved and turned by the noise.
  Vector3 StatePosition() const;
  Quaternion StateRotation() const;

  // The virtual camera that drives cameras now, or none.
  static VirtualCamera* Live();

  // `noise`: the noise stage, or null for none.
  static void VisitFields(System::FieldList<VirtualCamera>& f) {
    f.NonPublic("priority", &VirtualCamera::priority_).FormerlyNamed("m_Priority");
    f.NonPublic("fieldOfView", &VirtualCamera::fieldOfView_);
    f.NonPublic("noise", &VirtualCamera::noise_);
  }

 private:
  friend class CameraBrain;
  friend struct CameraSystem;

  std::int32_t priority_ = 10;
  std::optional<float> fieldOfView_;
  std::optional<CameraNoise> noise_;
  bool wasLive_ = false;
  std::uint64_t activation_ = 0;
};

// Sits next to a Camera and places it at the live virtual camera every frame.
class CameraBrain final : public Behaviour {
 public:
  CameraBrain();
  CameraBrain(const CameraBrain& other);
  CameraBrain& operator=(const CameraBrain& other) = default;
  ~CameraBrain() override;

  // The virtual camera it followed in the last frame, or none.
  VirtualCamera* ActiveVirtualCamera() const;
  // Places its camera now (the frame does it at its end).
  void ManualUpdate();

 private:
  friend struct CameraSystem;
  ObjectRef active_;
};

// Internal: the registries and the frame step of cameras and virtual cameras.
struct CameraSystem {
  static void AdvanceFrame();
  static void ResetState();
};

}  // namespace Engine
