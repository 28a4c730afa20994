#pragma once
// Receives the Game Center identity verification: public key address, signature, salt,
// timestamp and error description.

#include <functional>
#include <string>

namespace Velmarin::Plugins {

using GameCenterVerificationCallback =
    std::function<void(std::string publicKeyUrl, std::string signature, std::string salt, std::string timestamp,
                       std::string errorDescription)>;

}  // namespace Velmarin::Plugins
