// Gradient noise over a permutation table, fractal sums and cellular distances.
#include "Noise.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"

// A seeded Fisher-Yates shuffle of 0..255, then doubled to 512 entries so Hash can add y without
// wrapping the first lookup.
Noise::Noise(uint64_t seed) : perm_(512), seed_(seed) {
    std::vector<int> p(256);
    for (int i = 0; i < 256; ++i) p[i] = i;
    Rng rng(seed);
    for (int i = 255; i > 0; --i) std::swap(p[i], p[rng.Int(0, i)]);
    for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

// The & masks keep negative coordinates in range. The result is a shuffled value in 0..255.
uint32_t Noise::Hash(int x, int y) const { return static_cast<uint32_t>(perm_[(perm_[x & 255] + y) & 511]); }

namespace {
// 6t^5 - 15t^4 + 10t^3: it runs from 0 to 1 with zero first and second derivatives at both ends,
// so cell borders do not show.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// Only the low three bits of the hash pick the direction.
double Grad(uint32_t h, double x, double y) {
    // Eight directions evenly round the circle.
    static const double g[8][2] = {{1, 0}, {0.7071, 0.7071}, {0, 1}, {-0.7071, 0.7071},
                                   {-1, 0}, {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
    const double* v = g[h & 7];
    return v[0] * x + v[1] * y;
}
}  // namespace

// Dots each corner's gradient with the offset to that corner, then blends bilinearly with faded
// weights. At integer points the result is exactly 0.
double Noise::At(double x, double y) const {
    int xi = static_cast<int>(std::floor(x));
    int yi = static_cast<int>(std::floor(y));
    double xf = x - xi;
    double yf = y - yi;
    double u = Fade(xf);
    double v = Fade(yf);
    double n00 = Grad(Hash(xi, yi), xf, yf);
    double n10 = Grad(Hash(xi + 1, yi), xf - 1, yf);
    double n01 = Grad(Hash(xi, yi + 1), xf, yf - 1);
    double n11 = Grad(Hash(xi + 1, yi + 1), xf - 1, yf - 1);
    double a = n00 + u * (n10 - n00);
    double b = n01 + u * (n11 - n01);
    // The factor 1.4 stretches the blended value toward the -1..1 range promised in the header.
    return (a + v * (b - a)) * 1.4;
}

// Dividing by the summed amplitudes keeps the result in the range of a single octave. For example,
// 3 octaves with gain 0.5 give norm 1 + 0.5 + 0.25 = 1.75.
double Noise::Fractal(double x, double y, int octaves, double gain) const {
    double sum = 0;
    double amp = 1;
    double norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattices do not line up.
        sum += amp * At(x + i * 17.31, y - i * 9.77);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

// Each unit cell holds one feature point, jittered within the cell by two hashes. Searching the
// 3x3 block of cells around the query finds the two nearest points.
void Noise::Cells(double x, double y, double& f1, double& f2) const {
    int xi = static_cast<int>(std::floor(x));
    int yi = static_cast<int>(std::floor(y));
    // 1e9 stands for "none yet", so the first distance found always replaces it.
    f1 = f2 = 1e9;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            uint32_t h = Hash(xi + dx, yi + dy);
            // A second hash at shifted coordinates gives the y jitter, so the x and y offsets
            // differ.
            uint32_t h2 = Hash(xi + dx + 101, yi + dy + 57);
            double px = xi + dx + (h & 255) / 255.0;
            double py = yi + dy + (h2 & 255) / 255.0;
            double d = std::hypot(px - x, py - y);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
}
