#pragma once
// The answer to a WebRequest: the body text, the failure's message, the HTTP status and
// whether the request succeeded (a 2xx answer).

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class WebResponse : public virtual System::Object {
 public:
  // The whole body; none when no response came.
  std::optional<std::string> Text;
  // The failure's message; empty for a success.
  std::string message;
  // The HTTP status; 0 when no response came.
  std::int32_t code = 0;
  bool success = false;
};

}  // namespace Velmarin::Web
