#include "platform/AlsaPortTable.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <unordered_set>

#include "platform/MIDIBackend.h"

namespace {

constexpr std::size_t kMaxName = 31;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Removes a trailing " (digits)" or " (digits:digits)".
std::string WithoutAddress(const std::string& name)
{
    if (name.size() < 4 || name.back() != ')') {
        return name;
    }
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos) {
        return name;
    }
    const std::string inner = name.substr(open + 2, name.size() - open - 3);
    const std::size_t colon = inner.find(':');
    const std::string first = inner.substr(0, colon);
    const std::string second = colon == std::string::npos ? std::string("0") : inner.substr(colon + 1);
    auto digits = [](const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); };
    if (!digits(first) || !digits(second)) {
        return name;
    }
    return name.substr(0, open);
}

}  // namespace

std::string BG_AlsaBaseName(bool kernelClient, const std::string& clientName, const std::string& portName)
{
    std::string name = WithoutAddress(kernelClient ? portName : clientName);
    if (name.empty()) {
        name = WithoutAddress(kernelClient ? clientName : portName);
    }
    return name;
}

void BG_NumberDuplicateNames(std::vector<std::string>& names)
{
    std::unordered_set<std::string> used;
    for (std::string& name : names) {
        const std::string base = BG_CutUtf8(name, kMaxName);
        std::string candidate = base;
        for (u32 number = 2; used.count(candidate) != 0; ++number) {
            const std::string suffix = " " + std::to_string(number);
            candidate = BG_CutUtf8(base, kMaxName - suffix.size()) + suffix;
        }
        used.insert(candidate);
        name = candidate;
    }
}

u32 BG_AlsaPortTechnology(unsigned portType)
{
    const unsigned synth = SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SYNTHESIZER |
                           SND_SEQ_PORT_TYPE_DIRECT_SAMPLE | SND_SEQ_PORT_TYPE_SAMPLE;
    return (portType & synth) ? BG_MIDITechnology::Synth : BG_MIDITechnology::MidiPort;
}

void BG_AlsaPortTable::Update(const std::vector<BG_AlsaPort>& scan)
{
    for (BG_AlsaPort& known : mPorts) {
        known.mPresent = false;
    }
    for (const BG_AlsaPort& port : scan) {
        auto known = std::find_if(mPorts.begin(), mPorts.end(),
                                  [&](const BG_AlsaPort& p) { return p.mName == port.mName; });
        if (known == mPorts.end()) {
            mPorts.push_back(port);
            mPorts.back().mPresent = true;
        } else {
            *known = port;
            known->mPresent = true;
        }
    }
}
