#pragma once
// The filtered logger: sends each message to an ordered list of outputs, each behind its
// own filter (a severity mask, per-category masks and minimum priorities). A message is
// turned into text only when some output accepts it.
//
// The records of the active outputs form an immutable snapshot that is replaced as a whole
// when a configuration is added or removed, so a message written at the same time on
// another thread sees the old or the new set; the logging path takes no lock. Replaced
// snapshots are kept until the logger is destroyed (changes are rare), so a writer that
// still reads one is safe.
//
// Categories of a message are derived from the calling function (see CallerName), at most
// once per message and only when autogeneration is on and some output that accepted the
// message so far has categories. The caller is the place the call was written
// (std::source_location), captured by the public forms here and by the `Log` facade.
//
// Exceptions thrown by an output or by a message builder reach the caller.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <vector>

#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Core/Modules/Logger/ILoggerOutput.h"
#include "Core/Modules/Logger/ILoggerOutputConfig.h"
#include "Core/Modules/Logger/ILoggerOutputConfigLoader.h"
#include "Core/Modules/Logger/MessageArgs.h"
#include "Core/Modules/Logger/MessageBuilder.h"
#include "Core/Modules/Logger/Severity.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin {
class Log;
}

namespace Velmarin::FilteredLogger {

class LoggerOutputInitializer;

class Logger {
 public:
  using Where = std::source_location;
  static constexpr std::uint32_t DefaultPriority = 0;

  // The logger's record of one active output.
  class OutputConfiguration {
   public:
    OutputConfiguration(std::shared_ptr<ILoggerOutputConfig> config, std::shared_ptr<ILoggerOutput> output,
                        std::vector<Config::CategoryConfig> sortedCategories)
        : config(std::move(config)), output(std::move(output)), sortedCategories(std::move(sortedCategories)) {}

    const std::shared_ptr<ILoggerOutputConfig> config;
    // Shared with the other records of the same output type; null when the type could
    // not be created (such a record writes nothing).
    const std::shared_ptr<ILoggerOutput> output;
    // Deepest category first, duplicates removed.
    const std::vector<Config::CategoryConfig> sortedCategories;
  };
  using Record = std::shared_ptr<const OutputConfiguration>;

  // A logger whose loaders are the registered ones (LoggerOutputInitializer::RegisterLoader).
  Logger();
  // A logger with exactly these loaders, asked in this order (none: the logger writes nothing).
  explicit Logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Adds an output for `config` at the end of the list. A configuration already added is
  // reported ("You are trying to load already loaded config.") and changes nothing.
  void AddConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
  // Removes the record of `config` (by identity); nothing happens when there is none.
  void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);

  // A message object: its text form is written by every output that accepts it.
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity, Where where = Where::current()) const;
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity, const ::Engine::ObjectRef& context,
           Where where = Where::current()) const;
  // A lazy message: the builder runs once for each output that accepts it.
  void Log(MessageBuilder builder, std::uint32_t priority, Severity severity, Where where = Where::current()) const;
  void Log(MessageBuilder builder, std::uint32_t priority, Severity severity, const ::Engine::ObjectRef& context,
           Where where = Where::current()) const;
  // A deferred format: formatted once for each output that accepts it.
  void LogFormat(const MessageArgs& messageArgs, std::uint32_t priority, Severity severity,
                 Where where = Where::current()) const;
  void LogFormat(const MessageArgs& messageArgs, std::uint32_t priority, Severity severity,
                 const ::Engine::ObjectRef& context, Where where = Where::current()) const;

  // Whether the default record would accept a message. `categories` are the message's
  // categories; null derives them from the caller when that is needed.
  bool CanDisplayLog(std::uint32_t priority, Severity severity, const std::vector<std::string>* categories = nullptr,
                     Where where = Where::current()) const;
  // The same for the record of `outputConfig` (by identity); true when no record has it.
  bool CanDisplayLog(const ILoggerOutputConfig& outputConfig, std::uint32_t priority, Severity severity,
                     const std::vector<std::string>* categories = nullptr, Where where = Where::current()) const;

  bool AutogenerateCategories() const { return autogenerateCategories_.load(std::memory_order_relaxed); }
  void SetAutogenerateCategories(bool value) { autogenerateCategories_.store(value, std::memory_order_relaxed); }

  // The record that CanDisplayLog without a configuration asks: the first whose
  // configuration replaces the built-in output, else the built-in record (null when none).
  Record DefaultOutputConfiguration() const;
  // The active records, in the order messages go to them.
  std::vector<Record> OutputConfigurations() const;
  // The record of the built-in configuration, also while it is not in the list.
  Record BuiltInOutputConfiguration() const;

  // Full type names of the facade and of the logger: callers of these types have no
  // categories of their own.
  const std::string& LogClassName() const { return logClassName; }
  const std::string& LoggerClassName() const { return loggerClassName; }

 private:
  friend class ::Velmarin::Log;
  friend class LoggerOutputInitializer;
  class MessageCategories;

  // What the logging path reads of one record.
  struct Entry {
    ILoggerOutputConfig* config;
    ILoggerOutput* output;
    const std::vector<Config::CategoryConfig>* sortedCategories;
  };
  struct Snapshot {
    std::vector<Record> records;
    std::vector<Entry> entries;  // one per record, same order
    Record defaultRecord;
    Record builtInRecord;
  };

  void Initialize(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders);

  const Snapshot& Current() const { return *outputConfigurations.load(std::memory_order_acquire); }
  // The current snapshot when some record's mask lets `severity` through, else null: the
  // cheap test before anything is boxed, built or formatted.
  const Snapshot* AcceptingSnapshot(Severity severity) const {
    const Snapshot* snapshot = outputConfigurations.load(std::memory_order_acquire);
    for (const Entry& entry : snapshot->entries) {
      if (Shares(entry.config->TypeFilter(), severity)) return snapshot;
    }
    return nullptr;
  }

  void WriteMessage(const Snapshot& snapshot, const System::Boxed& message, std::uint32_t priority, Severity severity,
                    const ::Engine::ObjectRef* context, const Where& where) const;
  void WriteBuilder(const Snapshot& snapshot, MessageBuilder builder, std::uint32_t priority, Severity severity,
                    const ::Engine::ObjectRef* context, const Where& where) const;
  void WriteFormat(const Snapshot& snapshot, const MessageArgs& messageArgs, std::uint32_t priority, Severity severity,
                   const ::Engine::ObjectRef* context, const Where& where) const;
  template <class Make>
  void Write(const Snapshot& snapshot, std::uint32_t priority, Severity severity, const ::Engine::ObjectRef* context,
             const Where& where, const Make& make) const;

  // The decision for one record.
  bool Accepts(ILoggerOutputConfig& config, const std::vector<Config::CategoryConfig>& sortedCategories,
               std::uint32_t priority, Severity severity, MessageCategories& categories, const Where& where) const;

  // Publishes a new list (the caller holds writeMutex_).
  void Publish(std::vector<Record> records);

  std::string logClassName;
  std::string loggerClassName;
  Record builtInOutputConfiguration;
  std::atomic<const Snapshot*> outputConfigurations{nullptr};
  std::atomic<bool> autogenerateCategories_{false};

  // Serialises changes of the list; recursive because adding a configuration logs through
  // the logger, whose outputs may in turn change the configuration.
  mutable std::recursive_mutex writeMutex_;
  std::vector<std::unique_ptr<const Snapshot>> snapshots_;
  std::unique_ptr<LoggerOutputInitializer> initializer_;
};

}  // namespace Velmarin::FilteredLogger
