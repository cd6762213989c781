#pragma once
// The TCP client of the network link to the device's WIFI module, and its reachability test.
// The worker sends, receives, closes and reconnects through it during transactions; the UI
// thread connects and closes; the reachability thread runs PingStep. No buffer is shared between
// callers: the ping and the adapter comparison work on per-call data, so the reachability step
// and a connect on another thread may run at the same time.
//
// A stop of the worker (InterruptWaits) cuts the worker's own waits: a send or receive, and a
// reconnect of the worker's (ConnectOnWorker), its ping included. A ping or connect that another
// thread runs at that moment (the reachability step, a connect attempt, a firmware retry) is not
// the worker's and goes on to its own answer.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>

#include "link/net_probe.h"
#include "link/ping_thread.h"
#include "link/transport.h"

class CNet_Socket : public NetTransport {
public:
    static constexpr int DefaultTimeoutMs = 1000;
    static constexpr int PingLimitMs = 3000;
    static constexpr int ConnectLimitMs = 3000;
    static constexpr int StepWaitMs = 1000;
    static constexpr int PostUpdateWaitMs = 5000;
    static constexpr int PingPeriodMs = 500;
    static constexpr int ReceiveChunk = 400;
    static constexpr int SmallReceiveChunk = 16;

    // Starts the reachability thread (idle until StartPing). The socket, adapter source and
    // pinger must outlive this object.
    CNet_Socket(StreamSocket& socket, AdapterSource& adapters, Pinger& pinger);
    ~CNet_Socket() override;

    bool Connect() override;
    bool ConnectOnWorker() override;
    bool Close() override;
    bool Send(const std::uint8_t* data, int length) override;
    int Receive(int& count) override;
    int ReceiveSmall(int& count) override;
    bool SetReceiveTimeout(int ms) override;
    bool IsDeviceInSubnet() override;
    void InterruptWaits() override;
    void ResumeWaits() override;

    // One echo request to DeviceIpAddress with the 3000 ms limit; false at once when cut.
    bool Ping(std::stop_token cut = {});
    // One reachability step with the thread's run flag; answers the reachable flag.
    bool PingStep(const std::atomic<bool>& runFlag);
    // Makes this socket the thread's step target and starts its 500 ms timer.
    unsigned StartPing();
    // Stops the timer; with keep 0 also ends the reachability thread.
    void StopPing(int keep);
    // The program is ending: every ping and connect under way, on whatever thread, ends now and
    // later ones fail at once, so no thread of the link waits for the device any more.
    void Abort();

    bool IsReachable() const { return reachable_.load(); }
    void SetReachable(bool on) { reachable_ = on; }
    CPing_Net_Thread& PingThread() { return thread_; }

private:
    int ReceiveInto(int capacity, int& count);
    bool ConnectUnlessCut(std::stop_token cut);
    // The cut that the worker's connects take now.
    std::stop_token WorkerCut();

    StreamSocket& socket_;
    AdapterSource& adapters_;
    Pinger& pinger_;
    std::atomic<bool> reachable_{false};
    int sendTimeoutMs_ = DefaultTimeoutMs;
    int receiveTimeoutMs_ = DefaultTimeoutMs;
    // The cut of the worker's connects: requested by InterruptWaits, replaced by a fresh one by
    // ResumeWaits (a stop source cannot be undone, and a ping that took the old one stays cut).
    std::mutex workerCutMutex_;
    std::stop_source workerCut_;
    CPing_Net_Thread thread_;
};

// The adapter comparison: every octet position whose mask octet is 255 counts, and must match
// between the adapter's address and the device's; the adapter matches when at least one position
// counted and all counted positions matched. Unparsable addresses never match.
bool AdapterCoversAddress(const NetAdapter& adapter, const std::string& deviceAddress);
