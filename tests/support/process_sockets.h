#pragma once
// What the kernel shows of another process's TCP sockets: a test or a benchmark that runs the
// program as a process sees from outside when its connect to the device is under way.

// The process has a connect to 127.0.0.1:port under way (its request sent, no answer yet).
bool ConnectUnderWay(long pid, int port);
// How many such connects the process has under way (a port with a full backlog may keep some of
// its own filling connects waiting too).
int ConnectsUnderWay(long pid, int port);
