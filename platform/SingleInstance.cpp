#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// An abstract address: a leading zero byte, then the name (no file, gone
// with the process).
socklen_t AbstractAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// The other end belongs to this user: anyone can bind or connect to an
// abstract name, so the name alone proves nothing.
bool PeerIsThisUser(int socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

}  // namespace

std::string BG_SingleInstanceName()
{
    std::string name = "Tarnwickhold/Clavorune/2";
    const char* instance = std::getenv(kInstanceVariable);
    if (instance != nullptr && *instance != '\0') {
        name += "/" + std::string(instance).substr(0, kMaxInstanceNameBytes);
    }
    return name;
}

BG_SingleInstance::BG_SingleInstance() : BG_SingleInstance(BG_SingleInstanceName()) {}

BG_SingleInstance::BG_SingleInstance(std::string name) : mName(std::move(name) + "/" + std::to_string(getuid())) {}

BG_SingleInstance::~BG_SingleInstance()
{
    if (mListener >= 0) {
        close(mListener);
    }
}

bool BG_SingleInstance::Acquire()
{
    if (mListener >= 0) {
        return true;
    }
    sockaddr_un address;
    socklen_t length = AbstractAddress(mName, address);
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return true;  // no sockets at all: nothing can tell us apart, so run
    }
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener, 4) == 0) {
        mListener = listener;
        return true;
    }
    int bindError = errno;
    close(listener);
    if (bindError != EADDRINUSE) {
        return true;
    }

    int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) {
        return true;
    }
    bool ourGame = connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0 && PeerIsThisUser(client);
    if (ourGame) {
        const char request[] = "raise\n";
        ssize_t sent = send(client, request, sizeof request - 1, MSG_NOSIGNAL);
        (void)sent;
    }
    close(client);
    // A name held by another user's process is not our game: start anyway.
    return !ourGame;
}

bool BG_SingleInstance::TakeRaiseRequest()
{
    if (mListener < 0) {
        return false;
    }
    bool asked = false;
    for (;;) {
        int client = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            break;  // EAGAIN: no one waiting
        }
        if (PeerIsThisUser(client)) {
            asked = true;
        }
        close(client);
    }
    return asked;
}
