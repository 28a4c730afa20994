#pragma once
// A remote-configuration answer of the Java wrapper, read on the Java thread that delivers it.

#include <string>
#include <utility>
#include <vector>

#include "Platform/Android/AndroidJavaObject.h"

namespace Velmarin::Firebase {

struct AndroidFetchData {
  bool Fetched = false;
  // In delivery order.
  std::vector<std::pair<std::string, std::string>> ChangedEntries;
  std::vector<std::string> ChangedKeys;
  std::vector<std::string> RemovedKeys;

  // The field "fetched", the list getChangedEntries() (entries with the text fields "key" and
  // "value") and the list getRemovedEntries() (texts, or null); Java exceptions pass through.
  static AndroidFetchData Parse(const Android::AndroidJavaObject& javaObject);
};

}  // namespace Velmarin::Firebase
