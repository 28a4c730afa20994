/*
 * Gives cache tests a disk root of their own and helpers that write, read and find files by paths
 * relative to it. SetUp points the application's persistent data path at the same root, so a
 * relative path means the same file to a helper and to the code under test. The registry is
 * switched through static calls that outlast the fixture object, so TearDown has to switch it
 * back.
 */
#pragma once
// A fresh persistent-data directory for each cache test, the Assets module's registry in
// use, and the console captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::Assets {

inline const System::TypeRegistry& AssetsRegistry() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.Assets", &Velmarin::Assets::RegisterTypes},
  };
  // Built on first use and kept until the program ends, so the reference handed to UseRegistry
  // outlives each fixture.
  static const System::TypeRegistry registry(modules);
  return registry;
}

class CacheFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Utility::ReflectionUtility::UseRegistry(AssetsRegistry());
    std::filesystem::create_directories(Root());
    Velmarin::Engine::Application::SetPersistentDataPath(Root().string());
    // Cleared last, so messages from the set-up are not counted by a test.
    log_.Clear();
  }
  void TearDown() override { Utility::ReflectionUtility::UseProgramRegistry(); }

  // The folder name is relied on: CacheTests leaves the root and comes back with
  // "../files/outside".
  std::filesystem::path Root() const { return temp_.Path() / "files"; }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Root() / relative); }
  void Write(const std::string& relative, const std::string& content) const {
    const auto path = Root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A missing file reads as "", the same as an empty one; use Exists to tell them apart.
  std::string Read(const std::string& relative) const {
    std::ifstream in(Root() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A data file with a sidecar as the cache writes it.
  void Cached(const std::string& basePath, unsigned version, const std::string& extension = "",
              const std::string& content = "data") const {
    // The extension belongs to the data file's name alone: base "Temp/t_1" with ".gif" gives
    // "Temp/t_1.gif" and "Temp/t_1.meta".
    Write(basePath + extension, content);
    Write(basePath + ".meta", "{\"fileVersion\":" + std::to_string(version) + ",\"mimeType\":null,\"fileExtension\":\"" +
                                  extension + "\"}");
  }
  bool Logged(::Engine::LogType type, const std::string& text) const { return log_.Contains(type, text); }
  std::size_t Count(::Engine::LogType type) const { return log_.Messages(type).size(); }

  Testing::TempDirectory temp_;
  Testing::LogCapture log_;
};

}  // namespace Velmarin::Tests::Assets
