// mowrace-server: the game's HTTP server as a daemon.
//
//   mowrace-server [--listen HOST:PORT] [--db PATH|postgresql://…] [--api-key-file FILE]
//                  [--base-path /api] [--threads N] [--max-connections N] [--quiet]
//                  [--public-url URL] [--assets DIR] [--trusted-proxy ADDR]… [--metrics-key-file FILE]
//                  [--require-verified]
//   mowrace-server backup --db FILE --to FILE

#include <arpa/inet.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "apps/ServiceReady.h"
#include "backend/AccessLog.h"
#include "backend/ApiKey.h"
#include "backend/EmbeddedServer.h"
#include "backend/SharePage.h"
#include "backend/SqliteBackup.h"
#include "platform/install/AssetDirectory.h"

#ifndef MOWRACE_INSTALLED_ASSETS
#define MOWRACE_INSTALLED_ASSETS ""
#endif

namespace {

struct Options {
  backend::ServerConfig config;
  std::optional<std::string> keyFile;
  std::optional<std::string> metricsKeyFile;
  std::optional<std::string> announceKeyFile;
  std::optional<std::string> assets;
  bool quiet = false;
};

void Usage(std::ostream& out) {
  out << "usage: mowrace-server [--listen HOST:PORT] [--db PATH|postgresql://...] [--api-key-file FILE]\n"
         "                      [--base-path /api] [--threads N] [--max-connections N] [--quiet]\n"
         "                      [--public-url URL] [--assets DIR] [--trusted-proxy ADDR]...\n"
         "                      [--metrics-key-file FILE] [--announce-key-file FILE]\n"
         "       mowrace-server backup --db FILE --to FILE\n"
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
         "  --min-body-rate BYTES/S  --body-grace MS\n"
         "                  after the grace (5000) a body must average at least this rate (1024) or its\n"
         "                  connection closes; 0 turns the rate off\n"
         "  --quiet         no access log (faults are still reported); otherwise one line per request:\n"
         "                  UTC time, client, method, path (never the query), status, bytes, duration\n"
         "  --trusted-proxy address of a reverse proxy whose X-Forwarded-For names the client (repeatable);\n"
         "                  from anyone else that header is ignored\n"
         "  --metrics-key-file  file holding the token for GET /metrics (sent as \"Authorization: Bearer\n"
         "                  TOKEN\"); otherwise MOWRACE_METRICS_KEY; with neither, /metrics is off\n"
         "  --announce-key-file  file holding the key room services announce themselves with (see\n"
         "                  mowrace-room --announce); otherwise MOWRACE_ANNOUNCE_KEY; with neither, the\n"
         "                  game is handed no room service and uses its default\n"
         "  --public-url    where players reach this server from outside, e.g. https://mowrace.example;\n"
         "                  the share page names itself by it (default MOWRACE_PUBLIC_URL, otherwise\n"
         "                  http://HOST:PORT of --listen)\n"
         "  --assets        the game's assets folder: the course names on the share page, the courses "
         "records\n"
         "                  may be set on, and the courses uploaded runs are driven again on to verify them\n"
         "                  (default: MOWRACE_ASSETS, or the installed game's; without one courses show by\n"
         "                  number, any course id is taken and nothing is verified)\n"
         "  --require-verified  keep only records whose run the server drove again and verified: a record\n"
         "                  that came without its step inputs is refused, so the rankings list proved runs\n"
         "  backup          copies a SQLite database (a running server may be writing it) to --to, which\n"
         "                  appears only once it is complete\n"
         "Health check: GET|HEAD /healthz   Share page: GET /share?user_id=N&track_id=N\n";
}

// Takes HOST:PORT or a port alone. "9000" and ":9000" both keep the host already in config, while
// "[::1]:9000" gives host "::1" and port 9000. The config may be partly changed when this returns
// false, so the caller must drop it.
bool ParseListen(const std::string& text, backend::ServerConfig& config) {
  const auto colon = text.rfind(':');
  std::string host = colon == std::string::npos ? config.host : text.substr(0, colon);
  const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
  // The brackets only keep an IPv6 address apart from the port; they are not part of the address.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!host.empty()) config.host = host;
  // With one to five digits and nothing else, stoi below can neither throw nor overflow: the most
  // it can see is 99999, which the last check rejects.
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
    } else if (arg == "--require-verified") {
      options.config.requireVerified = true;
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
    } else if (arg == "--trusted-proxy" && (v = value())) {
      in6_addr parsed{};
      if (inet_pton(AF_INET, v->c_str(), &parsed) != 1 && inet_pton(AF_INET6, v->c_str(), &parsed) != 1) {
        std::cerr << "mowrace-server: --trusted-proxy wants an IP address, got " << *v << "\n";
        return std::nullopt;
      }
      options.config.trustedProxies.push_back(*v);
    } else if (arg == "--announce-key-file" && (v = value())) {
      options.announceKeyFile = *v;
    } else if (arg == "--metrics-key-file" && (v = value())) {
      options.metricsKeyFile = *v;
    } else if (arg == "--base-path" && (v = value())) {
      options.config.basePath = *v;
    } else if (arg == "--threads" && (v = value())) {
      options.config.threads = std::atoi(v->c_str());
      if (options.config.threads < 1 || options.config.threads > 1024) {
        std::cerr << "mowrace-server: --threads wants 1 to 1024\n";
        return std::nullopt;
      }
    } else if (arg == "--min-body-rate" && (v = value())) {
      const long rate = std::atol(v->c_str());
      if (rate < 0) {
        std::cerr << "mowrace-server: --min-body-rate wants bytes per second\n";
        return std::nullopt;
      }
      options.config.minBodyBytesPerSecond = static_cast<size_t>(rate);
    } else if ((arg == "--idle-timeout" || arg == "--header-timeout" || arg == "--body-timeout" ||
                arg == "--body-grace") &&
               (v = value())) {
      const long ms = std::atol(v->c_str());
      if (ms < 1) {
        std::cerr << "mowrace-server: " << arg << " wants milliseconds\n";
        return std::nullopt;
      }
      auto& deadline = arg == "--idle-timeout"     ? options.config.idleTimeout
                       : arg == "--header-timeout" ? options.config.headerTimeout
                       : arg == "--body-grace"     ? options.config.bodyGrace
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

// Reads a token file the way the access key file is read.
std::string ReadKeyFile(const std::string& file) {
  return backend::ApiKey::Load(std::filesystem::path(file)).Value();
}

// mowrace-server backup --db FILE --to FILE
int Backup(int argc, char** argv) {
  std::optional<std::string> from, to;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--db") {
      from = argv[i + 1];
    } else if (arg == "--to") {
      to = argv[i + 1];
    } else {
      from.reset();
      break;
    }
  }
  if (!from || !to || argc % 2 != 0) {
    std::cerr << "usage: mowrace-server backup --db FILE --to FILE\n"
                 "  (PostgreSQL databases are backed up with pg_dump; see the README)\n";
    return 2;
  }
  if (from->starts_with("postgresql://") || from->starts_with("postgres://")) {
    std::cerr << "mowrace-server: back up a PostgreSQL database with pg_dump (see the README)\n";
    return 2;
  }
  try {
    backend::BackUpSqlite(from->starts_with("sqlite:") ? from->substr(7) : *from, *to);
  } catch (const std::exception& error) {
    std::cerr << "mowrace-server: " << error.what() << "\n";
    return 1;
  }
  std::cerr << "mowrace-server: backed up " << *from << " to " << *to << "\n";
  return 0;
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
  // A process may raise its soft limit up to the hard one without privileges. If either call fails
  // the server simply runs on with the limit it had.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "backup") return Backup(argc, argv);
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
    if (options->metricsKeyFile) {
      options->config.metricsKey = ReadKeyFile(*options->metricsKeyFile);
    } else if (const char* metricsKey = std::getenv("MOWRACE_METRICS_KEY"); metricsKey && *metricsKey) {
      options->config.metricsKey = metricsKey;
    }
    if (options->announceKeyFile) {
      options->config.announceKey = ReadKeyFile(*options->announceKeyFile);
    } else if (const char* announceKey = std::getenv("MOWRACE_ANNOUNCE_KEY"); announceKey && *announceKey) {
      options->config.announceKey = announceKey;
    }
    RaiseFileLimit();
    auto logMutex = std::make_shared<std::mutex>();
    auto log = [logMutex](const std::string& line) {
      // One write per line, newline included, so the daemon's other messages never land inside it.
      const std::string whole = line + '\n';
      std::lock_guard lock(*logMutex);
      std::cerr.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    };
    // The lines come escaped from the server, so a request cannot forge or colour a log line. Request
    // lines carry their own time; fault lines get it here.
    if (!options->quiet) options->config.accessLog = log;
    options->config.faultLog = [log](const std::string& line) {
      log(backend::UtcTimestamp(std::chrono::system_clock::now()) + " " + line);
    };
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
    NotifyServiceManager("READY=1");
    int signal = 0;
    sigwait(&stopSignals, &signal);
    NotifyServiceManager("STOPPING=1");
    std::cerr << "mowrace-server: stopping\n";
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "mowrace-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
