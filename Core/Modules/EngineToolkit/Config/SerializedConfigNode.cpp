/*
 * Parses the node's stored JSON into a property tree when the tree is first asked for, and turns
 * it back into text only after it was marked dirty. Both path walks start from GenericData(), so
 * they can trigger that parse. Changing the tree is not enough to have it stored: without
 * MarkDirty(), UpdateIfDirty() returns at once and the text stays as it was.
 */
#include "Core/Modules/EngineToolkit/Config/SerializedConfigNode.h"

#include <memory>

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Config {

namespace {
constexpr char Separator = PropertyTree::ConfigTreeSeparatorChar;

// Calls visit(segment) for each '/'-separated segment of the path (an empty path is one
// empty segment); stops when visit returns false.
template <class F>
void ForEachSegment(std::string_view path, F&& visit) {
  // "a/b" gives "a", then "b"; "a/" gives "a", then an empty segment. Without a further slash,
  // substr(0, npos) is the whole rest.
  for (;;) {
    const std::size_t slash = path.find(Separator);
    if (!visit(path.substr(0, slash))) return;
    if (slash == std::string_view::npos) return;
    path.remove_prefix(slash + 1);
  }
}
}  // namespace

SerializedConfigNode::SerializedConfigNode() = default;
SerializedConfigNode::~SerializedConfigNode() = default;

const PropertyTreePtr& SerializedConfigNode::GenericData() {
  if (genericData) return genericData;
  try {
    genericData = Serialization::Json::Json::GetPropertyTreeFromJson(serializedGenericData);
  } catch (const System::Exception& e) {
    Log::ErrorFormat("The generic data of the config node '{0}' is not valid JSON; it is left as it is:\n{1}", GetName(),
                     e.ToString());
    keepStoredText_ = true;
  }
  // Also covers a parse that yields no tree, so the path walks can dereference the result
  // unchecked.
  if (!genericData) genericData = std::make_shared<PropertyTree>();
  return genericData;
}

PropertyTreePtr SerializedConfigNode::GetGenericData(std::string_view path) {
  PropertyTreePtr current = GenericData();
  ForEachSegment(path, [&](std::string_view segment) {
    // A missing child ends the walk here, before the null pointer could be dereferenced for the
    // next segment.
    current = current->GetPropertyTree(segment);
    return current != nullptr;
  });
  return current;
}

PropertyTreePtr SerializedConfigNode::GetOrCreateGenericData(std::string_view path) {
  PropertyTreePtr current = GenericData();
  ForEachSegment(path, [&](std::string_view segment) {
    PropertyTreePtr next = current->GetPropertyTree(segment);
    if (!next) {
      next = std::make_shared<PropertyTree>();
      // Refused (and reported) when a property holds the name; the walk goes on in the
      // new tree, which then belongs to no one.
      current->AddPropertyTree(segment, next);
    }
    current = std::move(next);
    return true;
  });
  return current;
}

void SerializedConfigNode::MarkDirty() {
  isDirty = true;
  isUpToDateWithConfig = false;
}

void SerializedConfigNode::UpdateIfDirty() {
  if (!isDirty) return;
  // Without a tree there is nothing to write, and the stored text stands.
  if (genericData) {
    if (keepStoredText_) {
      Log::WarningFormat("The generic data of the config node '{0}' is not written back: its stored text is not valid JSON.",
                         GetName());
    } else {
      serializedGenericData = Serialization::Json::Json::GetJsonFromPropertyTree(*genericData);
    }
  }
  // Cleared even when the text was withheld, so the warning returns only after another
  // MarkDirty().
  isDirty = false;
}

}  // namespace Velmarin::Config
