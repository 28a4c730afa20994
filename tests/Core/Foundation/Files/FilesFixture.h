#pragma once
// A fresh application layout for each file test: the engine's paths point into a
// temporary directory ("app/base.apk" with its "assets/", "files", "cache"), the SDK's path
// cache is filled from them, and the console is captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Testing {

class FilesFixture : public ::testing::Test {
 protected:
  using FileUtility = Velmarin::Utility::FileUtility;
  using TargetDirectory = Velmarin::Utility::TargetDirectory;

  void SetUp() override {
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
    ::Engine::Application::UseRootDirectory(temp_.Path());
    Velmarin::Engine::Application::CacheRuntimeValues();
    log_.Clear();
  }

  std::filesystem::path Root() const { return temp_.Path(); }
  std::filesystem::path Package() const { return temp_.Path() / "app" / "base.apk"; }
  std::filesystem::path Assets() const { return Package() / "assets"; }
  std::filesystem::path Persistent() const { return temp_.Path() / "files"; }

  static void WriteRaw(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names of the entries of a directory, sorted.
  static std::vector<std::string> Entries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDirectory temp_;
  LogCapture log_;
};

}  // namespace Velmarin::Testing
