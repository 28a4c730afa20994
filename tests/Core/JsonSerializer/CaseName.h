#pragma once
// Names parameterized cases after their `name` field.

#include <gtest/gtest.h>

#include <string>

namespace Velmarin::Testing {

struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

}  // namespace Velmarin::Testing
