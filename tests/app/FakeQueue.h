// A message queue the test fills.
#pragma once

#include <deque>

#include "platform/WindowMessage.h"

class BG_FakeQueue : public BG_MessageQueue {
public:
    bool TakeMessage(BG_WindowMessage& message) override
    {
        ++mTakes;
        if (mMessages.empty()) {
            return false;
        }
        message = mMessages.front();
        mMessages.pop_front();
        return true;
    }
    void PostMessage(const BG_WindowMessage& message) override { mMessages.push_back(message); }

    std::deque<BG_WindowMessage> mMessages;
    int mTakes = 0;
};
