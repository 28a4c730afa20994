/*
 * Defines the status as a 32-bit enum and gives EnumNames a compile-time table from its values to
 * their names. The two lists are not tied together by the compiler, so a status added to the enum
 * needs its own row in the table as well.
 */
#pragma once
// Why a web request failed (the runtime's `WebExceptionStatus`, with its numbers).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace System::Net {

// The numbers match the .NET enum, so existing ones must not be moved. Zero is Success, not
// "unknown": a zeroed status would read as a success, which is why WebException starts from
// UnknownError.
enum class WebExceptionStatus : std::int32_t {
  Success = 0,
  NameResolutionFailure = 1,
  ConnectFailure = 2,
  ReceiveFailure = 3,
  SendFailure = 4,
  PipelineFailure = 5,
  RequestCanceled = 6,
  ProtocolError = 7,
  ConnectionClosed = 8,
  TrustFailure = 9,
  SecureChannelFailure = 10,
  ServerProtocolViolation = 11,
  KeepAliveFailure = 12,
  Pending = 13,
  Timeout = 14,
  ProxyNameResolutionFailure = 15,
  UnknownError = 16,
  MessageLengthLimitExceeded = 17,
  CacheEntryNotFound = 18,
  RequestProhibitedByCachePolicy = 19,
  RequestProhibitedByProxy = 20,
};

}  // namespace System::Net

template <>
struct System::EnumNames<System::Net::WebExceptionStatus> {
  using E = System::Net::WebExceptionStatus;
  // The values are alternatives, not bits: 3 is ReceiveFailure, not NameResolutionFailure and
  // ConnectFailure together.
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Success, "Success"},
      {E::NameResolutionFailure, "NameResolutionFailure"},
      {E::ConnectFailure, "ConnectFailure"},
      {E::ReceiveFailure, "ReceiveFailure"},
      {E::SendFailure, "SendFailure"},
      {E::PipelineFailure, "PipelineFailure"},
      {E::RequestCanceled, "RequestCanceled"},
      {E::ProtocolError, "ProtocolError"},
      {E::ConnectionClosed, "ConnectionClosed"},
      {E::TrustFailure, "TrustFailure"},
      {E::SecureChannelFailure, "SecureChannelFailure"},
      {E::ServerProtocolViolation, "ServerProtocolViolation"},
      {E::KeepAliveFailure, "KeepAliveFailure"},
      {E::Pending, "Pending"},
      {E::Timeout, "Timeout"},
      {E::ProxyNameResolutionFailure, "ProxyNameResolutionFailure"},
      {E::UnknownError, "UnknownError"},
      {E::MessageLengthLimitExceeded, "MessageLengthLimitExceeded"},
      {E::CacheEntryNotFound, "CacheEntryNotFound"},
      {E::RequestProhibitedByCachePolicy, "RequestProhibitedByCachePolicy"},
      {E::RequestProhibitedByProxy, "RequestProhibitedByProxy"},
  };
};
