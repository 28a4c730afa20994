/*
 * Build walks the pattern once from left to right, so braces inside an inserted value are not
 * replaced again.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/Route.h"

#include <regex>

#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::WaterfallSource {

namespace {

const std::regex& Placeholder() {
  // Compiled once, on first use. Only letters, digits and underscores count: "{product-id}" stays
  // in the address as written.
  static const std::regex placeholder(R"(\{\w+\})");
  return placeholder;
}

}  // namespace

Route::Route(std::string pattern) : pattern_(std::move(pattern)) {}

Route::Route(std::string pattern, OrderedMap<std::string> parameters)
    : pattern_(std::move(pattern)), parameters_(std::move(parameters)) {}

std::string Route::Build() const {
  std::string built;
  auto last = pattern_.cbegin();
  for (std::sregex_iterator it(pattern_.cbegin(), pattern_.cend(), Placeholder()), end; it != end; ++it) {
    const std::string key = it->str();
    const std::string* value = parameters_.Find(key);
    if (!value) throw System::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
    // For "games/{id}/ads" this adds "games/", then the value; last moves past the brace, leaving
    // "/ads" for the final append.
    built.append(last, (*it)[0].first);
    built += *value;
    last = (*it)[0].second;
  }
  built.append(last, pattern_.cend());
  return built;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
