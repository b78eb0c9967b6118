#!/usr/bin/env python3
# notify-listen.py SOCKET MARKER: the service manager's side of Type=notify for scripts/package-test.sh.
# Binds a datagram socket at SOCKET and waits up to 30 s for a daemon's "READY=1"; then writes MARKER
# and exits 0, else exits 1.
import socket
import sys
import time

path, marker = sys.argv[1], sys.argv[2]
sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
sock.bind(path)
sock.settimeout(0.5)
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    try:
        message = sock.recv(4096).decode(errors="replace")
    except socket.timeout:
        continue
    if "READY=1" in message.split("\n"):
        with open(marker, "w") as out:
            out.write(message)
        sys.exit(0)
sys.exit(1)
