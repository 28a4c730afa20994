/*
 * Registers the module's services, text records and components with the type registrar, each under
 * a string name and, where it has them, with its base, interfaces and attributes. The two service
 * slots are tied to their default implementations by string alone: the interface's key attribute
 * carries a config path and a type name, and a concrete class is registered under that same name
 * right after it.
 */
#include "Core/Modules/CoreServices/CoreServicesTypes.h"

#include <string>

#include "Core/Modules/CoreServices/Activity/ActivityConfig.h"
#include "Core/Modules/CoreServices/Activity/ActivityService.h"
#include "Core/Modules/CoreServices/Input/InputConfig.h"
#include "Core/Modules/CoreServices/Input/InputService.h"
#include "Core/Modules/CoreServices/Localization/LocalizedEntry.h"
#include "Core/Modules/CoreServices/Localization/LocalizedText.h"
#include "Core/Modules/CoreServices/Localization/MessageDialogContent.h"
#include "Core/Modules/CoreServices/Semaphore.h"
#include "Core/Modules/CoreServices/Utility/BehaviourWatcher.h"
#include "Core/Modules/CoreServices/Utility/CommandParameters.h"
#include "Core/Modules/CoreServices/Worker/Task.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"

namespace Velmarin::CoreServices {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<Semaphore>("Velmarin.Semaphore");

  // The activity slot and its default service.
  r.Class<ActivityConfig>("Velmarin.ActivityConfig").Base<Config::ConfigNode>();
  // The second string has to stay equal to the name ActivityService is registered under just
  // below. Renaming one alone would leave the slot's default pointing at a name this function does
  // not register.
  r.Interface<IActivityService>("Velmarin.IActivityService")
      .Extends<IAsyncCoreService>()
      .With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/activityModuleType"),
                                     std::string("Velmarin.ActivityService"))
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  // The attribute gets no arguments here: the service treats the UI and state services as optional
  // and runs without them.
  r.Class<ActivityService>("Velmarin.ActivityService")
      .Base<AsyncCoreService>()
      .Implements<IActivityService>()
      .With<RequiredServicesAttribute>();

  // The input slot and its default service.
  r.Class<Input::InputConfig>("Velmarin.Input.InputConfig").Base<Config::ConfigNode>();
  // This slot extends the plain ICoreService, not the async one, in line with InputService, whose
  // Initialize takes no callback and is finished when it returns.
  r.Interface<Input::IInputService>("Velmarin.Input.IInputService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/inputServiceType"),
                                     std::string("Velmarin.Input.InputService"))
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  r.Class<Input::InputService>("Velmarin.Input.InputService")
      .Base<CoreService>()
      .Implements<Input::IInputService>()
      .With<RequiredServicesAttribute>();

  // Localized texts.
  r.Class<LocalizedEntry>("Velmarin.LocalizedEntry");
  // The old name adds no fields; its own field list is empty, and the data members belong to the
  // base named here.
  r.Class<LabelText>("Velmarin.LabelText").Base<LocalizedEntry>().Obsolete();
  r.Class<LocalizedText>("Velmarin.LocalizedText");
  r.Class<LabelContent>("Velmarin.LabelContent").Base<LocalizedText>().Obsolete();
  r.Class<MessageDialogContent>("Velmarin.MessageDialogContent");
  // Two classes share this short name, so the namespace in the registered string is what keeps
  // them apart.
  r.Class<UI::DefinedWindows::MessageDialogContent>("Velmarin.UI.DefinedWindows.MessageDialogContent")
      .Base<MessageDialogContent>();

  // The task worker's task.
  r.Class<Worker::Task>("Velmarin.Worker.Task").Abstract();

  // Utility components.
  r.Class<BehaviourWatcher>("Velmarin.BehaviourWatcher").Base<::Engine::ScriptBehaviour>();
  r.Class<EventParameterComponent>("Velmarin.EventParameterComponent").Base<::Engine::ScriptBehaviour>();
  r.Class<Localization::LanguageParam>("Velmarin.Localization.LanguageParam").Base<EventParameterComponent>();
  r.Class<Localization::LocalizationCommands>("Velmarin.Localization.LocalizationCommands")
      .Base<::Engine::ScriptBehaviour>();
  // Registered directly on ScriptBehaviour, not on LocalizationCommands, so this obsolete type is
  // not a subtype of its neighbour as LabelText is of LocalizedEntry.
  r.Class<Localization::LocaleCommands>("Velmarin.Localization.LocaleCommands")
      .Base<::Engine::ScriptBehaviour>()
      .Obsolete();
}

}  // namespace Velmarin::CoreServices
