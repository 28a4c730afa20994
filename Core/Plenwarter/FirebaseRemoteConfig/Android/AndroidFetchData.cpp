/*
 * Copies a Java fetch answer into plain C++ containers, so that later steps need no Java object.
 * ChangedEntries and ChangedKeys are filled in step and keep the same length and order, duplicates
 * included.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFetchData.h"

#include <cstdint>

namespace Velmarin::Firebase {

AndroidFetchData AndroidFetchData::Parse(const Android::AndroidJavaObject& javaObject) {
  AndroidFetchData data;
  data.Fetched = javaObject.Get<bool>("fetched");
  Android::AndroidJavaObject changed = javaObject.Call<Android::AndroidJavaObject>("getChangedEntries");
  // A null list is skipped and leaves the vectors empty, the same outcome as a list of size 0.
  if (changed) {
    const std::int32_t count = changed.Call<std::int32_t>("size");
    for (std::int32_t i = 0; i < count; ++i) {
      Android::AndroidJavaObject entry = changed.Call<Android::AndroidJavaObject>("get", i);
      std::string key = entry.Get<std::string>("key");
      // The key is copied here because the next line moves it away; swapping the two lines would
      // store an empty key.
      data.ChangedEntries.emplace_back(key, entry.Get<std::string>("value"));
      data.ChangedKeys.push_back(std::move(key));
    }
    changed.Dispose();
  }
  Android::AndroidJavaObject removed = javaObject.Call<Android::AndroidJavaObject>("getRemovedEntries");
  if (removed) {
    const std::int32_t count = removed.Call<std::int32_t>("size");
    for (std::int32_t i = 0; i < count; ++i) data.RemovedKeys.push_back(removed.Call<std::string>("get", i));
    removed.Dispose();
  }
  return data;
}

}  // namespace Velmarin::Firebase
