/*
 * Runs consent requests as coroutines over a list of view descriptions built from the
 * configuration. Initialize loads the node, then fills consentViewInfos_ and
 * supportedConsentTypes_, and only then asks automatically, because a request is checked against
 * the supported kinds before a view is shown. Requests and the management screen both end in
 * ApplyConsentChange, the only writer of consents_, which stores the answers and raises the
 * events. The getters answer at once from the stored consents, the node, the advertising service
 * and the two asked flags.
 */
#include "Core/Modules/Consent/ConsentService.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/WithCancellation.h"

namespace Velmarin::Privacy {

namespace {

using System::Threading::CancellationToken;
using System::Threading::Tasks::Task;
using System::Threading::Tasks::WithCancellation;

constexpr std::string_view ConfigNodeName = "ConsentConfigNode";
constexpr std::string_view AskName = "AskForConsentAsync";
// The first two texts go both to the listeners of askForConsentFailed_ and into the returned
// result; the last two are only returned.
constexpr const char* UnsupportedTypeError = "Unable to ask for consent. Unsupported consent type.";
constexpr const char* InvalidViewTypeError = "Configuration error. Invalid consent type for view.";
constexpr const char* SomeViewFailedError = "Error while showing consents in at least one consent view.";
constexpr const char* NoManagementViewError = "Unable to open consent management: legal consent view is not configured.";

// A null type gives an empty name, so a log line can be built without a check by the caller.
std::string_view ViewName(const System::Type* type) { return type ? type->Name() : std::string_view(); }

// "ConsentService AskForConsentAsync for type Legal using view V. Result is" and the consents
// or the error.
std::string DescribeResult(ConsentType types, const System::Type* view, const ConsentViewResult& result) {
  std::string text = std::string(ConsentService::ClassName) + " " + std::string(AskName) + " for type " +
                     System::Format("{0}", types) + " using view " + std::string(ViewName(view)) + ". Result is ";
  if (result.Error()) return text + "an error: '" + *result.Error() + "'.";
  if (result.Consents()) {
    for (const Consent& consent : *result.Consents()) {
      // A consent without a service identifier prints an empty middle column.
      text += System::Format("\n{0} : {1} : {2}", consent.Type(), consent.ServiceIdentifier().value_or(std::string()),
                             consent.Status());
    }
  }
  return text;
}

}  // namespace

// Both kinds of request wait with this token and use members of this object when they resume, so
// it is cancelled before those members are destroyed.
ConsentService::~ConsentService() { lifetime_.Cancel(); }

void ConsentService::Initialize() {
  const auto& config = Core::Config();
  if (!config || !config->ContainsPropertyTreeKey(ConsentConfigNode::ConfigKey)) {
    // Drops a node kept from an earlier start; otherwise GetConsents would go on reading its rows.
    configNode_.reset();
    Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", ConfigNodeName, ClassName);
    return;
  }
  // The order matters: the views are built from the node, and an automatic request made before
  // CreateViewsInfos would find no supported kinds and be refused.
  configNode_ = config->GetDeserializedPropertyTree<ConsentConfigNode>(ConsentConfigNode::ConfigKey);
  CreateViewsInfos();
  AskForConsentAutomatically();
}

// Forgets the views and the asked flags but keeps consents_ and configNode_, so after a stop
// GetConsentStatus still answers from stored consents while DidAskForConsent returns false.
void ConsentService::Deinitialize() {
  consentViewInfos_.clear();
  supportedConsentTypes_ = ConsentType::None;
  didAskLegal_ = false;
  didAskAdvertisingIdentifier_ = false;
}

void ConsentService::CreateViewsInfos() {
  // A vector searched linearly, not a map, because the order of the rows must survive until the
  // stable sort below.
  std::vector<std::pair<std::string, ConsentViewInfo>> infos;
  supportedConsentTypes_ = ConsentType::None;
  if (configNode_) {
    for (const ConsentTypeViewConfiguration& row : configNode_->consentTypeViewConfigurations) {
      // A row without a view adds nothing to the supported kinds, so a request for its kind is
      // refused unless another row supplies a view for it.
      if (row.consentViewTypeName.empty()) continue;
      auto found = std::find_if(infos.begin(), infos.end(),
                                [&](const auto& entry) { return entry.first == row.consentViewTypeName; });
      if (found == infos.end()) {
        const System::Type* type = Utility::ReflectionUtility::GetTypeIncludingFormerNames(row.consentViewTypeName);
        if (!type) {
          Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", ClassName, row.consentViewTypeName,
                           ConfigNodeName);
          // The row's kinds stay out of supportedConsentTypes_, since no view could be created for
          // them.
          continue;
        }
        infos.emplace_back(row.consentViewTypeName, ConsentViewInfo{type, ConsentType::None});
        // emplace_back may reallocate the vector, which makes the old iterator unusable, so it is
        // taken again.
        found = std::prev(infos.end());
      }
      // Rows that name the same view merge their kinds: rows with 1 and 2 give one entry with 3,
      // and that view is shown once per request.
      found->second.consentType = found->second.consentType | row.consentType;
      supportedConsentTypes_ = supportedConsentTypes_ | row.consentType;
    }
  }
  consentViewInfos_.clear();
  for (auto& entry : infos) consentViewInfos_.push_back(entry.second);
  // Stable, so that views of equal priority keep the order of their rows.
  std::stable_sort(consentViewInfos_.begin(), consentViewInfos_.end(), [](const ConsentViewInfo& a, const ConsentViewInfo& b) {
    return GetPriorityIndex(a.consentType) < GetPriorityIndex(b.consentType);
  });
}

std::int32_t ConsentService::GetPriorityIndex(ConsentType consentType) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(ConsentPriority)); ++i) {
    // The first match decides: merged kinds 3 contain Legal and give 0, AdvertisingIdentifier
    // alone gives 1.
    if ((consentType & ConsentPriority[i]) != ConsentType::None) return i;
  }
  // Sorts views with no known kind behind all others.
  return std::numeric_limits<std::int32_t>::max();
}

// Joins the marked rows into one request instead of starting one per row, so that their views
// appear one after another and not at the same time.
void ConsentService::AskForConsentAutomatically() {
  Log::InfoFormat("{0} {1}", ClassName, "AskForConsentAutomatically");
  ConsentType types = ConsentType::None;
  if (configNode_) {
    for (const ConsentTypeViewConfiguration& row : configNode_->consentTypeViewConfigurations) {
      // A kind that only a row without a view names must stay out, because a single unsupported
      // kind makes the whole request fail.
      if (row.askForConsentAutomatically && !row.consentViewTypeName.empty()) types = types | row.consentType;
    }
  }
  // The task is not awaited, so the start does not wait for the user; listeners learn the outcome
  // through the events.
  if (types != ConsentType::None) AskForConsentAsync(types).Forget();
}

std::shared_ptr<IConsentView> ConsentService::CreateView(const ConsentViewInfo& info) const {
  auto view = Utility::ReflectionUtility::CreateInstanceOf<IConsentView>(info.consentViewType);
  if (!view) {
    // Both callers are coroutines, so this ends their task with an exception instead of a
    // ConsentViewResult.
    throw System::InvalidOperationException("The consent view type '" + info.consentViewType->FullName() +
                                            "' could not be created.");
  }
  return view;
}

// Only ever sets flags, so a later request for one kind does not undo the other; Deinitialize
// clears them.
void ConsentService::SetDidAskForConsent(ConsentType supported) {
  if (HasFlag(supported, ConsentType::Legal)) didAskLegal_ = true;
  if (HasFlag(supported, ConsentType::AdvertisingIdentifier)) didAskAdvertisingIdentifier_ = true;
}

Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType consentType) {
  // The token is passed by value and so lives in the coroutine's frame, independent of lifetime_.
  return AskForConsentCoreAsync(consentType, lifetime_.Token());
}

Task<ConsentViewResult> ConsentService::AskForConsentCoreAsync(ConsentType consentType, CancellationToken token) {
  // Requesting 3 while only 1 is supported gives 3 & ~1 = 2, and the whole request is refused
  // before a view is shown. A request for None passes, matches no view and returns an empty
  // result.
  const ConsentType missing = consentType & ~supportedConsentTypes_;
  if (missing != ConsentType::None) {
    Log::ErrorFormat(
        "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent views for "
        "missing types in '{4}'.",
        ClassName, AskName, missing, supportedConsentTypes_, ConfigNodeName);
    askForConsentFailed_.Invoke(std::string(UnsupportedTypeError));
    co_return ConsentViewResult(std::string(UnsupportedTypeError));
  }

  std::vector<Consent> gathered;
  ConsentViewResult::ConsentErrorMap errors;
  // The kinds of the views that answered without error.
  ConsentType answeredTypes = ConsentType::None;
  // This request's own list: a restart of the service while it waits leaves it alone.
  const std::vector<ConsentViewInfo> infos = consentViewInfos_;
  for (const ConsentViewInfo& info : infos) {
    // One shared kind is enough: a view configured for 3 is also shown for a request of 1.
    if ((info.consentType & consentType) == ConsentType::None) continue;
    Log::InfoFormat("{0} {1} for type {2} using view {3}.", ClassName, AskName, info.consentType,
                    ViewName(info.consentViewType));
    // This local pointer keeps the view alive while the request waits for its answer.
    const std::shared_ptr<IConsentView> view = CreateView(info);
    const ConsentType viewTypes = view->SupportedConsentTypes();
    // The view must support all kinds configured for it: with 3 configured and 1 supported, 3 & ~1
    // = 2 is logged as the fault.
    if (!HasFlag(viewTypes, info.consentType)) {
      Log::ErrorFormat(
          "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix configuration in "
          "'{5}'.",
          ClassName, AskName, ViewName(info.consentViewType), info.consentType & ~viewTypes, info.consentType,
          ConfigNodeName);
      askForConsentFailed_.Invoke(std::string(InvalidViewTypeError));
      // Returns ahead of SetDidAskForConsent and ApplyConsentChange, so answers gathered from
      // earlier views are neither stored nor announced.
      co_return ConsentViewResult(std::string(InvalidViewTypeError));
    }

    // Waiting inside the loop is what keeps a second view from opening before the first has
    // answered.
    const ConsentViewResult result = co_await WithCancellation(view->Show(), token);
    Log::Info([&] { return DescribeResult(info.consentType, info.consentViewType, result); });
    if (!result.Error()) {
      // Counts what the view supports, not what its row names: a view supporting 3 in a row for 1
      // marks both kinds as asked.
      answeredTypes = answeredTypes | viewTypes;
      if (result.Consents()) gathered.insert(gathered.end(), result.Consents()->begin(), result.Consents()->end());
    } else {
      // The loop goes on after an error, so one failing view does not keep the remaining ones from
      // asking.
      askForConsentFailed_.Invoke(*result.Error());
      // Two failing views for the same kinds: the first error is kept.
      errors.emplace(info.consentType, *result.Error());
    }
  }

  // A kind counts as asked once the user answered for it, and from the moment its answers
  // are stored: a failed dialog leaves its kinds not asked.
  SetDidAskForConsent(answeredTypes);
  // Also runs when some views failed, so the answers of the others are kept. It must come before
  // gathered is moved into the result.
  ApplyConsentChange(gathered);
  if (errors.empty()) co_return ConsentViewResult(std::move(gathered));
  co_return ConsentViewResult(std::move(gathered), std::string(SomeViewFailedError), std::move(errors));
}

Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
  return OpenConsentManagementCoreAsync(lifetime_.Token());
}

Task<ConsentViewResult> ConsentService::OpenConsentManagementCoreAsync(CancellationToken token) {
  // Compares for equality and does not test a flag: a view whose merged kinds are 3 is not taken,
  // only one configured for Legal alone.
  const auto found = std::find_if(consentViewInfos_.begin(), consentViewInfos_.end(),
                                  [](const ConsentViewInfo& info) { return info.consentType == ConsentType::Legal; });
  if (found == consentViewInfos_.end()) co_return ConsentViewResult(std::string(NoManagementViewError));
  const std::shared_ptr<IConsentView> view = CreateView(*found);
  ConsentViewResult result = co_await WithCancellation(view->ShowLegalConsentManagement(), token);
  // On an error the stored consents stay as they were. The asked flags are not changed on this
  // path.
  if (!result.Error() && result.Consents()) ApplyConsentChange(*result.Consents());
  co_return result;
}

void ConsentService::ApplyConsentChange(const std::vector<Consent>& consents) {
  std::vector<ConsentType> changedTypes;
  for (const Consent& consent : consents) {
    // Collects each kind once, in order of first appearance, for the events after the loop.
    if (std::find(changedTypes.begin(), changedTypes.end(), consent.Type()) == changedTypes.end()) {
      changedTypes.push_back(consent.Type());
    }
    const std::optional<std::string>& id = consent.ServiceIdentifier();
    // A consent without an identifier has no key to be stored under; it is still announced below.
    if (id && !id->empty()) {
      auto stored = std::find_if(consents_.begin(), consents_.end(), [&](const auto& entry) { return entry.first == *id; });
      if (stored == consents_.end()) {
        consents_.emplace_back(*id, consent);
      } else {
        // Overwriting in place keeps the entry's position and one entry per identifier.
        stored->second = consent;
      }
    }
    // Raised after storing, so a handler that calls GetConsentStatus for this service reads the
    // new status; later consents of the same batch are not stored yet.
    consentStatusChanged_.Invoke(consent.Type(), consent.ServiceIdentifier(), consent.Status());
  }
  // Waits for the whole batch: two Legal consents raise two status events, then one
  // ConsentChanged, whose handlers see both stored.
  for (const ConsentType type : changedTypes) consentChanged_.Invoke(type);
}

std::vector<Consent> ConsentService::GetConsents(ConsentType consentType) const {
  if (consentType == ConsentType::Legal) {
    std::vector<Consent> legal;
    for (const auto& [id, consent] : consents_) {
      if (consent.Type() == ConsentType::Legal) legal.push_back(consent);
    }
    return legal;
  }
  if (consentType == ConsentType::AdvertisingIdentifier) {
    if (configNode_) {
      for (const ConsentTypeViewConfiguration& row : configNode_->consentTypeViewConfigurations) {
        // Equality again: a row for 3 without a view does not declare the kind unavailable.
        if (row.consentType == ConsentType::AdvertisingIdentifier && row.consentViewTypeName.empty()) {
          return {Consent(ConsentType::AdvertisingIdentifier, ConsentStatus::Unavailable)};
        }
      }
    }
    const auto advertisingId = Core::GetService<AdvertisingId::IAdvertisingIdService>();
    const ConsentStatus status = advertisingId ? advertisingId->GetCachedConsentStatus() : ConsentStatus::Unknown;
    return {Consent(ConsentType::AdvertisingIdentifier, status)};
  }
  // Reached for None and for combinations such as 3, which return an empty list.
  Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.", ClassName,
                     "GetConsents", "consentType");
  return {};
}

ConsentStatus ConsentService::GetConsentStatus(const std::string& serviceId) const {
  for (const auto& [id, consent] : consents_) {
    if (id == serviceId) return consent.Status();
  }
  return ConsentStatus::Unknown;
}

bool ConsentService::DidAskForConsent(ConsentType consentType) const {
  // None would pass both checks below and read as asked, so it is answered first.
  if (consentType == ConsentType::None) return false;
  // For a combination all kinds must have been asked: 3 with only Legal answered gives false.
  if (HasFlag(consentType, ConsentType::Legal) && !didAskLegal_) return false;
  if (HasFlag(consentType, ConsentType::AdvertisingIdentifier) && !didAskAdvertisingIdentifier_) return false;
  return true;
}

}  // namespace Velmarin::Privacy
