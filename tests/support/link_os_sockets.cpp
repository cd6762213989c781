// The POSIX socket and probes of the platform layer, compiled into the core-level test support so
// that link tests can talk to the simulated device on 127.0.0.1 without the Qt layers.
#include "platform/os/tcp_socket.cpp"  // NOLINT(bugprone-suspicious-include)
#include "platform/os/adapter_list.cpp"  // NOLINT(bugprone-suspicious-include)
#include "platform/os/system_pinger.cpp"  // NOLINT(bugprone-suspicious-include)
