// Board drawing for previews.
#include "BoardArt.h"

#include <algorithm>
#include <cstdlib>

#include "BoardGeometry.h"
#include "Rng.h"

namespace boardart {

std::vector<Placed> Place(const layoutmap::Layout& layout) {
    layoutmap::Placement pl = layoutmap::Place(layout);
    std::vector<Placed> out;
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const layoutmap::Placed& t = pl.tiles[i];
        out.push_back({pl.centerx + t.xpos, pl.centery + t.ypos, 6 - t.zpos, layout.tiles[i].col, layout.tiles[i].row});
    }
    return out;
}

int ShadowFrame(const std::vector<Placed>& tiles, size_t i) {
    bool lowerDiagonal = false, lowerRight = false, lowerBelow = false;
    bool rightAligned = false, rightLower = false, belowSame = false;
    const Placed& a = tiles[i];
    for (const Placed& b : tiles) {
        int dz = b.z - a.z, dx = b.col - a.col, dy = b.row - a.row;
        if (dz == -1) {
            if ((dx == 1 || dx == 2) && (dy == 1 || dy == 2)) lowerDiagonal = true;
            if ((dx == 1 || dx == 2) && std::abs(dy) <= 1) lowerRight = true;
            if (std::abs(dx) <= 1 && (dy == 1 || dy == 2)) lowerBelow = true;
        } else if (dz == 0) {
            if (dx == 2 && dy == 0) rightAligned = true;
            if (dx == 2 && dy == 2) rightLower = true;
            if (dx == 0 && dy == 2) belowSame = true;
        }
    }
    int f = (lowerDiagonal ? 2 : 0) | (lowerRight ? 1 : 0) | (lowerBelow ? 4 : 0);
    if (rightAligned) f &= ~1;
    if (rightLower) f &= ~2;
    if (belowSame) f &= ~4;
    return f;
}

std::vector<int> Deal(int n, uint64_t seed) {
    std::vector<int> deck;
    for (int f = 0; f < 42; ++f) {
        bool bonus = (f >= 27 && f <= 30) || (f >= 35 && f <= 38);
        for (int k = 0; k < (bonus ? 1 : 4); ++k) deck.push_back(f);
    }
    Rng rng(seed);
    while (static_cast<int>(deck.size()) < n) {
        int f = rng.Int(0, 26);
        deck.push_back(f);
        deck.push_back(f);
    }
    for (int i = static_cast<int>(deck.size()) - 1; i > 0; --i) std::swap(deck[i], deck[rng.Int(0, i)]);
    deck.resize(n);
    return deck;
}

QImage Unkey(const QImage& keyed, const QColor& key) {
    QImage out = keyed.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key.rgb() | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xff000000u) == k) line[x] = 0;
        }
    }
    return out;
}

QImage WithMask(const QImage& colour, const QImage& mask) {
    QImage out = colour.convertToFormat(QImage::Format_ARGB32);
    QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* a = m.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) line[x] = (line[x] & 0x00ffffffu) | (uint32_t(a[x]) << 24);
    }
    return out;
}

void Draw(QPainter& p, const std::vector<Placed>& tiles, const std::vector<int>& faces, const Pictures& pics) {
    using namespace geometry;
    const int sw = kTileW + kThickness, sh = kTileH + kThickness;
    auto drawTile = [&](size_t i) {
        const Placed& t = tiles[i];
        int f = faces[i];
        p.drawImage(t.x, t.y, pics.tiles, (f % kSetCols) * kTileW, (f / kSetCols) * kTileH, kTileW, kTileH);
        if (t.z > 1 && !pics.shader.isNull()) {
            p.save();
            p.setOpacity(pics.shadeOpacity);
            p.drawImage(t.x, t.y, pics.shader, (t.z % 5) * kTileW, 0, kTileW, kTileH);
            p.restore();
        }
    };
    int top = 1;
    for (const Placed& t : tiles) top = std::max(top, t.z);
    for (int z = 1; z <= top; ++z) {
        if (z > 1 && !pics.shadows.isNull()) {
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (tiles[i].z == z) p.drawImage(tiles[i].x, tiles[i].y, pics.shadows, ShadowFrame(tiles, i) * sw, 0, sw, sh);
            }
        }
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].z == z) drawTile(i);
        }
    }
}

}  // namespace boardart
