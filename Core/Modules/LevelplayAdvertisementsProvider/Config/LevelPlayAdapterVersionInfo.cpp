/*
 * Converts the adapter list between a vector and JSON text, reading through the engine's resources
 * but writing a file; nothing is cached, so the two methods share only the JSON form.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayAdapterVersionInfo.h"

#include <exception>
#include <memory>

#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Advertisements::LevelPlay {

std::vector<LevelPlayAdapterVersionInfo> LevelPlayAdapterVersionInfo::AdapterList() {
  const std::optional<std::string> text = ::Engine::Resources::LoadText(ResourceLoadPath);
  if (!text || text->empty()) return {};
  // Only parsing and copying the list are guarded; LoadText runs before this, outside the catch.
  try {
    const auto list = Serialization::Json::JsonObjects::DeserializeFromString<std::vector<LevelPlayAdapterVersionInfo>>(*text);
    // A parse that gives no list without throwing falls through to the empty return, with no line
    // logged here.
    if (list) return *list;
  } catch (...) {
    const auto exception = System::Exception::FromCurrent();
    Log::ErrorFormat("[LevelPlay] The adapter version list \"{0}\" cannot be read: {1}", ResourceLoadPath,
                     exception ? exception->Message() : std::string());
  }
  return {};
}

bool LevelPlayAdapterVersionInfo::SetAdapterList(const std::vector<LevelPlayAdapterVersionInfo>& list) {
  const std::string text = Serialization::Json::JsonObjects::SerializeToString(list);
  return Utility::FileUtility::WriteTextFile(RelativeFilePath, text, Utility::TargetDirectory::DataPath);
}

}  // namespace Velmarin::Advertisements::LevelPlay
