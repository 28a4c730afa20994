/*
 * Replaces the base text with one that includes the reward flag, which moves the provider name
 * from index {2} to {3}.
 */
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"

#include "Platform/Runtime/Format.h"

namespace Velmarin::Advertisements {

std::string RewardedAdResult::ToString() const {
  return System::Format("Result: WasSuccess: {1} WasRewarded: {2} Type: {0} Provider: {3}  ", GetType().Name(),
                        WasSuccess(), WasRewarded(), ProviderTypeName());
}

}  // namespace Velmarin::Advertisements
