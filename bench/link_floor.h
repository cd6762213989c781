#pragma once
// The floor of a transfer over the simulated device: every transaction's 5 ms pause plus the
// wire's time for its bytes (HID: 1 ms per 64-byte report each way; TCP: one loopback round trip
// of a plain socket, measured in the same run). Benchmarks report their times as ratios to it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "model/parameter_image.h"
#include "protocol/device_frame.h"
#include "support/link_rig.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto HidReportTime = 1ms;
constexpr double PauseMs = 5.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One loopback round trip of a small request and a row-sized answer over a plain TCP socket pair.
double LoopbackRoundTripMs()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int server = ::accept(listener, nullptr, nullptr);
    int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::uint8_t request[24] = {}, answer[312] = {}, buffer[400];
    constexpr int Rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        ::send(client, request, sizeof request, 0);
        for (std::size_t got = 0; got < sizeof request;) got += static_cast<std::size_t>(::recv(server, buffer, sizeof buffer, 0));
        ::send(server, answer, sizeof answer, 0);
        for (std::size_t got = 0; got < sizeof answer;) got += static_cast<std::size_t>(::recv(client, buffer, sizeof buffer, 0));
    }
    const double ms = Ms(Clock::now() - start) / Rounds;
    ::close(client);
    ::close(server);
    ::close(listener);
    return ms;
}

// The floor of the transactions of a device log from index `from` on.
double FloorMs(const std::vector<devsim::SimFrame>& log, std::size_t from, Wire wire, double tcpRoundTripMs, int* transactions)
{
    double floor = 0;
    int n = 0;
    for (std::size_t i = from; i < log.size(); ++i) {
        const devsim::SimFrame& f = log[i];
        const std::size_t request = f.payload.size() + 16;
        // The answer: a data reply carries what was asked for, anything else is an acknowledgement.
        std::size_t reply = 16;
        if (f.command == FrameCmdRead) {
            if (f.dataClass == ClassMusic) reply += InputRowSize;
            else if (f.dataClass == ClassOutput) reply += OutputRowSize;
            else reply += f.target == SysPoll ? 30 : 16;
        }
        floor += PauseMs;
        if (wire == Wire::Hid) {
            const double reports = static_cast<double>((request + 63) / 64 + (reply + 63) / 64);
            floor += reports * std::chrono::duration<double, std::milli>(HidReportTime).count();
        } else {
            floor += tcpRoundTripMs;
        }
        ++n;
    }
    if (transactions) *transactions = n;
    return floor;
}

// The floor of the transactions the device saw from index `from` on.
double FloorMs(const LinkRig& rig, std::size_t from, Wire wire, double tcpRoundTripMs, int* transactions)
{
    return FloorMs(rig.device.Log(), from, wire, tcpRoundTripMs, transactions);
}

// A run's transfers against their floors: each Add takes one transfer that started at `start` and
// whose frames begin at index `from` of the device's log; Report puts the counters up.
struct FloorTally {
    double ratioSum = 0, floorSum = 0;
    int transactions = 0;
    void Add(benchmark::State& state, const LinkRig& rig, std::size_t from, Wire wire, double rttMs, Clock::time_point start)
    {
        const double elapsed = Ms(Clock::now() - start);
        const double floor = FloorMs(rig, from, wire, rttMs, &transactions);
        state.SetIterationTime(elapsed / 1000.0);
        ratioSum += elapsed / floor;
        floorSum += floor;
    }
    void Report(benchmark::State& state) const
    {
        state.counters["transactions"] = transactions;
        state.counters["floor_ms"] = floorSum / static_cast<double>(state.iterations());
        state.counters["ratio_to_floor"] = ratioSum / static_cast<double>(state.iterations());
    }
};

}  // namespace
