#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/Scripts.h"
#include "backend/ServerConfig.h"
#include "backend/Storage.h"

namespace backend {

// The game's HTTP server, runnable inside any process: the standalone daemon uses it, and the game
// starts one on loopback when no server address is configured.
//
//   backend::ServerConfig config;
//   config.database = dataDir / "server.sqlite";
//   backend::EmbeddedServer server(config);
//   int port = server.Start();   // http://127.0.0.1:<port>/api/…
class EmbeddedServer {
 public:
  // Opens (and creates or migrates) config.database. Throws for a public address that is not http(s)
  // and for an assets folder whose course names cannot be read.
  explicit EmbeddedServer(ServerConfig config);
  // With no script table, the game's own scripts, re-driving uploaded runs over the courses in the
  // configured assets folder.
  EmbeddedServer(ServerConfig config, std::shared_ptr<Storage> storage,
                 std::optional<ScriptTable> scripts = {});
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Binds and starts answering on background threads; returns the bound port. Throws when the
  // address cannot be bound.
  int Start();
  // Stops accepting, finishes the requests in progress and joins the threads. Safe to call twice.
  void Stop();

  int Port() const;
  // "http://host:port" followed by the base path: what the game's channel needs.
  std::string BaseUrl() const;
  // The share page's address, without its query: the public address followed by "/share". Empty
  // before Start.
  std::string ShareUrl() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
