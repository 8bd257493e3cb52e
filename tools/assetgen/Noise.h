// Smooth noise for the procedural backgrounds: seeded gradient noise, its fractal sum, and cellular
// (Worley) distances. Deterministic for a given seed.
#pragma once

#include <cstdint>
#include <vector>

class Noise {
public:
    explicit Noise(uint64_t seed);

    // Gradient noise, roughly in -1..1, with features about one unit apart.
    double At(double x, double y) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` times the amplitude of the last;
    // normalised to roughly -1..1.
    double Fractal(double x, double y, int octaves, double gain = 0.5) const;
    // Distances to the nearest and second nearest feature point of a jittered unit grid.
    void Cells(double x, double y, double& f1, double& f2) const;

private:
    uint32_t Hash(int x, int y) const;
    std::vector<int> perm_;
    uint64_t seed_;
};
