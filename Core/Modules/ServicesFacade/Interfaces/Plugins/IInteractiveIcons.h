#pragma once
// The interactive-icon part of the plugin facade's ads. Event arguments are the variant.
//
// The icon placement's position and size are texts, as the facade passes them. The scene
// object of the core UI's icon is an engine object, held weakly.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IInteractiveIcons : public virtual System::Object {
 public:
  ~IInteractiveIcons() override = default;

  virtual std::vector<std::string> ShownVariants() const = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual void RegisterSceneInteractiveIcon(std::int32_t iconId) = 0;
  virtual void UnegisterSceneInteractiveIcon(std::int32_t iconId, float timeToHide) = 0;
  virtual void RegisterInteractiveIconPlacement(const std::string& xPos, const std::string& yPos,
                                                const std::string& size) = 0;
  virtual void UnregisterInteractiveIconPlacement(const std::string& xPos, const std::string& yPos,
                                                  float timeToHide) = 0;
  virtual void InitializeCoreUIInteractiveIcon(const ::Engine::ObjectRef& sceneObject) = 0;
  virtual void Show(const std::string& variant) = 0;
  virtual void Hide(const std::string& variant) = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual System::Event<std::string>& IconsShown() = 0;
  virtual System::Event<std::string>& IconsHidden() = 0;
};

}  // namespace Velmarin::Plugins
