#pragma once
// The mail part of the plugin facade's social features.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IMail : public virtual System::Object {
 public:
  ~IMail() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void ShowComposer(const std::string& toAddress, const std::string& subject, const std::string& text,
                            bool isHtml) = 0;
  virtual void ShowComposer(const std::string& toAddress, const std::string& subject, const std::string& text,
                            const std::string& imageUrl) = 0;
  // A text literal is an image address (without this form C++ would take it for a bool).
  void ShowComposer(const std::string& toAddress, const std::string& subject, const std::string& text,
                    const char* imageUrl) {
    ShowComposer(toAddress, subject, text, std::string(imageUrl));
  }
};

}  // namespace Velmarin::Plugins
