#include "state/DataIdentifier.h"

#include <cstdio>
#include <random>

namespace {
// Identities are made while authoring, not during play, so they draw from a generator of their
// own and leave the run's seeded gameplay generator untouched.
std::mt19937_64& IdGenerator() {
    static std::mt19937_64 gen = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return gen;
}
}  // namespace

std::string DataIdentifier::NewID() {
    auto& gen = IdGenerator();
    unsigned long long hi = gen(), lo = gen();
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", hi, lo);
    return std::string(text, 32);
}

void DataIdentifier::ResetID() {
    UniqueID = NewID();
}
