#pragma once
// Marks a field that is not to be written into the configuration. It takes effect when a
// writer lists this attribute among the field attributes to leave out; the program itself
// never writes configuration, so at run time it is a marker only.

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Config {

class DontSerializeToConfig : public System::Attribute {
 public:
  ~DontSerializeToConfig() override = default;
};

}  // namespace Velmarin::Config
