#pragma once
// The answer of a Facebook request. Absent texts are none.

#include <optional>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Facebook {

class IResult : public virtual System::Object {
 public:
  ~IResult() override = default;

  virtual std::optional<std::string> Error() const = 0;
  virtual bool Cancelled() const = 0;
  virtual OrderedMap<System::Boxed> ResultDictionary() const = 0;
  virtual std::optional<std::string> RawResult() const = 0;
};

}  // namespace Velmarin::Facebook
