// mowrace-server: the game's HTTP server as a daemon.
//
//   mowrace-server [--listen HOST:PORT] [--db PATH|postgresql://…] [--api-key-file FILE]
//                  [--base-path /api] [--threads N] [--max-connections N] [--quiet]
//                  [--public-url URL] [--assets DIR]

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "apps/ServiceReady.h"
#include "backend/ApiKey.h"
#include "backend/EmbeddedServer.h"
#include "backend/SharePage.h"
#include "platform/install/AssetDirectory.h"

#ifndef MOWRACE_INSTALLED_ASSETS
#define MOWRACE_INSTALLED_ASSETS ""
#endif

namespace {

struct Options {
  backend::ServerConfig config;
  std::optional<std::string> keyFile;
  std::optional<std::string> assets;
  bool quiet = false;
};

void Usage(std::ostream& out) {
  out << "usage: mowrace-server [--listen HOST:PORT] [--db PATH|postgresql://...] [--api-key-file FILE]\n"
         "                      [--base-path /api] [--threads N] [--max-connections N] [--quiet]\n"
         "  --listen        address to answer on (default 127.0.0.1:8080; use 0.0.0.0:PORT to serve a "
         "network)\n"
         "  --db            SQLite file (default mowrace.sqlite) or a postgresql:// URL\n"
         "  --api-key-file  file holding the access key; otherwise MOWRACE_API_KEY, otherwise the built-in "
         "key\n"
         "  --base-path     path the scripts answer under (default /api)\n"
         "  --threads       request threads and database connections (default 8)\n"
         "  --max-connections  open client connections at most (default 16384, bounded by the file limit)\n"
         "  --idle-timeout / --header-timeout / --body-timeout MS\n"
         "                  how long a kept-alive connection may wait for its next request (30000), a\n"
         "                  request header may take to arrive (10000), and a body after it (30000)\n"
         "  --quiet         no access log (faults are still reported)\n"
         "  --public-url    where players reach this server from outside, e.g. https://mowrace.example;\n"
         "                  the share page names itself by it (default MOWRACE_PUBLIC_URL, otherwise\n"
         "                  http://HOST:PORT of --listen)\n"
         "  --assets        the game's assets folder, for the course names on the share page (default:\n"
         "                  MOWRACE_ASSETS, or the installed game's; without one courses show by number)\n"
         "Health check: GET /healthz   Share page: GET /share?user_id=N&track_id=N\n";
}

bool ParseListen(const std::string& text, backend::ServerConfig& config) {
  const auto colon = text.rfind(':');
  std::string host = colon == std::string::npos ? config.host : text.substr(0, colon);
  const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!host.empty()) config.host = host;
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return false;
  config.port = std::stoi(port);
  return config.port <= 65535;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  options.config.port = 8080;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      std::exit(0);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--listen" && (v = value())) {
      if (!ParseListen(*v, options.config)) {
        std::cerr << "mowrace-server: --listen wants HOST:PORT, got " << *v << "\n";
        return std::nullopt;
      }
    } else if (arg == "--db" && (v = value())) {
      options.config.database = *v;
    } else if (arg == "--api-key-file" && (v = value())) {
      options.keyFile = *v;
    } else if (arg == "--public-url" && (v = value())) {
      options.config.publicUrl = *v;
    } else if (arg == "--assets" && (v = value())) {
      options.assets = *v;
    } else if (arg == "--base-path" && (v = value())) {
      options.config.basePath = *v;
    } else if (arg == "--threads" && (v = value())) {
      options.config.threads = std::atoi(v->c_str());
      if (options.config.threads < 1 || options.config.threads > 1024) {
        std::cerr << "mowrace-server: --threads wants 1 to 1024\n";
        return std::nullopt;
      }
    } else if ((arg == "--idle-timeout" || arg == "--header-timeout" || arg == "--body-timeout") &&
               (v = value())) {
      const long ms = std::atol(v->c_str());
      if (ms < 1) {
        std::cerr << "mowrace-server: " << arg << " wants milliseconds\n";
        return std::nullopt;
      }
      auto& deadline = arg == "--idle-timeout"     ? options.config.idleTimeout
                       : arg == "--header-timeout" ? options.config.headerTimeout
                                                   : options.config.bodyTimeout;
      deadline = std::chrono::milliseconds(ms);
    } else if (arg == "--max-connections" && (v = value())) {
      const long count = std::atol(v->c_str());
      if (count < 1) {
        std::cerr << "mowrace-server: --max-connections wants a positive number\n";
        return std::nullopt;
      }
      options.config.maxConnections = static_cast<size_t>(count);
    } else {
      std::cerr << "mowrace-server: unknown or incomplete option " << arg << "\n";
      Usage(std::cerr);
      return std::nullopt;
    }
  }
  if (options.config.publicUrl.empty())
    if (const char* url = std::getenv("MOWRACE_PUBLIC_URL")) options.config.publicUrl = url;
  if (!options.config.publicUrl.empty() && !backend::SharePage::IsPublicUrl(options.config.publicUrl)) {
    std::cerr << "mowrace-server: --public-url wants an http:// or https:// address with a host\n";
    return std::nullopt;
  }
  return options;
}

// The course names come from the game's own data when it can be found; the page works without them.
std::string FindAssets(const Options& options) {
  if (options.assets) return *options.assets;
  const auto lookup = platform::AssetDirectory::FindForThisProgram(MOWRACE_INSTALLED_ASSETS);
  return lookup.found ? lookup.found->string() : std::string();
}

// A PostgreSQL URL may carry a password, so the start-up line only names the kind of database.
std::string DescribeDatabase(const std::string& database) {
  if (database.starts_with("postgresql://") || database.starts_with("postgres://")) return "PostgreSQL";
  return "SQLite file " + database;
}

// Every idle client holds a descriptor, so take all the descriptors the system allows this process.
void RaiseFileLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto options = Parse(argc, argv);
  if (!options) return 2;

  // Block the stop signals before any thread starts so that only the wait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    const backend::ApiKey key = backend::ApiKey::Load(options->keyFile);
    options->config.apiKey = key.Value();
    RaiseFileLimit();
    auto logMutex = std::make_shared<std::mutex>();
    auto log = [logMutex](const std::string& line) {
      std::lock_guard lock(*logMutex);
      std::cerr << line << '\n';
    };
    // The lines come escaped from the server, so a request cannot forge or colour a log line.
    if (!options->quiet) options->config.accessLog = log;
    options->config.faultLog = log;
    options->config.assetsDir = FindAssets(*options);
    backend::EmbeddedServer server(options->config);
    server.Start();
    std::cerr << "mowrace-server: answering at " << server.BaseUrl() << " ("
              << DescribeDatabase(options->config.database) << ")\n";
    std::cerr << "mowrace-server: share page at " << server.ShareUrl()
              << (options->config.assetsDir.empty() ? " (no game assets found: courses shown by number)" : "")
              << "\n";
    if (key.IsDefault()) {
      std::cerr << "mowrace-server: using the built-in access key; set --api-key-file or MOWRACE_API_KEY "
                   "before serving anyone but yourself\n";
    }
    mowrace::NotifyServiceReady();
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "mowrace-server: stopping\n";
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "mowrace-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
