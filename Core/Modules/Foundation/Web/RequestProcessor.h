#pragma once
// Runs sent WebRequests on thread-pool threads: waits for the platform request's response,
// reads its body and finishes the request (WebRequest::FinalizeRequest).
//
// - A 2xx response: `success`, the body in `Text`, the status in `code`.
// - A transport failure or an HTTP error status: `success` false and the failure's message
//   ("The remote server returned an error: (404) Not Found.", "Unable to connect to the
//   remote server", ...); an error status keeps its body and status.
// - Anything else: logged ("Unhandled exception with request ({0})\n{1}") and the request
//   fails with that message.

#include <memory>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class WebRequest;

class RequestProcessor {
 public:
  RequestProcessor() = delete;

  // Nothing to prepare.
  static void Init() {}
  // Queues HttpRequestThreadProcessor(request) on the thread pool.
  static void CreateRequest(const std::shared_ptr<WebRequest>& request);
  // The worker. Data that is not a WebRequest logs "The data used for starting a thread is
  // not of type 'ResponseThreadData'." and ends.
  static void HttpRequestThreadProcessor(const std::shared_ptr<System::Object>& data);
};

}  // namespace Velmarin::Web
