#pragma once
// The settings of the maker's older SDK, per platform, offered to configuration nodes for
// import.

#include <string>
#include <string_view>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class ITvsdkConfigurationImporter : public virtual System::Object {
 public:
  ~ITvsdkConfigurationImporter() override = default;
  virtual std::string GetValueAndroid(std::string_view key) = 0;
  virtual std::string GetValueSamsung(std::string_view key) = 0;
  virtual std::string GetValueIos(std::string_view key) = 0;
  virtual bool ContainsKeyAndroid(std::string_view key) = 0;
  virtual bool ContainsKeySamsung(std::string_view key) = 0;
  virtual bool ContainsKeyIos(std::string_view key) = 0;
};

}  // namespace Velmarin::Config
