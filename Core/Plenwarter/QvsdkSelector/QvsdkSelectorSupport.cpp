/*
 * Supplies the selector with log texts and checked settings: a configuration node that is never
 * null, times with negative values replaced, and printable text for exceptions and task states.
 * MessageOf rethrows a stored exception so that CurrentMessage, which reads the exception being
 * handled, can extract its text.
 */
#include <exception>

#include "Core/Plenwarter/QvsdkSelector/QvsdkSelector.h"

namespace Velmarin::Advertisements::Selectors {

namespace {

constexpr const char* UnknownError = "unknown error";

}  // namespace

std::string QvsdkSelectorSupport::TimeSinceStartup() {
  return System::Format("Time since startup {0:F3}s", ::Engine::Time::RealtimeSinceStartupAsDouble());
}

std::shared_ptr<QvsdkSelectorConfigNode> QvsdkSelectorSupport::ReadConfigNode() {
  std::shared_ptr<QvsdkSelectorConfigNode> node;
  if (const auto& config = Core::Config()) {
    node = config->GetConfigNode<QvsdkSelectorConfigNode>(QvsdkSelectorConfigNode::ConfigKey);
  }
  if (!node) {
    Log::ErrorFormat("[QvsdkSelector] The configuration could not be read, the node \"{0}\" keeps its defaults.",
                     QvsdkSelectorConfigNode::ConfigKey);
    // This substitute is not the shared node: values written into it reach no other selector, and
    // its per-format entries are null.
    node = std::make_shared<QvsdkSelectorConfigNode>();
  }
  return node;
}

int QvsdkSelectorSupport::Milliseconds(int value, int fallback, const char* name, const std::string& logPreamble) {
  // Zero is a valid time: with fallback 100, 0 stays 0 while -1 is logged and becomes 100.
  if (value >= 0) return value;
  Log::ErrorFormat("{0} {1} is {2} ms, using {3} ms.", logPreamble, name, value, fallback);
  return fallback;
}

std::string QvsdkSelectorSupport::CurrentMessage() {
  const auto exception = System::Exception::FromCurrent();
  return exception && !exception->Message().empty() ? exception->Message() : std::string(UnknownError);
}

std::string QvsdkSelectorSupport::MessageOf(const std::exception_ptr& failure) {
  // std::rethrow_exception requires a non-null pointer, so an absent failure is answered first.
  if (!failure) return UnknownError;
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    return CurrentMessage();
  }
}

const char* QvsdkSelectorSupport::StatusName(System::Threading::Tasks::TaskStatus status) {
  using System::Threading::Tasks::TaskStatus;
  switch (status) {
    case TaskStatus::WaitingForActivation:
      return "WaitingForActivation";
    case TaskStatus::RanToCompletion:
      return "RanToCompletion";
    case TaskStatus::Canceled:
      return "Canceled";
    case TaskStatus::Faulted:
      return "Faulted";
  }
  // Reached by a value that no case names; without it the function would end without a result.
  return "WaitingForActivation";
}

}  // namespace Velmarin::Advertisements::Selectors
