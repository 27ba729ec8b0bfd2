#pragma once
// The OLA output sends through OLA's client library (libola, libprotobuf), which lives in a
// module of its own (modules/ola, corvela-ola.so) that the desk loads when an OLA output is first
// made: most shows never switch OLA on and carry none of it. This is the whole of what the desk
// and the module share.

#include "output/network_sender.h"

#include <cstdint>

namespace corvela {

inline constexpr std::uint16_t kOlaRpcPort = 9010;

// The module's one entry point: a new transport, which the caller owns, that sends frames to the
// universe of the olad listening on 127.0.0.1:rpcPort.
using MakeOlaTransport = NetworkTransport* (*)(int universe, std::uint16_t rpcPort);
inline constexpr char kMakeOlaTransportSymbol[] = "corvelaMakeOlaTransport";
inline constexpr char kOlaModuleName[] = "corvela-ola";

} // namespace corvela
