#pragma once
// The consent service (IConsentService): asks the user for consent through the consent
// views named in the node "consent", keeps the consents the views report (in memory, keyed
// by the consent-platform service identifier) and tells the rest of the SDK when they change.
//
// Start: reads the node (without it: an error line, no views, nothing asked; the service
// still counts as started), resolves the view classes (rows naming one class share one
// view, asked for the OR of their kinds), orders the views Legal first, then
// AdvertisingIdentifier, and asks for the kinds of the rows marked
// `askForConsentAutomatically` without waiting.
//
// A request (`AskForConsentAsync`) visits the views that share a kind with it, in order, one
// after another; a view's consents are gathered, a view's error is reported through
// `AskForConsentFailed` and named in the result's error map; at the end the gathered
// consents are applied: `ConsentStatusChanged` for each consent, then `ConsentChanged` once
// per kind. A kind counts as asked (`DidAskForConsent`) once a view supporting it answered
// without error, from the moment the request's consents are applied (so that a kind never
// reads as asked while its answers are not stored yet). A configuration fault between row and view discards the whole request.
//
// `GetConsents(AdvertisingIdentifier)` is always one consent: Unavailable when the app
// declares no such consent (a row of exactly AdvertisingIdentifier without view), else the
// advertising-identifier service's cached status (Unknown without that service).
//
// Main thread only: the start, every request and its continuations, and the events.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Consent/ConsentConfigNode.h"
#include "Core/Modules/Consent/IConsentView.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Privacy {

class ConsentService : public CoreService, public virtual IConsentService {
 public:
  static constexpr std::string_view ClassName = "ConsentService";
  static constexpr ConsentType ConsentPriority[] = {ConsentType::Legal, ConsentType::AdvertisingIdentifier};

  ConsentService() = default;
  ~ConsentService() override;

  System::Event<ConsentType>& ConsentChanged() override { return consentChanged_; }
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus>& ConsentStatusChanged() override {
    return consentStatusChanged_;
  }
  System::Event<std::string>& AskForConsentFailed() override { return askForConsentFailed_; }

  std::vector<Consent> GetConsents(ConsentType consentType) const override;
  ConsentStatus GetConsentStatus(const std::string& serviceId) const override;
  bool DidAskForConsent(ConsentType consentType) const override;
  System::Threading::Tasks::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override;
  System::Threading::Tasks::Task<ConsentViewResult> OpenConsentManagementAsync() override;

  // The position of the first priority kind that shares a flag with the types, 2147483647
  // when none does.
  static std::int32_t GetPriorityIndex(ConsentType consentType);

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  struct ConsentViewInfo {
    const System::Type* consentViewType = nullptr;
    ConsentType consentType = ConsentType::None;
  };

  void CreateViewsInfos();
  void AskForConsentAutomatically();
  void ApplyConsentChange(const std::vector<Consent>& consents);
  std::shared_ptr<IConsentView> CreateView(const ConsentViewInfo& info) const;
  void SetDidAskForConsent(ConsentType supported);
  System::Threading::Tasks::Task<ConsentViewResult> AskForConsentCoreAsync(ConsentType consentType,
                                                                           System::Threading::CancellationToken token);
  System::Threading::Tasks::Task<ConsentViewResult> OpenConsentManagementCoreAsync(
      System::Threading::CancellationToken token);

  std::shared_ptr<ConsentConfigNode> configNode_;
  // Service identifier -> the last consent stored for it, in order of first storing.
  std::vector<std::pair<std::string, Consent>> consents_;
  std::vector<ConsentViewInfo> consentViewInfos_;
  ConsentType supportedConsentTypes_ = ConsentType::None;
  bool didAskLegal_ = false;
  bool didAskAdvertisingIdentifier_ = false;
  System::Event<ConsentType> consentChanged_;
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus> consentStatusChanged_;
  System::Event<std::string> askForConsentFailed_;
  System::Threading::CancellationTokenSource lifetime_;
};

}  // namespace Velmarin::Privacy
