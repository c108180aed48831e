#include "play/PseudoRandom.h"

#include <ctime>

BG_PseudoRandom::BG_PseudoRandom() : mState(static_cast<u32>(std::time(nullptr))) {}

BG_PseudoRandom gPseudoRandom;
