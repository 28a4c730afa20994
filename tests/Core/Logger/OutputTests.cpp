/*
 * Exercises the two built-in log outputs, the factory that makes them from a type, and the
 * built-in configuration that sends messages to the engine console. Both outputs take a boxed
 * message with a severity and write at most one line for it: EngineOutput to the engine console,
 * where LogCapture sees it, and ConsoleOutput to standard output. The configuration names its
 * output by type instead of holding one, and its editor flag adds a category list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/Logger/BuiltInOutputConfig.h"
#include "Core/Modules/Logger/BuiltInOutputConfigLoader.h"
#include "Core/Modules/Logger/LoggerOutputFactory.h"
#include "Core/Modules/Logger/Output/ConsoleOutput.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using Velmarin::FilteredLogger::BuiltInOutputConfig;
using Velmarin::FilteredLogger::BuiltInOutputConfigLoader;
using Velmarin::FilteredLogger::LoggerOutputFactory;
using Velmarin::FilteredLogger::Severity;
using Velmarin::FilteredLogger::Output::ConsoleOutput;
using Velmarin::FilteredLogger::Output::EngineOutput;

TEST(EngineOutput, WritesEachSeverityAsItsConsoleLine) {
  struct Case {
    std::uint32_t severity;
    bool written;
    LogType type;
  };
  // The single bits 1, 2 and 4 each map to a line. 3 (1 | 2) and 7 (1 | 2 | 4) combine severities
  // and 8 is none of the three bits, so like 0 they write nothing.
  const Case cases[] = {{4, true, LogType::Error}, {2, true, LogType::Warning}, {1, true, LogType::Log},
                        {0, false, {}},            {3, false, {}},            {7, false, {}},
                        {8, false, {}}};
  EngineOutput output;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.severity);
    // A fresh capture per case keeps the line count to this one message.
    Velmarin::Testing::LogCapture log;
    output.Log(System::Boxed("text"), 0, static_cast<Severity>(c.severity));
    const auto lines = log.Lines();
    if (!c.written) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, c.type);
    EXPECT_EQ(lines[0].message, "text");
    EXPECT_FALSE(lines[0].hasContext);
  }
}

TEST(EngineOutput, PassesTheContextOnlyWhileItIsAlive) {
  EngineOutput output;
  auto object = std::make_shared<Engine::Object>("Banner");
  const Engine::ObjectRef context = object;
  Velmarin::Testing::LogCapture log;
  output.Log(System::Boxed(42), 0, Severity::Warning, context);
  // The shared_ptr still holds the object here, so ownership alone does not keep the context: once
  // marked destroyed it is left out, while the message is still written.
  object->MarkDestroyed();
  output.Log(System::Boxed("after destroy"), 0, Severity::Error, context);
  object.reset();
  output.Log(System::Boxed("after release"), 0, Severity::Info, context);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, "42");
  EXPECT_TRUE(lines[0].hasContext);
  EXPECT_EQ(lines[1].type, LogType::Error);
  EXPECT_FALSE(lines[1].hasContext);
  EXPECT_EQ(lines[2].type, LogType::Log);
  EXPECT_FALSE(lines[2].hasContext);
}

TEST(ConsoleOutput, WritesOneLinePerMessageOfAKnownSeverity) {
  ConsoleOutput output;
  Velmarin::Testing::LogCapture log;
  testing::internal::CaptureStdout();
  output.Log(System::Boxed("first"), 0, Severity::Info);
  output.Log(System::Boxed(2.5), 0, Severity::Error, Engine::ObjectRef());
  // 3 is Info | Warning; a combined mask is dropped just as None is, so neither text appears in
  // the captured output.
  output.Log(System::Boxed("dropped"), 0, static_cast<Severity>(3));
  output.Log(System::Boxed("dropped"), 0, Severity::None);
  output.Log(System::Boxed("third"), 0, Severity::Warning);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\n2.5\nthird\n");
  EXPECT_EQ(log.Count(), 0u);
}

TEST(LoggerOutputFactory, CreatesTheBuiltInOutputsAndNothingElse) {
  // The returned pointer is a temporary that lives until the end of the full expression, long
  // enough for the cast and the null check.
  EXPECT_NE(dynamic_cast<EngineOutput*>(LoggerOutputFactory::Create(&System::Type::Of<EngineOutput>()).get()), nullptr);
  EXPECT_NE(dynamic_cast<ConsoleOutput*>(LoggerOutputFactory::Create(&System::Type::Of<ConsoleOutput>()).get()),
            nullptr);
  // A new object each time: sharing is the logger's decision.
  EXPECT_NE(LoggerOutputFactory::Create(&System::Type::Of<EngineOutput>()),
            LoggerOutputFactory::Create(&System::Type::Of<EngineOutput>()));
  // A type that is no logger output and a null type both give a null result, so a caller has to
  // check it before use.
  EXPECT_EQ(LoggerOutputFactory::Create(&System::Type::Of<std::string>()), nullptr);
  EXPECT_EQ(LoggerOutputFactory::Create(nullptr), nullptr);
}

TEST(BuiltInOutputConfig, OnADeviceLetsEverythingToTheEngineConsole) {
  BuiltInOutputConfig config;
  EXPECT_EQ(config.OutputProviderType(), &System::Type::Of<EngineOutput>());
  EXPECT_EQ(static_cast<std::uint32_t>(config.TypeFilter()), 0x7fffffffu);
  EXPECT_EQ(config.Categories(), nullptr);
  EXPECT_FALSE(config.DisableBuiltInOutput());
  BuiltInOutputConfigLoader loader;
  EXPECT_FALSE(loader.AutogenerateCategories());
  // Repeated loads hand back the same configuration object, so it can be recognised by pointer.
  EXPECT_EQ(loader.Load(), loader.Load());
  EXPECT_EQ(loader.AddLoggerOutputConfigChangedFrom([](const auto&, const auto&) {}), 0u);
}

TEST(BuiltInOutputConfig, InTheEditorSilencesTheSdk) {
  BuiltInOutputConfig config(true);
  const auto* categories = config.Categories();
  // Without the editor flag the list is null, so the pointer is checked before it is dereferenced.
  ASSERT_NE(categories, nullptr);
  ASSERT_EQ(categories->size(), 1u);
  EXPECT_EQ((*categories)[0].category, "Velmarin");
  EXPECT_EQ((*categories)[0].logTypeFilter, Severity::None);
  EXPECT_EQ(config.Categories(), categories);  // made once
  EXPECT_TRUE(BuiltInOutputConfigLoader(true).AutogenerateCategories());
}

}  // namespace
