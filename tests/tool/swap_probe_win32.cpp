// SPDX-License-Identifier: MIT
// Windows has neither signals sent by another process nor a preloaded
// library: the tests that need them skip.
#include "swap_probe.h"

namespace swap_probe {

const char* WhyNoSignals() {
    return "Windows has no signals that another process sends";
}
const char* WhyNoPreload() {
    return "Windows has no library preloaded into a program";
}
const char* WhyNoIgnoredSignals() {
    return WhyNoSignals();
}
std::vector<Signal> EndingSignals() {
    return {};
}

struct Duv::State {};

Duv::Duv(const Launch&) : state_(std::make_unique<State>()) {}
Duv::~Duv() = default;
bool Duv::started() const {
    return false;
}
void Duv::Write(const std::string&) {}
void Duv::CloseInput() {}
void Duv::Send(int) {}
bool Duv::EndsWithin(int) {
    return true;
}
int Duv::Wait() {
    return -1;
}

}  // namespace swap_probe
