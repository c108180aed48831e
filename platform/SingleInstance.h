// One running game per user: the first start holds an abstract Unix socket
// named after vendor, product, major version and user id; a second start
// connects to it to ask the first to come to the front, and then ends.
#pragma once

#include <cstddef>
#include <string>

// The variable that gives games an instance name of their own: games meet
// only those started with the same value, so tests run beside a game that is
// being played.
constexpr const char* kInstanceVariable = "CLAVORUNE_INSTANCE";
// Longer instance names are cut to this many bytes, so that the user id
// still fits in the socket's address.
constexpr std::size_t kMaxInstanceNameBytes = 64;

// "Tarnwickhold/Clavorune/2", followed by "/" and the instance name when the
// variable is set and not empty.
std::string BG_SingleInstanceName();

class BG_SingleInstance {
public:
    // The name of BG_SingleInstanceName.
    BG_SingleInstance();
    // The socket name; the user id is added.
    explicit BG_SingleInstance(std::string name);
    ~BG_SingleInstance();
    BG_SingleInstance(const BG_SingleInstance&) = delete;
    BG_SingleInstance& operator=(const BG_SingleInstance&) = delete;

    // True when this is the first start. False when a game of the same user
    // already holds the name; that game has then been asked to come to the front.
    bool Acquire();

    // Without waiting: true when a second start of the same user asked to
    // bring this game to the front since the last call.
    bool TakeRaiseRequest();

    const std::string& Name() const { return mName; }

private:
    std::string mName;
    int mListener = -1;
};
