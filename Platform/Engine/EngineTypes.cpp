#include "Platform/Engine/EngineTypes.h"

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/TextAsset.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Engine {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<Object>("Engine.Object");
  r.Class<GameObject>("Engine.GameObject").Base<Object>();
  r.Class<Component>("Engine.Component").Base<Object>();
  r.Class<Transform>("Engine.Transform").Base<Component>();
  r.Class<Behaviour>("Engine.Behaviour").Base<Component>();
  r.Class<ScriptBehaviour>("Engine.ScriptBehaviour").Base<Behaviour>();
  r.Class<TextAsset>("Engine.TextAsset").Base<Object>();
  r.Struct<Vector2>("Engine.Vector2");
  r.Struct<Vector3>("Engine.Vector3");
  r.Struct<Quaternion>("Engine.Quaternion");
}

}  // namespace Engine
