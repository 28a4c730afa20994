/*
 * Checks that application paths and flags can be copied from the engine into a cache and read from
 * there on other threads. The engine's values are process-wide: a test sets them, calls
 * CacheRuntimeValues and then reads the cached copies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "tests/Core/Foundation/Files/FilesFixture.h"

#include "Platform/Runtime/ThreadPool.h"

namespace {

using namespace std::chrono_literals;

class ApplicationTests : public ::testing::Test {
 protected:
  // A main thread or explicit assets path left set would change what later tests read, so both are
  // cleared.
  void TearDown() override {
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
    ::Engine::Application::SetStreamingAssetsPath(std::nullopt);
    ::Engine::Application::SetIsBatchMode(false);
  }
};

TEST_F(ApplicationTests, CachesTheEnginesValues) {
  ::Engine::Application::SetDataPath("/data/app/base.apk");
  ::Engine::Application::SetPersistentDataPath("/data/user/0/files");
  ::Engine::Application::SetTemporaryCachePath("/data/user/0/cache");
  ::Engine::Application::SetStreamingAssetsPath(std::string("/explicit/assets"));
  ::Engine::Application::SetIsBatchMode(true);
  Velmarin::Engine::Application::CacheRuntimeValues();
  EXPECT_EQ(Velmarin::Engine::Application::DataPath(), "/data/app/base.apk");
  EXPECT_EQ(Velmarin::Engine::Application::PersistentDataPath(), "/data/user/0/files");
  EXPECT_EQ(Velmarin::Engine::Application::TemporaryCachePath(), "/data/user/0/cache");
  EXPECT_EQ(Velmarin::Engine::Application::StreamingAssetsPath(), "/explicit/assets");
  EXPECT_TRUE(Velmarin::Engine::Application::IsBatchMode());
}

// This path is derived from the data path while no explicit one is set: an archive address on
// Android, a plain subfolder on Linux.
TEST_F(ApplicationTests, TheEnginesStreamingAssetsPathFollowsThePlatform) {
  ::Engine::Application::SetDataPath("/data/app/base.apk");
  EXPECT_EQ(::Engine::Application::StreamingAssetsPath(), "jar:file:///data/app/base.apk!/assets");
  ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(::Engine::Application::StreamingAssetsPath(), "/data/app/base.apk/StreamingAssets");
}

// The engine answers path queries on its main thread only; the cache answers anywhere.
TEST_F(ApplicationTests, TheCacheServesWorkerThreadsTheEngineRefuses) {
  ::Engine::Application::SetPersistentDataPath("/data/user/0/files");
  ::Engine::Application::SetMainThread(std::this_thread::get_id());
  // Caching reads the engine's paths, so it has to run on the thread just declared as the main
  // one.
  Velmarin::Engine::Application::CacheRuntimeValues();

  std::promise<std::pair<std::string, std::string>> seen;
  System::Threading::ThreadPool::QueueUserWorkItem([&] {
    std::string engine;
    try {
      engine = ::Engine::Application::PersistentDataPath();
    } catch (const System::InvalidOperationException& e) {
      engine = e.Message();
    }
    // The worker passes back what both sources gave, with the engine's slot holding the exception
    // message if the read was refused.
    seen.set_value({engine, Velmarin::Engine::Application::PersistentDataPath()});
  });
  // Taking the future after queueing is fine, because the promise keeps a value that was set
  // earlier.
  auto future = seen.get_future();
  ASSERT_EQ(future.wait_for(60s), std::future_status::ready);
  const auto [engine, cached] = future.get();
  EXPECT_EQ(engine, "PersistentDataPath can only be read on the main thread.");
  EXPECT_EQ(cached, "/data/user/0/files");
}

}  // namespace
