/*
 * Gives the logger a configuration node and forwards that node's external updates as change
 * events. Load() drops the previous subscription, takes the node from the configuration or builds
 * a default one, stores it in the mutex-guarded static holder and subscribes to it. The holder is
 * shared, while subscribedNode_ belongs to the instance, so an instance follows its own node even
 * after another one has replaced the held node.
 */
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorOutputLoader.h"

#include <mutex>

#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"

namespace Velmarin::FilteredLoggerConfigurator {

namespace {

std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<LoggerConfiguratorConfigNode>& Held() {
  static std::shared_ptr<LoggerConfiguratorConfigNode> node;
  return node;
}
void Hold(std::shared_ptr<LoggerConfiguratorConfigNode> node) {
  // Held() returns a bare reference, so reads and writes of it both take this lock.
  std::lock_guard lock(HeldMutex());
  Held() = std::move(node);
}

}  // namespace

LoggerConfiguratorOutputLoader::LoggerConfiguratorOutputLoader(bool runningInEditor) : runningInEditor_(runningInEditor) {}

LoggerConfiguratorOutputLoader::~LoggerConfiguratorOutputLoader() { Unsubscribe(); }

System::EventToken LoggerConfiguratorOutputLoader::AddLoggerOutputConfigChangedFrom(ConfigChangedHandler handler) {
  return loggerOutputConfigChangedFrom_.Add(std::move(handler));
}

void LoggerConfiguratorOutputLoader::RemoveLoggerOutputConfigChangedFrom(System::EventToken token) {
  loggerOutputConfigChangedFrom_.Remove(token);
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
  const auto node = LoggerOutputConfig();
  return node && node->releaseBuildFilterSettings.autogenerateCategories;
}

std::shared_ptr<FilteredLogger::ILoggerOutputConfig> LoggerConfiguratorOutputLoader::Load() {
  if (runningInEditor_) return nullptr;
  // A repeated Load() would otherwise leave the old node's handler attached with its token lost.
  Unsubscribe();
  std::shared_ptr<LoggerConfiguratorConfigNode> node;
  if (const Config::ConfigPtr config = Config::ConfigTools::LoadConfig())
    node = config->GetConfigNode<LoggerConfiguratorConfigNode>();
  if (!node) node = std::make_shared<LoggerConfiguratorConfigNode>();
  Hold(node);
  subscribedNode_ = node;
  // The handler captures this while the node can outlive the loader, which is why the destructor
  // unsubscribes.
  nodeToken_ = node->UpdatedExternallyEvent.Add([this] { OnNodeUpdatedExternally(); });
  return node;
}

std::shared_ptr<LoggerConfiguratorConfigNode> LoggerConfiguratorOutputLoader::LoggerOutputConfig() {
  std::lock_guard lock(HeldMutex());
  return Held();
}

void LoggerConfiguratorOutputLoader::Unsubscribe() {
  if (subscribedNode_) subscribedNode_->UpdatedExternallyEvent.Remove(nodeToken_);
  subscribedNode_.reset();
  nodeToken_ = 0;
}

void LoggerConfiguratorOutputLoader::OnNodeUpdatedExternally() {
  // The local copy keeps the node alive if a handler calls Load(), which resets subscribedNode_.
  const std::shared_ptr<FilteredLogger::ILoggerOutputConfig> node = subscribedNode_;
  loggerOutputConfigChangedFrom_.Invoke(node, node);
}

}  // namespace Velmarin::FilteredLoggerConfigurator
