/*
 * Carries a sent request from the thread pool to its end. The worker blocks on the platform
 * response, turns a result or an exception into one WebResponse, then reads whatever body there is
 * and calls FinalizeRequest. Send must have stored the platform request before queuing.
 */
#include "Core/Modules/Foundation/Web/RequestProcessor.h"

#include "Core/Modules/Foundation/Web/WebRequest.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/WebException.h"
#include "Platform/Runtime/ThreadPool.h"

namespace Velmarin::Web {

void RequestProcessor::CreateRequest(const std::shared_ptr<WebRequest>& request) {
  System::Threading::ThreadPool::QueueUserWorkItem(&RequestProcessor::HttpRequestThreadProcessor, request);
}

void RequestProcessor::HttpRequestThreadProcessor(const std::shared_ptr<System::Object>& data) {
  // Null for null data as well as for another type.
  const auto request = std::dynamic_pointer_cast<WebRequest>(data);
  if (!request) {
    Log::Error("The data used for starting a thread is not of type 'ResponseThreadData'.");
    return;
  }
  auto response = std::make_shared<WebResponse>();
  std::shared_ptr<System::Net::HttpWebResponse> kept;
  try {
    const auto platformRequest = request->PlatformRequest();
    // Thrown inside the try, so it ends as a failed response through the System::Exception handler
    // below.
    if (!platformRequest) throw System::InvalidOperationException("The request has not been sent.");
    kept = platformRequest->GetResponse();
    response->success = true;
  } catch (const System::Net::WebException& failure) {
    response->success = failure.Status() == System::Net::WebExceptionStatus::Success;
    response->message = failure.Message();
    kept = failure.Response();
  } catch (const System::Exception& failure) {
    Log::ErrorFormat("Unhandled exception with request ({0})\n{1}", failure.TypeName(), failure.Message());
    response->success = false;
    response->message = failure.Message();
  } catch (const std::exception& failure) {
    Log::ErrorFormat("Unhandled exception with request ({0})\n{1}", "std::exception", failure.what());
    response->success = false;
    response->message = failure.what();
  }
  if (kept) {
    // Stored before FinalizeRequest, so that GetResponseHeader already answers inside the
    // handlers.
    request->KeepPlatformResponse(kept);
    response->code = kept->StatusCode();
    // The handlers above no longer cover this read. When it throws, Text stays unset while code
    // keeps the status.
    try {
      response->Text = kept->ReadToEnd();
    } catch (const System::Exception& failure) {
      // The body broke off: what came is not the answer.
      response->success = false;
      response->message = failure.Message();
    }
  }
  request->FinalizeRequest(std::move(response));
}

}  // namespace Velmarin::Web
