#pragma once
// The body of a WebRequest: its text, its content type, the method it implies, whether it
// belongs in the URL instead of the body, and the bytes to send.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class IWebRequestPayload : public virtual System::Object {
 public:
  ~IWebRequestPayload() override = default;

  virtual std::string Payload() const = 0;
  virtual std::string ContentType() const = 0;
  virtual std::string DefaultMethod() const = 0;
  // True: `Payload` is appended to the URL (a query) and nothing is sent as the body.
  virtual bool AttachToUri() const = 0;
  // The body's bytes; none sends no body.
  virtual std::optional<std::vector<std::uint8_t>> BinaryData() const = 0;
};

}  // namespace Velmarin::Web
