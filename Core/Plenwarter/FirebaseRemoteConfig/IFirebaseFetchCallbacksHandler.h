#pragma once
// What a platform proxy of the fetch engine calls (on the main thread), and the proxy's side:
// `Build(handler)` gives it the handler to call. `DummyProxy` builds nothing.

#include <memory>
#include <string>

namespace Velmarin::Firebase {

template <class TResult>
class IFirebaseFetchCallbacksHandler {
 public:
  virtual ~IFirebaseFetchCallbacksHandler() = default;
  virtual void OnInitializeSucceeded() = 0;
  virtual void OnFetchSucceeded(const TResult& fetchData) = 0;
  virtual void OnFetchFailed(const std::string& error) = 0;
  virtual void OnValuesUpdated(const TResult& fetchData) = 0;
};

template <class TResult>
class INativeProxy {
 public:
  virtual ~INativeProxy() = default;
  virtual void Build(std::weak_ptr<IFirebaseFetchCallbacksHandler<TResult>> handler) = 0;
};

class DummyProxy : public INativeProxy<std::string> {
 public:
  void Build(std::weak_ptr<IFirebaseFetchCallbacksHandler<std::string>>) override {}
};

}  // namespace Velmarin::Firebase
