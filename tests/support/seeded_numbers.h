#pragma once

#include <random>

/// Whole numbers drawn from one seed, so that a failing run of a random test can be replayed.
class SeededNumbers {
public:
    explicit SeededNumbers(unsigned seed) : the_engine(seed) {}

    /// A number from `low` to `high`, both included.
    int operator()(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(the_engine);
    }

private:
    std::mt19937 the_engine;
};
