#pragma once

#include <string_view>

// Tells the service manager how the daemon is doing when it runs under one that asked
// (systemd's Type=notify sets NOTIFY_SOCKET): "READY=1" once it answers, "STOPPING=1" when it
// stops. Without NOTIFY_SOCKET it does nothing. Returns false when the message could not be sent.
bool NotifyServiceManager(std::string_view state);
