// One running game per user: the first start holds an abstract Unix socket
// named after vendor, product, major version and user id; a second start
// connects to it to ask the first to come to the front, and then ends.
#pragma once

#include <string>

class BG_SingleInstance {
public:
    // The socket name; the user id is added.
    explicit BG_SingleInstance(std::string name = "Tarnwickhold/Clavorune/2");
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
