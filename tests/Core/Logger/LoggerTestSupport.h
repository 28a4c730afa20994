/*
 * Gives a test control over both ends of a logger: what it is configured with and what it writes.
 * A TestLoader hands a TestConfig to the logger, the configuration names an output type, and the
 * logger gets that output from the factory, so RegisterTestOutputs has to run before the logger is
 * built. OutputOf then finds the created output again, and its recorded lines can be compared.
 */
#pragma once
// Test outputs, configurations and loaders for the logger's tests.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Logger/ILoggerOutput.h"
#include "Core/Modules/Logger/ILoggerOutputConfig.h"
#include "Core/Modules/Logger/ILoggerOutputConfigLoader.h"
#include "Core/Modules/Logger/Logger.h"
#include "Core/Modules/Logger/LoggerOutputFactory.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Testing {

using FilteredLogger::Severity;

// An output that keeps what it was given.
class RecordingOutput : public FilteredLogger::ILoggerOutput {
 public:
  struct Line {
    std::string text;
    std::uint32_t priority;
    Severity severity;
    bool hasContext;
  };

  // The message becomes text during the call, because a boxed value may only borrow its argument.
  // The context flag follows from the overload used, not from the reference itself.
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
           const ::Engine::ObjectRef&) override {
    Add({message.ToString(), priority, severity, true});
  }
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity) override {
    Add({message.ToString(), priority, severity, false});
  }

  // Returns a copy made under the lock, so a caller can walk it while another thread is still
  // logging.
  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Works on the copy from Lines(); holding the mutex here as well would lock it twice on one
  // thread.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& line : Lines()) out.push_back(line.text);
    return out;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }

 private:
  void Add(Line line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

// A second output type (records are not shared with RecordingOutput's).
class OtherRecordingOutput : public RecordingOutput {};

// An output type that has no factory.
class UncreatableOutput : public RecordingOutput {};

// UncreatableOutput is left out on purpose: a test needs a type the factory cannot make.
inline void RegisterTestOutputs() {
  FilteredLogger::LoggerOutputFactory::Register<RecordingOutput>();
  FilteredLogger::LoggerOutputFactory::Register<OtherRecordingOutput>();
}

// A configuration whose settings a test sets directly.
class TestConfig : public FilteredLogger::ILoggerOutputConfig {
 public:
  explicit TestConfig(Severity mask = FilteredLogger::EverySeverity,
                      const System::Type* outputType = &System::Type::Of<RecordingOutput>(), bool disableBuiltIn = false)
      : typeFilter(mask), outputType(outputType), disableBuiltIn(disableBuiltIn) {}

  // Null stands for no category list at all. Otherwise the pointer leads into this object and is
  // valid only until `categories` is assigned again.
  const std::vector<FilteredLogger::Config::CategoryConfig>* Categories() override {
    return categories ? &*categories : nullptr;
  }
  Severity TypeFilter() const override { return typeFilter.load(std::memory_order_relaxed); }
  const System::Type* OutputProviderType() const override { return outputType; }
  bool DisableBuiltInOutput() const override { return disableBuiltIn; }

  std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> categories;
  // Atomic so that a test may change the mask while a logger reads it; relaxed order is enough
  // because no other data is published with it.
  std::atomic<Severity> typeFilter;
  const System::Type* outputType;
  bool disableBuiltIn;
};

// A loader that hands out a given configuration and raises its change event on request.
class TestLoader : public FilteredLogger::ILoggerOutputConfigLoader {
 public:
  explicit TestLoader(std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config = nullptr, bool autogenerate = false)
      : config(std::move(config)), autogenerate(autogenerate) {}

  System::EventToken AddLoggerOutputConfigChangedFrom(ConfigChangedHandler handler) override {
    return changed.Add(std::move(handler));
  }
  void RemoveLoggerOutputConfigChangedFrom(System::EventToken token) override { changed.Remove(token); }
  bool AutogenerateCategories() const override { return autogenerate; }
  std::shared_ptr<FilteredLogger::ILoggerOutputConfig> Load() override {
    // Counted before the throw, so failed loads are included.
    ++loads;
    if (throwOnLoad) throw System::InvalidOperationException("the resource is missing");
    return config;
  }

  std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config;
  bool autogenerate;
  bool throwOnLoad = false;
  int loads = 0;
  ConfigChangedEvent changed;
};

// The recording output of the record that holds `config`; null when there is none.
inline RecordingOutput* OutputOf(const FilteredLogger::Logger& logger, const FilteredLogger::ILoggerOutputConfig& config) {
  for (const auto& record : logger.OutputConfigurations()) {
    if (record->config.get() == &config) return dynamic_cast<RecordingOutput*>(record->output.get());
  }
  return nullptr;
}

}  // namespace Velmarin::Testing
