// crosspromo-server: the local cross-promotion server beside the player.
//
//   build/debug/App/CrossPromoServer/crosspromo-server [--port 8787] [--campaigns DIR]
//       [--log FILE] [--quiet] [--fail ROUTE=MODE[:STATUS][*COUNT]]... [--refuse-for SECONDS]
//
// ROUTE is queue, moregames, files or tracking; MODE status, malformed, slow, stall or
// other-product ("--fail queue=status:503*2": the next two queue queries are answered 503).
// --refuse-for keeps the port closed for that long after the start (the SDK then finds the
// server down and falls back to its cached answer). Runs until interrupted (Ctrl-C).

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "App/CrossPromoServer/CrossPromoServer.h"

namespace {

int Usage(const char* message) {
  if (message) std::cerr << "crosspromo-server: " << message << "\n";
  std::cerr << "usage: crosspromo-server [--port N] [--campaigns DIR] [--log FILE] [--quiet]\n"
               "                         [--fail ROUTE=MODE[:STATUS][*COUNT]]... [--refuse-for SECONDS]\n"
               "  ROUTE: queue, moregames, files, tracking\n"
               "  MODE:  status (with :STATUS), malformed, slow, stall, other-product\n";
  return message ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  using Velmarin::Tools::CrossPromoServer;
  CrossPromoServer::Options options;
  options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
  options.port = 8787;
  options.echoLog = true;
  std::vector<std::pair<CrossPromoServer::Route, CrossPromoServer::Failure>> failures;
  double refuseFor = 0;

  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    try {
      if (arg == "--help" || arg == "-h") return Usage(nullptr);
      if (arg == "--quiet") {
        options.echoLog = false;
      } else if (arg == "--port" && hasValue) {
        options.port = std::stoi(args[++i]);
        if (options.port <= 0 || options.port > 65535) return Usage("the port must be 1 to 65535");
      } else if (arg == "--campaigns" && hasValue) {
        options.campaigns = args[++i];
      } else if (arg == "--log" && hasValue) {
        options.logFile = args[++i];
      } else if (arg == "--fail" && hasValue) {
        const auto failure = CrossPromoServer::ParseFailure(args[++i]);
        if (!failure) return Usage(("not a failure: " + args[i]).c_str());
        failures.push_back(*failure);
      } else if (arg == "--refuse-for" && hasValue) {
        refuseFor = std::stod(args[++i]);
        if (!(refuseFor > 0) || refuseFor > 3600) return Usage("--refuse-for takes 0 to 3600 seconds");
      } else {
        return Usage(("unknown or incomplete option: " + arg).c_str());
      }
    } catch (const std::exception&) {
      return Usage(("not a number after " + arg).c_str());
    }
  }

  // The signals are taken by sigwait below, in this thread only.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    CrossPromoServer server(options);
    for (const auto& [route, failure] : failures) server.SetFailure(route, failure);
    server.Start();
    std::cout << "Cross-promotion server on " << server.Url() << " (campaigns: " << options.campaigns.string()
              << ")" << std::endl;
    if (refuseFor > 0) {
      server.Refuse(std::chrono::milliseconds(static_cast<long long>(refuseFor * 1000)));
      std::cout << "Refusing connections for " << refuseFor << " s" << std::endl;
    }
    int received = 0;
    sigwait(&signals, &received);
    std::cout << "Stopping" << std::endl;
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "crosspromo-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
