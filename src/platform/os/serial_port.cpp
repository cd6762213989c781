/*
 * Drives one serial line through termios for the link layer. Open holds the port with an exclusive
 * flock and TIOCEXCL. The descriptor sits in an atomic, so Close can swap it out while the wait,
 * write and read paths each keep their own snapshot. SetSettings puts the line in raw mode with
 * non-blocking reads, so a caller waits in WaitEvent for Received and then takes bytes one by one
 * with ReadByte. The eventfd made at construction lets Wake end that wait from another thread.
 * Time-outs arrive in link milliseconds and pass through RealMs before reaching poll.
 */
#include "platform/os/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "link/link_clock.h"

namespace {

struct BaudCode {
    int rate;
    speed_t code;
};
// Only these rates are supported: GetSettings leaves baudRate unchanged for any other line speed,
// and SetSettings refuses it with EINVAL.
constexpr BaudCode BaudCodes[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},   {9600, B9600},
                                  {19200, B19200},   {38400, B38400},   {57600, B57600}, {115200, B115200},
                                  {230400, B230400}, {460800, B460800}, {921600, B921600}};

// Converts link milliseconds to poll's wall-clock milliseconds, rounded up and clamped to 1 ms
// through one day. Zero or less stays 0, so poll returns at once.
int RealMs(std::int64_t linkMs)
{
    if (linkMs <= 0) return 0;
    const auto real = std::chrono::ceil<std::chrono::milliseconds>(LinkTime().ToReal(linkMs)).count();
    return static_cast<int>(std::clamp<long long>(real, 1, 24LL * 3600 * 1000));
}

}  // namespace

// If eventfd fails, wakeFd_ stays negative and poll ignores that slot, so waits can no longer be
// cut short.
PosixSerialDevice::PosixSerialDevice() { wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

PosixSerialDevice::~PosixSerialDevice()
{
    Close();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool PosixSerialDevice::Open(const std::string& portName)
{
    Close();
    if (portName.empty()) return false;
    // "ttyUSB0" becomes "/dev/ttyUSB0"; a name containing a slash is used as given.
    const std::string path = portName.find('/') == std::string::npos ? "/dev/" + portName : portName;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = errno;
        return false;
    }
    // Fails when another open description already holds the flock, or when the node is not a
    // terminal.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !::isatty(fd)) {
        lastError_ = errno ? errno : ENOTTY;
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);  // no further opens of the port (best effort)
    fd_ = fd;
    return true;
}

void PosixSerialDevice::Close()
{
    // The exchange lets only one of two racing Close calls see the descriptor and close it.
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}

bool PosixSerialDevice::IsOpen() { return fd_ >= 0; }

bool PosixSerialDevice::SetTimeouts(const SerialTimeouts& timeouts)
{
    // Kept even while closed and read only by Write; the result only says whether the port is
    // open.
    timeouts_ = timeouts;
    return fd_ >= 0;
}

bool PosixSerialDevice::SetEventMask(unsigned) { return fd_ >= 0; }

bool PosixSerialDevice::GetSettings(SerialSettings& settings)
{
    termios tio{};
    if (fd_ < 0 || ::tcgetattr(fd_, &tio) != 0) {
        lastError_ = fd_ < 0 ? EBADF : errno;
        return false;
    }
    const speed_t speed = cfgetospeed(&tio);
    for (const BaudCode& b : BaudCodes)
        if (b.code == speed) settings.baudRate = b.rate;
    switch (tio.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
    }
    // 'M' and 'S' set through CMSPAR read back as 'O' and 'E', because CMSPAR is not examined
    // here.
    settings.parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return true;
}

bool PosixSerialDevice::SetSettings(const SerialSettings& settings)
{
    termios tio{};
    if (fd_ < 0 || ::tcgetattr(fd_, &tio) != 0) {
        lastError_ = fd_ < 0 ? EBADF : errno;
        return false;
    }
    const BaudCode* baud = std::find_if(std::begin(BaudCodes), std::end(BaudCodes),
                                        [&](const BaudCode& b) { return b.rate == settings.baudRate; });
    if (baud == std::end(BaudCodes)) {
        lastError_ = EINVAL;
        return false;
    }
    // cfmakeraw turns off echo, line editing and character translation. The mask then clears size,
    // parity, stop bits and hardware flow control before the requested ones are set. CLOCAL
    // ignores modem lines, and CREAD enables the receiver.
    cfmakeraw(&tio);
    cfsetispeed(&tio, baud->code);
    cfsetospeed(&tio, baud->code);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (settings.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    // Any data-bit count other than 5, 6 or 7 becomes 8. A parity other than 'E', 'O', 'M' or 'S'
    // stays none.
    default: tio.c_cflag |= CS8; break;
    }
    if (settings.parity == 'E') tio.c_cflag |= PARENB;
    if (settings.parity == 'O') tio.c_cflag |= PARENB | PARODD;
#ifdef CMSPAR
    if (settings.parity == 'M') tio.c_cflag |= PARENB | PARODD | CMSPAR;
    if (settings.parity == 'S') tio.c_cflag |= PARENB | CMSPAR;
#endif
    if (settings.stopBits == 2) tio.c_cflag |= CSTOPB;
    // With VMIN and VTIME both 0, a read returns at once with whatever has arrived, possibly
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    if (settings.rtsOn) {
        int rts = TIOCM_RTS;
        ::ioctl(fd_, TIOCMBIS, &rts);  // lines without modem control (pseudo-terminals) have none
    }
    return true;
}

bool PosixSerialDevice::SetBuffers(std::size_t, std::size_t) { return fd_ >= 0; }

void PosixSerialDevice::Purge()
{
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

SerialWait PosixSerialDevice::WaitEvent(int timeoutMs)
{
    const int fd = fd_;
    if (fd < 0) return SerialWait::Failed;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int n = ::poll(fds, 2, RealMs(timeoutMs));
    if (n < 0) {
        // A signal ends the wait as a time-out, so the caller simply waits again.
        if (errno == EINTR) return SerialWait::TimedOut;
        lastError_ = errno;
        return SerialWait::Failed;
    }
    // The wake is checked first. One read resets the eventfd counter to zero, so several Wake
    // calls made before it end only one wait.
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
        return SerialWait::Woken;
    }
    // A line that hung up stays readable (at end of file) for ever: it counts as lost first.
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
        lastError_ = EIO;
        return SerialWait::Failed;
    }
    if (fds[0].revents & POLLIN) return SerialWait::Received;
    return SerialWait::TimedOut;
}

void PosixSerialDevice::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

IoStatus PosixSerialDevice::Write(const std::uint8_t* data, std::size_t n)
{
    const int fd = fd_;
    if (fd < 0) return IoStatus::Closed;
    // With writeConstant 50, writeMultiplier 2 and 10 bytes, the budget is 70 link ms; a budget of
    // zero or less still allows 1 ms.
    const std::int64_t budget = timeouts_.writeConstant + static_cast<std::int64_t>(timeouts_.writeMultiplier) * n;
    const std::int64_t deadline = LinkTime().NowMs() + std::max<std::int64_t>(budget, 1);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) {
            lastError_ = errno;
            return IoStatus::Failed;
        }
        const std::int64_t left = deadline - LinkTime().NowMs();
        if (left <= 0) return IoStatus::TimedOut;
        // The poll result is ignored: the loop retries the write and checks the deadline again.
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, RealMs(left));
    }
    return IoStatus::Ok;
}

IoStatus PosixSerialDevice::ReadByte(std::uint8_t& byte)
{
    const int fd = fd_;
    if (fd < 0) return IoStatus::Closed;
    const ssize_t r = ::read(fd, &byte, 1);
    if (r == 1) return IoStatus::Ok;
    // In raw mode without a minimum count an empty line reads as 0 bytes; a hang-up shows in the
    // next wait.
    if (r == 0 || errno == EAGAIN || errno == EINTR) return IoStatus::TimedOut;
    lastError_ = errno;
    return IoStatus::Failed;
}

// Texts the errno saved by the most recent failure on any thread; before any failure it is 0.
std::string PosixSerialDevice::LastErrorText() { return std::strerror(lastError_); }
