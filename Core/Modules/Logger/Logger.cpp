/*
 * Filters messages and hands them to the outputs whose configuration accepts them. The Log and
 * LogFormat overloads take the current snapshot, and Write puts each of its entries to Accepts
 * before a text is built; CanDisplayLog asks the same question without writing. AddConfig,
 * RemoveConfig and Initialize copy the record list under writeMutex_, change the copy and give it
 * to Publish, which swaps in a new snapshot. The constructor has to publish an empty one before
 * the loaders run, because Current dereferences the pointer unchecked.
 */
#include "Core/Modules/Logger/Logger.h"

#include <algorithm>
#include <string_view>
#include <typeinfo>

#include "Core/Modules/Logger/BuiltInOutputConfig.h"
#include "Core/Modules/Logger/CallerName.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/Logger/LoggerOutputFactory.h"
#include "Core/Modules/Logger/LoggerOutputInitializer.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::FilteredLogger {

// The categories of one message: given by the caller, derived once from the calling
// function (every dotted prefix of one text), or absent.
class Logger::MessageCategories {
 public:
  explicit MessageCategories(const std::vector<std::string>* given) : given_(given) {}

  // Stays true after Derive when the caller is the facade or the logger itself.
  bool IsAbsent() const { return !given_ && !derived_; }
  bool IsEmpty() const { return given_ ? given_->empty() : text_.empty(); }
  // A given list is matched by whole text: {"A.B"} does not contain "A". A derived text "A.B"
  // does, since its dotted prefixes count.
  bool Contains(std::string_view category) const {
    if (given_) return std::find(given_->begin(), given_->end(), category) != given_->end();
    return CallerName::IsCategoryOf(category, text_);
  }

  // Reads the caller's categories; a caller of the facade's or the logger's own type has
  // none (the array stays absent). Runs at most once.
  void Derive(const std::source_location& where, const std::string& logClassName,
              const std::string& loggerClassName) {
    // Kept apart from derived_ because the early return below leaves that false; without tried_,
    // every further record with categories would parse the same caller again.
    if (tried_) return;
    tried_ = true;
    const CallerName caller = CallerName::Parse(where.function_name());
    if (!caller.typeName.empty()) {
      const std::string fullTypeName = caller.FullTypeName();
      if (fullTypeName == logClassName || fullTypeName == loggerClassName) return;
    }
    text_ = caller.CategoryText();
    derived_ = true;
  }

 private:
  // Not owned: the caller's vector must outlive this object. Null means that the categories may be
  // derived.
  const std::vector<std::string>* given_;
  std::string text_;
  bool derived_ = false;
  bool tried_ = false;
};

namespace {
// The number of parts of a dotted category (empty parts count).
std::size_t Depth(std::string_view category) {
  // "A.B.C" has two dots and gives 3; an empty text gives 1.
  return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}

// The result points into `records`, so it is valid only as long as that vector is neither changed
// nor destroyed.
const Logger::Record* FindRecord(const std::vector<Logger::Record>& records, const ILoggerOutputConfig* config) {
  for (const auto& record : records) {
    if (record->config.get() == config) return &record;
  }
  return nullptr;
}

bool AnyDisablesBuiltIn(const std::vector<Logger::Record>& records) {
  return std::any_of(records.begin(), records.end(),
                     [](const Logger::Record& r) { return r->config->DisableBuiltInOutput(); });
}
}  // namespace

Logger::Logger() : Logger(LoggerOutputInitializer::CreateRegisteredLoaders()) {}

Logger::Logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders)
    : logClassName(System::Type::Of(typeid(::Velmarin::Log)).FullName()),
      loggerClassName(System::Type::Of(typeid(Logger)).FullName()) {
  {
    // The inner block ends the lock before Initialize, so the loaders are not run with it held.
    std::lock_guard lock(writeMutex_);
    Publish({});
  }
  Initialize(std::move(loaders));
}

Logger::~Logger() {
  // Leave the loaders' events before the records go.
  initializer_.reset();
}

void Logger::Initialize(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders) {
  initializer_ = std::make_unique<LoggerOutputInitializer>(*this, std::move(loaders));
  initializer_->Initialize();

  std::lock_guard lock(writeMutex_);
  std::vector<Record> records = Current().records;
  // Until this loop the member is null, so AddConfig could not take the built-in record out while
  // the loaders ran; the erase below makes up for that.
  for (const auto& record : records) {
    if (dynamic_cast<const BuiltInOutputConfig*>(record->config.get())) {
      builtInOutputConfiguration = record;
      break;
    }
  }
  // Also when the replacing configuration was added before the built-in one.
  if (builtInOutputConfiguration && AnyDisablesBuiltIn(records)) std::erase(records, builtInOutputConfiguration);
  // Needed even when the list is unchanged: the snapshot takes its built-in and default records
  // from the member set above.
  Publish(std::move(records));
}

void Logger::AddConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  // Null throws here, while RemoveConfig ignores it.
  if (!config) throw System::NullReferenceException();
  std::lock_guard lock(writeMutex_);
  if (FindRecord(Current().records, config.get())) {
    // The caller of this Log is the logger itself, so the warning has no categories and only the
    // severity masks can hold it back.
    Log(System::Boxed::BorrowString("You are trying to load already loaded config."), DefaultPriority,
        Severity::Warning);
    return;
  }

  // Deepest category first; entries of equal depth keep their configured order.
  std::vector<Config::CategoryConfig> sorted;
  // The order matters because Accepts stops at the first match: for a caller in "A.B.C", "A.B"
  // must come before "A". A null list leaves `sorted` empty, which turns category filtering off
  // for this record.
  if (const auto* categories = config->Categories()) {
    sorted = *categories;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Config::CategoryConfig& a, const Config::CategoryConfig& b) {
      return Depth(a.category) > Depth(b.category);
    });
  }

  // Each category text that occurs more than once, in order of first appearance.
  std::vector<std::string_view> duplicates;
  // With the texts X, Y, X, X, index 0 finds its repeat at index 2 and reports X once; indexes 2
  // and 3 are skipped as seen before.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::string& text = sorted[i].category;
    bool seenBefore = false;
    for (std::size_t j = 0; j < i && !seenBefore; ++j) seenBefore = sorted[j].category == text;
    if (seenBefore) continue;
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
      if (sorted[j].category == text) {
        duplicates.push_back(text);
        break;
      }
    }
  }
  if (!duplicates.empty()) {
    // Captures by reference, and `duplicates` holds views into `sorted`, so `sorted` must stay
    // untouched until the Log call below has returned.
    auto warning = [&] {
      std::string text = "Output config '" + config->GetType().FullName() + "' contains duplicate categories:\n";
      for (std::string_view duplicate : duplicates) {
        text += duplicate;
        text += '\n';
      }
      text += "First found category will be used and duplicates will be removed. Remove duplicates from config to get rid "
              "of this warning.";
      return text;
    };
    Log(warning, DefaultPriority, Severity::Warning);
    std::vector<Config::CategoryConfig> unique;
    unique.reserve(sorted.size());
    for (auto& entry : sorted) {
      // Only the text is compared, so a later duplicate loses its own mask and minimum priority.
      // The stable sort makes the survivor the one configured first.
      const bool known = std::any_of(unique.begin(), unique.end(),
                                     [&](const Config::CategoryConfig& u) { return u.category == entry.category; });
      if (!known) unique.push_back(std::move(entry));
    }
    sorted = std::move(unique);
  }

  // The list as it is now (the warning above may have changed it).
  const Snapshot& current = Current();
  // An output that received the warning may have added this same configuration meanwhile; a second
  // record would write each message twice.
  if (FindRecord(current.records, config.get())) return;

  // Share the output of the first record of the same output type.
  const System::Type* outputType = config->OutputProviderType();
  std::shared_ptr<ILoggerOutput> output;
  for (const auto& record : current.records) {
    if (record->config->OutputProviderType() == outputType) {
      output = record->output;
      break;
    }
  }
  // Also reached when the matching record holds a null output, so creation is tried again for that
  // type.
  if (!output) output = LoggerOutputFactory::Create(outputType);

  auto record = std::make_shared<const OutputConfiguration>(config, std::move(output), std::move(sorted));
  std::vector<Record> records = current.records;
  // Only the list loses the built-in record; the member keeps it so that RemoveConfig can put it
  // back.
  if (config->DisableBuiltInOutput() && builtInOutputConfiguration) std::erase(records, builtInOutputConfiguration);
  records.push_back(std::move(record));
  Publish(std::move(records));
}

void Logger::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  if (!config) return;
  std::lock_guard lock(writeMutex_);
  std::vector<Record> records = Current().records;
  auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r->config == config; });
  if (it == records.end()) return;
  // A copy, because erase invalidates the iterator and the record is still needed below.
  const Record removed = *it;
  records.erase(it);
  // The built-in record returns only when the last configuration that replaces it goes. It is
  // appended, so its place can change: from built-in, B, adding a replacing A leaves B, A, and
  // removing A gives B, built-in.
  if (removed->config->DisableBuiltInOutput() && !AnyDisablesBuiltIn(records) && builtInOutputConfiguration &&
      std::find(records.begin(), records.end(), builtInOutputConfiguration) == records.end()) {
    records.push_back(builtInOutputConfiguration);
  }
  Publish(std::move(records));
}

void Logger::Publish(std::vector<Record> records) {
  auto snapshot = std::make_unique<Snapshot>();
  snapshot->records = std::move(records);
  snapshot->entries.reserve(snapshot->records.size());
  for (const auto& record : snapshot->records) {
    // The raw pointers stay valid because the same snapshot owns the records they point into.
    snapshot->entries.push_back(Entry{record->config.get(), record->output.get(), &record->sortedCategories});
    if (!snapshot->defaultRecord && record->config->DisableBuiltInOutput()) snapshot->defaultRecord = record;
  }
  if (!snapshot->defaultRecord) snapshot->defaultRecord = builtInOutputConfiguration;
  snapshot->builtInRecord = builtInOutputConfiguration;
  const Snapshot* published = snapshot.get();
  // Ownership is secured before the pointer becomes visible, so a failing push_back leaves the old
  // snapshot in use. The release store pairs with the acquire load in Current, which lets readers
  // see the finished contents.
  snapshots_.push_back(std::move(snapshot));
  outputConfigurations.store(published, std::memory_order_release);
}

bool Logger::Accepts(ILoggerOutputConfig& config, const std::vector<Config::CategoryConfig>& sortedCategories,
                     std::uint32_t priority, Severity severity, MessageCategories& categories,
                     const Where& where) const {
  // The mask comes first as the cheapest test; a record that fails it, or has no categories, never
  // causes the caller's name to be parsed.
  if (!Shares(severity, config.TypeFilter())) return false;
  if (sortedCategories.empty()) return true;
  if (categories.IsAbsent()) {
    // Without categories the severity mask alone decides; the priority is not looked at.
    if (!AutogenerateCategories()) return true;
    categories.Derive(where, logClassName, loggerClassName);
    if (categories.IsAbsent()) return true;
  }
  if (categories.IsEmpty()) return true;
  // The first match is final. With "A.B" at minimum 5 and "A" at 0, a message from "A.B.C" with
  // priority 3 is refused by "A.B", although "A" would let it through.
  for (const auto& entry : sortedCategories) {
    if (categories.Contains(entry.category)) {
      return Shares(severity, entry.logTypeFilter) && priority >= entry.minimumPriority;
    }
  }
  return true;
}

template <class Make>
void Logger::Write(const Snapshot& snapshot, std::uint32_t priority, Severity severity,
                   const ::Engine::ObjectRef* context, const Where& where, const Make& make) const {
  // One object for the whole loop, so that a derived text is reused by the later records.
  MessageCategories categories(nullptr);
  for (const Entry& entry : snapshot.entries) {
    if (!Accepts(*entry.config, *entry.sortedCategories, priority, severity, categories, where)) continue;
    ILoggerOutput* output = entry.output;
    // Checked before `make`, so no text is built for a record that cannot write.
    if (!output) continue;
    make([&](const System::Boxed& message) {
      if (context) {
        output->Log(message, priority, severity, *context);
      } else {
        output->Log(message, priority, severity);
      }
    });
  }
}

void Logger::WriteMessage(const Snapshot& snapshot, const System::Boxed& message, std::uint32_t priority,
                          Severity severity, const ::Engine::ObjectRef* context, const Where& where) const {
  // The same boxed object goes to every accepting output; the two variants below create a new one
  // for each.
  Write(snapshot, priority, severity, context, where, [&](const auto& write) { write(message); });
}

void Logger::WriteBuilder(const Snapshot& snapshot, MessageBuilder builder, std::uint32_t priority, Severity severity,
                          const ::Engine::ObjectRef* context, const Where& where) const {
  Write(snapshot, priority, severity, context, where, [&](const auto& write) { write(System::Boxed(builder())); });
}

void Logger::WriteFormat(const Snapshot& snapshot, const MessageArgs& messageArgs, std::uint32_t priority,
                         Severity severity, const ::Engine::ObjectRef* context, const Where& where) const {
  Write(snapshot, priority, severity, context, where,
        [&](const auto& write) { write(System::Boxed(messageArgs.GetMessage())); });
}

void Logger::Log(const System::Boxed& message, std::uint32_t priority, Severity severity, Where where) const {
  WriteMessage(Current(), message, priority, severity, nullptr, where);
}

void Logger::Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
                 const ::Engine::ObjectRef& context, Where where) const {
  WriteMessage(Current(), message, priority, severity, &context, where);
}

void Logger::Log(MessageBuilder builder, std::uint32_t priority, Severity severity, Where where) const {
  WriteBuilder(Current(), builder, priority, severity, nullptr, where);
}

void Logger::Log(MessageBuilder builder, std::uint32_t priority, Severity severity, const ::Engine::ObjectRef& context,
                 Where where) const {
  WriteBuilder(Current(), builder, priority, severity, &context, where);
}

void Logger::LogFormat(const MessageArgs& messageArgs, std::uint32_t priority, Severity severity, Where where) const {
  WriteFormat(Current(), messageArgs, priority, severity, nullptr, where);
}

void Logger::LogFormat(const MessageArgs& messageArgs, std::uint32_t priority, Severity severity,
                       const ::Engine::ObjectRef& context, Where where) const {
  WriteFormat(Current(), messageArgs, priority, severity, &context, where);
}

bool Logger::CanDisplayLog(std::uint32_t priority, Severity severity, const std::vector<std::string>* categories,
                           Where where) const {
  const OutputConfiguration* record = Current().defaultRecord.get();
  if (!record) return true;
  // A given but empty list is not the same as null: nothing is derived, and the message passes on
  // severity alone.
  MessageCategories messageCategories(categories);
  return Accepts(*record->config, record->sortedCategories, priority, severity, messageCategories, where);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& outputConfig, std::uint32_t priority, Severity severity,
                           const std::vector<std::string>* categories, Where where) const {
  // Pointing into the snapshot is fine without a lock, since replaced snapshots live as long as
  // the logger. The answer covers the filter only; a null output is not considered.
  const Record* record = FindRecord(Current().records, &outputConfig);
  if (!record) return true;
  MessageCategories messageCategories(categories);
  return Accepts(*(*record)->config, (*record)->sortedCategories, priority, severity, messageCategories, where);
}

Logger::Record Logger::DefaultOutputConfiguration() const { return Current().defaultRecord; }

// Returns a copy, so later changes to the configuration do not show in it, and its shared pointers
// keep the records alive.
std::vector<Logger::Record> Logger::OutputConfigurations() const { return Current().records; }

Logger::Record Logger::BuiltInOutputConfiguration() const { return Current().builtInRecord; }

}  // namespace Velmarin::FilteredLogger
