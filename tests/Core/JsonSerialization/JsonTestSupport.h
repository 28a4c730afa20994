#pragma once
// The fixture of the object-serialization tests: the sample registry, the diagnostics switch
// off, and the console captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "tests/Core/JsonSerialization/JsonSamples.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::Json {

class JsonSerializationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Utility::ReflectionUtility::UseRegistry(JsonSampleRegistry());
    Exceptions::SetThrowExceptions(false);
    log.Clear();
  }
  void TearDown() override {
    Exceptions::SetThrowExceptions(false);
    Utility::ReflectionUtility::UseProgramRegistry();
  }

  std::vector<std::string> Errors() const { return log.Messages(::Engine::LogType::Error); }

  Testing::LogCapture log;
};

// Names parameterized cases after their `name` field.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

}  // namespace Velmarin::Tests::Json
