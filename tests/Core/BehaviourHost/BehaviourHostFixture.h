#pragma once
// A fresh engine and dispatcher per test, and a started frame host service.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/BehaviourHost/BehaviourHostService.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Time.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {

using Lines = std::vector<std::string>;

class BehaviourHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    ::Engine::Player::Reset();
    Utility::ThreadUtility::ResetForTests();
    Utility::ThreadUtility::SetMainThreadId();
    service = std::make_unique<Velmarin::Engine::BehaviourHostService>();
    Start();
  }
  void TearDown() override {
    service.reset();
    ::Engine::Player::Reset();
    Utility::ThreadUtility::ResetForTests();
  }

  // The core's start and stop, through the contract.
  void Start() { static_cast<ICoreServiceBase&>(*service).Initialize(); }
  void Stop() { static_cast<ICoreServiceBase&>(*service).Deinitialize(); }
  Velmarin::Engine::IBehaviourHostService& Host() { return *service; }

  // Queues `callback` for the main thread from a worker thread, and waits for the worker.
  static void QueueFromWorker(std::function<void()> callback) {
    std::thread worker([&] { Utility::ThreadUtility::ExecuteOnMainThread(std::move(callback)); });
    worker.join();
  }

  // A callback that writes `name` and the frame it ran in to the journal ("name@frame").
  std::function<void()> Note(const std::string& name) {
    return [this, name] { journal.push_back(name + "@" + std::to_string(::Engine::Time::FrameCount())); };
  }

  std::unique_ptr<Velmarin::Engine::BehaviourHostService> service;
  Lines journal;
  LogCapture log;
};

}  // namespace Velmarin::Testing
