// The instruction pages' pictures.
// Index:
//   Canvas, Shot, Label, Arrow       the frame of a picture and its parts
//   Board                            a small board in the real tile set with the game's marks
//   <one function per picture>       in the order of the pages
//   Picture                          by name
#include "HelpPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "BoardArt.h"
#include "Composite.h"
#include "LayoutMap.h"
#include "Paint.h"
#include "Places.h"

namespace help {
namespace {

using composite::Frame;
using composite::Unkeyed;

QImage Canvas(const Style& st, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    paint::Setup(p);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, paint::Mix(st.Colour("paper"), st.Colour("paper_dark"), 0.45));
    g.setColorAt(1, paint::Mix(st.Colour("paper"), st.Colour("paper_dark"), 0.7));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(st.Colour("gold_dark"), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.75, 0.75, size.width() - 1.5, size.height() - 1.5));
    return img;
}

// A view of a screen, scaled into `target` keeping its proportions, with an edge and a shadow.
QRectF Shot(QPainter& p, const QImage& img, const QRectF& box) {
    const double s = std::min(box.width() / img.width(), box.height() / img.height());
    const QSizeF size(img.width() * s, img.height() * s);
    const QRectF r(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRect(r.translated(3, 3));
    p.drawImage(r, img.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.restore();
    return r;
}

void Label(QPainter& p, const Style& st, const QRectF& box, const QString& text, int px = 11) {
    QFont f = st.Sans(px, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    paint::CentredText(p, box, text, f, st.Colour("ink"));
}

void Arrow(QPainter& p, const Style& st, QPointF from, QPointF to) {
    p.save();
    p.setPen(QPen(st.Colour("lacquer"), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    QLineF l(to, from);
    l.setLength(9);
    QLineF a = l, b = l;
    a.setAngle(l.angle() + 30);
    b.setAngle(l.angle() - 30);
    p.drawLine(a);
    p.drawLine(b);
    p.restore();
}

// ---- small boards ----

enum class Mark { None, Free, Blocked, Selected, Hinted, Glow };

struct T {
    int col, row, z, face;
    Mark mark = Mark::None;
};

// Draws tiles of grid cells (half tiles) and heights, in the order the board draws them, with their
// drop shadows and layer shades, then the marks. Returns the face rectangle of each tile, in order.
std::vector<QRectF> Board(QPainter& p, const Assets& a, QPointF origin, double scale, const std::vector<T>& tiles, int set = 0) {
    std::vector<layoutmap::Tile> order;
    for (const T& t : tiles) order.push_back({t.z - 1, t.col, t.row});
    layoutmap::SortForDrawing(order);
    std::vector<boardart::Placed> placed;
    std::vector<int> faces;
    std::vector<size_t> index;  // placed -> tiles
    int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
    for (const layoutmap::Tile& o : order) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].col == o.col && tiles[i].row == o.row && tiles[i].z == o.layer + 1) {
                const int x = tiles[i].col * 21 + (tiles[i].z - 1) * 6, y = tiles[i].row * 27 - (tiles[i].z - 1) * 6;
                placed.push_back({x, y, tiles[i].z, tiles[i].col, tiles[i].row});
                faces.push_back(tiles[i].face);
                index.push_back(i);
                minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x + 54), maxY = std::max(maxY, y + 66);
            }
        }
    }
    for (auto& t : placed) t.x -= minX, t.y -= minY;
    QImage art = paint::Canvas(maxX - minX, maxY - minY);
    {
        QPainter q(&art);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        boardart::Pictures pics;
        pics.tiles = boardart::Unkey(a.tileSets[set], a.style.Key());
        pics.shadows = boardart::WithMask(a.output.Picture("Pictures/shadow.bmp"), a.output.Picture("Pictures/shadow_mask.bmp"));
        pics.shader = boardart::Unkey(a.output.Picture("Pictures/shader.bmp"), a.style.Key());
        boardart::Draw(q, placed, faces, pics);
        const QImage selector = Unkeyed(a, "Pictures/selector.bmp");
        const QImage hint = Unkeyed(a, "Pictures/hintborder.bmp");
        for (size_t k = 0; k < placed.size(); ++k) {
            const Mark m = tiles[index[k]].mark;
            const QPointF at(placed[k].x + 6, placed[k].y);
            if (m == Mark::Selected) {
                q.save();
                q.setOpacity(0.5);
                q.drawImage(at, Frame(selector, 10, 3, 6));
                q.restore();
            } else if (m == Mark::Hinted) {
                q.drawImage(at, Frame(hint, 3, 1, 2));
            }
        }
    }
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    p.drawImage(0, 0, art);
    p.restore();
    std::vector<QRectF> faceRects(tiles.size());
    for (size_t k = 0; k < placed.size(); ++k) {
        faceRects[index[k]] = QRectF(origin + QPointF((placed[k].x + 6) * scale, placed[k].y * scale), QSizeF(42 * scale, 54 * scale));
    }
    // Free and blocked marks: a ring and a badge in the top right corner.
    const QColor green = a.style.Colour("jade"), red = a.style.Colour("lacquer");
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Mark m = tiles[i].mark;
        const QRectF f = faceRects[i];
        if (m == Mark::Free || m == Mark::Glow) {
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(paint::WithAlpha(m == Mark::Free ? green : a.style.Colour("glow"), 220), 3));
            p.drawRoundedRect(f.adjusted(1, 1, -1, -1), 4, 4);
            p.restore();
        }
        if (m == Mark::Free || m == Mark::Blocked) {
            const QPointF c = f.topRight() + QPointF(-3, 3);
            p.save();
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(m == Mark::Free ? green : red);
            p.drawEllipse(c, 7, 7);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (m == Mark::Free) {
                p.drawPolyline(QPolygonF({c + QPointF(-3.5, 0), c + QPointF(-1, 3), c + QPointF(3.5, -2.5)}));
            } else {
                p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
                p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
            }
            p.restore();
        }
    }
    return faceRects;
}

// Marks every tile free or blocked by the classic rule (or the easy game's) of the given tiles.
std::vector<T> MarkByRule(std::vector<T> tiles, bool easy) {
    for (T& t : tiles) {
        bool covered = false, left = false, right = false;
        for (const T& o : tiles) {
            const int dx = o.col - t.col, dy = o.row - t.row, dz = o.z - t.z;
            if (dz == 1 && std::abs(dx) <= 1 && std::abs(dy) <= 1) covered = true;
            if (dz == 0 && dx == -2 && std::abs(dy) <= 1) left = true;
            if (dz == 0 && dx == 2 && std::abs(dy) <= 1) right = true;
        }
        const bool free = !covered && (easy || !(left && right));
        t.mark = free ? Mark::Free : Mark::Blocked;
    }
    return tiles;
}

// Size of a board at scale 1, for centring.
QSizeF BoardSize(const std::vector<T>& tiles) {
    int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
    for (const T& t : tiles) {
        const int x = t.col * 21 + (t.z - 1) * 6, y = t.row * 27 - (t.z - 1) * 6;
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x + 54), maxY = std::max(maxY, y + 66);
    }
    return QSizeF(maxX - minX, maxY - minY);
}

std::vector<QRectF> CentredBoard(QPainter& p, const Assets& a, const QRectF& box, double scale, const std::vector<T>& tiles,
                                 int set = 0) {
    const QSizeF s = BoardSize(tiles) * scale;
    return Board(p, a, box.center() - QPointF(s.width() / 2, s.height() / 2), scale, tiles, set);
}

QImage Pointer(const Assets& a, int frame) { return Frame(Unkeyed(a, "Pictures/cursor.bmp"), 9, 1, frame); }

// ---- the pictures ----

using Painter = std::function<void(QPainter&, const Assets&, QSize)>;

void Intro(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::IntroScreen(a, 0, 1, "CLASSIC SOLITAIRE MAHJONGG", false);
    Shot(p, screen.copy(150, 140, 518, 450), QRectF(12, 14, size.width() - 24, size.height() - 52));
    Label(p, a.style, QRectF(0, size.height() - 34, size.width(), 20), "POINT AT A GAME, THEN CLICK IT");
}

void Classic(QPainter& p, const Assets& a, QSize size) {
    const double w = (size.width() - 36) / 2.0;
    const QImage unlimited = composite::GameScreen(a, composite::Game{.column = "classic"}).copy(0, 0, 130, 200);
    const QImage limited = composite::GameScreen(a, composite::Game{.column = "medium"}).copy(0, 0, 130, 200);
    Shot(p, limited, QRectF(12, 20, w, 260));
    Shot(p, unlimited, QRectF(24 + w, 20, w, 260));
    Label(p, a.style, QRectF(12, 290, w, 18), "LIMITED");
    Label(p, a.style, QRectF(12, 306, w, 18), "LIGHTS COUNT THE USES", 9);
    Label(p, a.style, QRectF(24 + w, 290, w, 18), "UNLIMITED");
    Label(p, a.style, QRectF(24 + w, 306, w, 18), "NO LIMIT", 9);
    Label(p, a.style, QRectF(0, 338, size.width(), 18), "CLASSIC: NO HELP AT ALL", 11);
}

void Screen(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::GameScreen(a, composite::Game{.layout = 0, .tileSet = 0, .background = 0, .seed = 3, .removed = 12,
                                                                   .column = "classic"});
    Shot(p, screen, QRectF(10, 12, size.width() - 20, 232));
    Shot(p, screen.copy(0, 526, 130, 42), QRectF(30, 262, size.width() - 60, 80));
    Label(p, a.style, QRectF(0, 348, size.width(), 18), "LOAD  -  SAVE  -  STATISTICS  -  HELP", 10);
}

void Load(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::LoadGameScreen(a);
    Shot(p, screen.copy(240, 130, 450, 340), QRectF(10, 14, size.width() - 20, 240));
    const QImage column = composite::GameScreen(a, composite::Game{.column = "classic"});
    Shot(p, column.copy(0, 526, 66, 42), QRectF(80, 272, size.width() - 160, 64));
    Label(p, a.style, QRectF(0, 342, size.width() / 2.0 + 2, 18), "LOAD", 10);
    Label(p, a.style, QRectF(size.width() / 2.0 - 2, 342, size.width() / 2.0, 18), "SAVE", 10);
}

void Options(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::OptionsScreen(a, true, true, 50, "CHANGE LAYOUT");
    Shot(p, screen.copy(150, 149, 516, 440), QRectF(10, 14, size.width() - 20, size.height() - 50));
    Label(p, a.style, QRectF(0, size.height() - 32, size.width(), 18), "THE OPTIONS SCREEN");
}

void Free(QPainter& p, const Assets& a, QSize size) {
    // A row of five with one tile on its middle, and a pair of tiles lower down.
    const std::vector<T> board = {{0, 0, 1, 4}, {2, 0, 1, 13}, {4, 0, 1, 22}, {6, 0, 1, 31}, {8, 0, 1, 39},
                                  {4, 0, 2, 40}, {2, 3, 1, 6},  {4, 3, 1, 33}};
    Label(p, a.style, QRectF(0, 8, size.width(), 18), "CLASSIC GAMES");
    CentredBoard(p, a, QRectF(0, 26, size.width(), 150), 0.88, MarkByRule(board, false));
    Label(p, a.style, QRectF(0, 196, size.width(), 18), "EASY GAME");
    CentredBoard(p, a, QRectF(0, 214, size.width(), 150), 0.88, MarkByRule(board, true));
}

void Match(QPainter& p, const Assets& a, QSize size) {
    const struct {
        int left, right;
        bool match;
        const char* text;
    } rows[] = {{2, 2, true, "SAME SUIT, SAME NUMBER"}, {33, 33, true, "SAME WIND"}, {27, 29, true, "ANY TWO FLOWERS"},
                {35, 38, true, "ANY TWO SEASONS"},   {2, 11, false, "NOT A PAIR"}};
    const double scale = 0.85;
    for (int i = 0; i < 5; ++i) {
        const double y = 12 + i * 72;
        CentredBoard(p, a, QRectF(8, y, 110, 60), scale, {{0, 0, 1, rows[i].left}});
        CentredBoard(p, a, QRectF(92, y, 110, 60), scale, {{0, 0, 1, rows[i].right}});
        QFont f = a.style.Serif(26, true);
        paint::CentredText(p, QRectF(86, y, 30, 56), rows[i].match ? "=" : QString(QChar(0x2260)), f,
                           rows[i].match ? a.style.Colour("jade") : a.style.Colour("lacquer"));
        QFont l = a.style.Sans(11, true);
        p.setFont(l);
        p.setPen(a.style.Colour("ink"));
        p.drawText(QRectF(200, y, size.width() - 206, 56), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, rows[i].text);
    }
}

void Hint(QPainter& p, const Assets& a, QSize size) {
    // The only free pair: the two ends with the same face.
    const std::vector<T> board = {{0, 0, 1, 7},                {2, 0, 1, 16}, {4, 0, 1, 34}, {6, 0, 1, 25, Mark::Hinted},
                                  {0, 2, 1, 25, Mark::Hinted}, {2, 2, 1, 40}, {4, 2, 1, 7},  {6, 2, 1, 12},
                                  {2, 1, 2, 30}};
    CentredBoard(p, a, QRectF(0, 14, size.width(), 170), 1.0, board);
    Label(p, a.style, QRectF(0, 190, size.width(), 18), "A HINT: THE PAIR RINGED IN GOLD");
    const char* files[] = {"hint_btn.bmp", "shuffle_btn.bmp", "undo_btn.bmp", "redo_btn.bmp"};
    for (int i = 0; i < 4; ++i) {
        const QImage b = Frame(Unkeyed(a, QString("Pictures/buttons/") + files[i]), 1, 4, i == 1 ? 2 : 0);
        p.drawImage(QPointF(i % 2 ? size.width() / 2.0 + 8 : size.width() / 2.0 - 8 - b.width(), 226 + (i / 2) * 54), b);
    }
    const QImage glow = Unkeyed(a, "Pictures/buttons/shufflehighlight.bmp");
    p.drawImage(QPointF(size.width() / 2.0 + 8 - 14, 226 - 10), Frame(glow, 3, 1, 2));
    p.drawImage(QPointF(size.width() / 2.0 + 8, 226), Frame(Unkeyed(a, "Pictures/buttons/shuffle_btn.bmp"), 1, 4, 2));
    Label(p, a.style, QRectF(0, 338, size.width(), 18), "NO PAIR FREE: THE SHUFFLE BUTTON GLOWS", 10);
}

void Goal(QPainter& p, const Assets& a, QSize size) {
    std::vector<T> before = {{0, 0, 1, 3, Mark::Selected}, {2, 0, 1, 19}, {4, 0, 1, 28}, {6, 0, 1, 12},
                             {0, 2, 1, 35},                {2, 2, 1, 40}, {4, 2, 1, 21}, {6, 2, 1, 3, Mark::Glow}};
    CentredBoard(p, a, QRectF(0, 10, size.width(), 150), 1.0, before);
    Arrow(p, a.style, QPointF(size.width() / 2.0, 166), QPointF(size.width() / 2.0, 196));
    std::vector<T> after;
    for (const T& t : before) {
        if (t.face != 3) after.push_back({t.col, t.row, t.z, t.face});
    }
    CentredBoard(p, a, QRectF(0, 200, size.width(), 150), 1.0, after);
    Label(p, a.style, QRectF(0, 354, size.width(), 18), "A FREE TILE AND ITS FREE PARTNER");
}

void Tools(QPainter& p, const Assets& a, QSize) {
    const QImage screen = composite::GameScreen(a, composite::Game{.layout = 6, .tileSet = 3, .background = 7, .seed = 5, .column = "tools"});
    Shot(p, screen.copy(0, 10, 128, 290), QRectF(10, 12, 150, 340));
    const char* names[] = {"CLONE", "EASY PICK", "FLIP", "SWAP"};
    for (int i = 0; i < 4; ++i) {
        const double y = 22 + i * 84;
        const QImage ptr = Pointer(a, 1 + i);
        p.drawImage(QRectF(200, y, 64, 64), ptr.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        Label(p, a.style, QRectF(172, y + 62, 140, 16), names[i], 10);
    }
    Label(p, a.style, QRectF(0, 356, 170, 16), "USES LEFT", 10);
}

void ToolUse(QPainter& p, const Assets& a, QSize) {
    const double s = 0.72;
    struct Row {
        int pointer;
        const char* name;
        std::vector<T> before, after;
    };
    const Row rows[] = {
        {3, "FLIP", {{0, 0, 1, 5}, {0, 0, 2, 31}}, {{0, 0, 1, 31}, {0, 0, 2, 5}}},
        {2, "EASY PICK", {{0, 0, 1, 23, Mark::Selected}, {2, 0, 1, 9}, {4, 0, 1, 23}}, {{0, 0, 1, 23, Mark::Hinted}, {2, 0, 1, 9}, {4, 0, 1, 23, Mark::Hinted}}},
        {1, "CLONE", {{0, 0, 1, 39}, {2, 0, 1, 14}, {4, 0, 1, 14}}, {{0, 0, 1, 39}, {2, 0, 1, 39}, {4, 0, 1, 39}}},
        {4, "SWAP", {{0, 0, 1, 1}, {2, 0, 1, 34}}, {{0, 0, 1, 34}, {2, 0, 1, 1}}},
    };
    for (int i = 0; i < 4; ++i) {
        const double y = 8 + i * 92;
        p.drawImage(QRectF(6, y + 10, 40, 40), Pointer(a, rows[i].pointer).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        Label(p, a.style, QRectF(0, y + 54, 54, 16), rows[i].name, 8);
        CentredBoard(p, a, QRectF(52, y, 120, 80), s, rows[i].before);
        Arrow(p, a.style, QPointF(176, y + 38), QPointF(196, y + 38));
        CentredBoard(p, a, QRectF(196, y, 120, 80), s, rows[i].after);
    }
}

void Wild(QPainter& p, const Assets& a, QSize size) {
    const std::vector<T> board = {{0, 0, 1, 8},  {2, 0, 1, 42, Mark::Glow}, {4, 0, 1, 17}, {6, 0, 1, 26},
                                  {0, 2, 1, 32}, {2, 2, 1, 40},             {4, 2, 1, 8},  {6, 2, 1, 42, Mark::Glow}};
    CentredBoard(p, a, QRectF(0, 10, size.width(), 150), 1.0, board);
    Label(p, a.style, QRectF(0, 160, size.width(), 18), "A PAIR OF WILD CARDS");
    Arrow(p, a.style, QPointF(size.width() / 2.0, 182), QPointF(size.width() / 2.0, 204));
    const QImage screen = composite::GameScreen(a, composite::Game{.column = "tools"});
    Shot(p, screen.copy(0, 100, 128, 104), QRectF(60, 210, size.width() - 120, 120));
    Label(p, a.style, QRectF(0, 340, size.width(), 18), "ONE MORE USE OF A RANDOM TOOL");
}

void ColumnFlip(QPainter& p, const Assets& a, QSize size) {
    const std::vector<T> before = {{0, 0, 1, 13}, {2, 0, 1, 31, Mark::Glow}, {4, 0, 1, 22}, {0, 2, 1, 6},  {2, 2, 1, 40, Mark::Glow},
                                   {4, 2, 1, 16}, {0, 4, 1, 25},             {2, 4, 1, 2, Mark::Glow},     {4, 4, 1, 36}};
    std::vector<T> after = before;
    after[1].face = 2;
    after[7].face = 31;
    CentredBoard(p, a, QRectF(4, 10, size.width() / 2.0 - 12, 200), 0.8, before);
    Arrow(p, a.style, QPointF(size.width() / 2.0 - 10, 110), QPointF(size.width() / 2.0 + 10, 110));
    CentredBoard(p, a, QRectF(size.width() / 2.0 + 8, 10, size.width() / 2.0 - 12, 200), 0.8, after);
    Label(p, a.style, QRectF(0, 212, size.width(), 18), "THE COLUMN'S TOP TILES, TURNED OVER");
    const QImage button = Frame(Unkeyed(a, "Pictures/buttons/colflip.bmp"), 1, 4, 2);
    p.drawImage(QPointF(size.width() / 2.0 - button.width() / 2.0 - 30, 262), button);
    p.drawImage(QRectF(size.width() / 2.0 + button.width() / 2.0 - 14, 258, 48, 48),
                Pointer(a, 5).scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Label(p, a.style, QRectF(0, 324, size.width(), 18), "PRESS, THEN CLICK A TILE OF THE COLUMN", 10);
}

void NoMoves(QPainter& p, const Assets& a, QSize size) {
    // No pair is free: A, C, B and E. With C set aside, the B above comes free beside the B below.
    const std::vector<T> before = {{0, 0, 1, 20}, {2, 0, 1, 14}, {4, 0, 1, 31, Mark::Selected}, {0, 2, 1, 14}, {2, 2, 1, 3}, {4, 2, 1, 39}};
    const std::vector<T> after = {{0, 0, 1, 20}, {2, 0, 1, 14, Mark::Glow}, {0, 2, 1, 14, Mark::Glow}, {2, 2, 1, 3}, {4, 2, 1, 39}};
    CentredBoard(p, a, QRectF(0, 8, size.width() - 80, 150), 1.0, before);
    Label(p, a.style, QRectF(0, 158, size.width() - 80, 16), "NO FREE PAIR", 10);
    // The holder to the right.
    const QRectF holder(size.width() - 76, 40, 60, 76);
    p.setPen(QPen(a.style.Colour("gold_dark"), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(holder, 6, 6);
    Label(p, a.style, QRectF(holder.left() - 10, holder.bottom() + 4, holder.width() + 20, 16), "SPARE", 10);
    Arrow(p, a.style, QPointF(size.width() - 112, 78), QPointF(size.width() - 82, 78));
    Arrow(p, a.style, QPointF(size.width() / 2.0, 180), QPointF(size.width() / 2.0, 204));
    CentredBoard(p, a, QRectF(0, 206, size.width() - 80, 150), 1.0, after);
    CentredBoard(p, a, QRectF(size.width() - 80, 236, 68, 90), 1.0, {{0, 0, 1, 31}});
    Label(p, a.style, QRectF(0, 356, size.width(), 16), "ONE TILE ASIDE, AND A PAIR COMES FREE", 10);
}

void Spares(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::GameScreen(a, composite::Game{.layout = 8, .tileSet = 0, .background = 10, .seed = 9, .column = "spares"});
    Shot(p, screen.copy(0, 56, 128, 170), QRectF(14, 12, 130, 190));
    Label(p, a.style, QRectF(150, 40, size.width() - 156, 16), "THE HOLDER", 10);
    Label(p, a.style, QRectF(150, 56, size.width() - 156, 16), "AND ITS LOCK", 10);
    Label(p, a.style, QRectF(150, 90, size.width() - 156, 16), "CLICK IT TO PUT", 9);
    Label(p, a.style, QRectF(150, 104, size.width() - 156, 16), "THE TILE BACK", 9);
    const std::vector<T> pair = {{0, 0, 1, 26}, {2, 0, 1, 10, Mark::Glow}, {4, 0, 1, 10, Mark::Glow}, {6, 0, 1, 33}};
    CentredBoard(p, a, QRectF(0, 226, size.width(), 90), 1.0, pair);
    Label(p, a.style, QRectF(0, 322, size.width(), 16), "SIDE BY SIDE ON ONE LAYER:", 10);
    Label(p, a.style, QRectF(0, 338, size.width(), 16), "A PAIR, THOUGH HELD AT BOTH ENDS", 10);
}

void Zapper(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::GameScreen(a, composite::Game{.layout = 9, .tileSet = 6, .background = 13, .seed = 10, .column = "zapper"});
    Shot(p, screen.copy(0, 56, 128, 240), QRectF(10, 12, 120, 230));
    const std::vector<T> row = {{0, 0, 1, 4}, {2, 0, 1, 29}, {4, 0, 1, 17}};
    const std::vector<QRectF> faces = CentredBoard(p, a, QRectF(130, 40, size.width() - 136, 120), 1.0, row);
    const QImage fx = boardart::WithMask(a.output.Picture("Pictures/fx.bmp"), a.output.Picture("Pictures/fx_mask.bmp"));
    p.drawImage(faces[1].center() - QPointF(19, 25), Frame(fx, 10, 1, 2));
    p.drawImage(faces[1].center() + QPointF(6, 8), Pointer(a, 7));
    Label(p, a.style, QRectF(130, 166, size.width() - 136, 16), "ZAPPED FROM THE MIDDLE", 10);
    Label(p, a.style, QRectF(130, 182, size.width() - 136, 16), "OF A ROW", 10);
    Label(p, a.style, QRectF(0, 270, size.width(), 16), "TEN ZAPS A GAME:", 11);
    Label(p, a.style, QRectF(0, 288, size.width(), 16), "THE LIGHTS COUNT THE ZAPS USED", 10);
}

void PuzzleSelect(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::PuzzleSelectScreen(a, 3, 8, {0, 1, 2, 3, 5}, 6);
    Shot(p, screen, QRectF(10, 12, size.width() - 20, 225));
    Shot(p, screen.copy(381, 137, 240, 90), QRectF(20, 250, size.width() - 40, 104));
    Label(p, a.style, QRectF(0, 358, size.width(), 16), "SOLVED, CHOSEN, UNDER THE POINTER", 9);
}

void PuzzleEnd(QPainter& p, const Assets& a, QSize size) {
    const QImage won = composite::PuzzleEndScreen(a, true);
    const QImage lost = composite::PuzzleEndScreen(a, false);
    Shot(p, won.copy(262, 110, 406, 216), QRectF(14, 12, size.width() - 28, 160));
    Shot(p, lost.copy(262, 110, 406, 216), QRectF(14, 190, size.width() - 28, 160));
    Label(p, a.style, QRectF(0, 356, size.width(), 16), "AT THE END OF A PUZZLE", 10);
}

void Time(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::TimeDialogScreen(a, 0);
    Shot(p, screen.copy(291, 116, 348, 318), QRectF(10, 10, size.width() - 20, 290));
    const QImage status = composite::TimeOutScreen(a).copy(620, 575, 180, 25);
    Shot(p, status, QRectF(40, 312, size.width() - 80, 40));
    Label(p, a.style, QRectF(0, 356, size.width(), 16), "THE CLOCK COUNTS DOWN", 10);
}

void Memory(QPainter& p, const Assets& a, QSize size) {
    std::vector<T> board;
    for (int i = 0; i < 8; ++i) board.push_back({(i % 4) * 2, (i / 4) * 2, 1, 44});
    board[5].face = 37;  // the tile under the pointer shows its face
    const std::vector<QRectF> rects = CentredBoard(p, a, QRectF(0, 14, size.width(), 200), 1.0, board);
    p.drawImage(rects[5].center() + QPointF(8, 12), Pointer(a, 0));
    Label(p, a.style, QRectF(0, 226, size.width(), 16), "THE POINTER SHOWS ONE FACE", 10);
    Label(p, a.style, QRectF(0, 242, size.width(), 16), "AT A TIME", 10);
    composite::MonoText font(a.output.Picture("Pictures/font/mono.bmp"));
    QImage timer = a.output.Picture("Pictures/buttons/erasetimer.bmp").convertToFormat(QImage::Format_RGB32);
    {
        QPainter q(&timer);
        font.Shadowed(q, 0, -1, "TIME   00:02:41");
    }
    Shot(p, timer, QRectF(60, 282, size.width() - 120, 44));
    Label(p, a.style, QRectF(0, 334, size.width(), 16), "PLAN AHEAD: THE CLOCK RUNS", 10);
}

void Stats(QPainter& p, const Assets& a, QSize size) {
    const QImage screen = composite::StatsScreen(a, false);
    Shot(p, screen.copy(200, 85, 530, 430), QRectF(10, 10, size.width() - 20, 262));
    const QImage entry = composite::StatsScreen(a, true);
    Shot(p, entry.copy(282, 222, 366, 156), QRectF(40, 282, size.width() - 80, 84));
}

void About(QPainter& p, const Assets& a, QSize size) {
    Shot(p, a.output.Picture("Pictures/lumvanelogo.png"), QRectF(8, 8, size.width() - 16, size.height() - 16));
}

const std::map<QString, Painter>& Painters() {
    static const std::map<QString, Painter> painters = {
        {"intro", Intro},   {"classic", Classic},       {"screen", Screen},         {"load", Load},
        {"options", Options}, {"free", Free},           {"match", Match},           {"hint", Hint},
        {"goal", Goal},     {"tools", Tools},           {"tooluse", ToolUse},       {"wild", Wild},
        {"columnflip", ColumnFlip}, {"nomoves", NoMoves}, {"spares", Spares},       {"zapper", Zapper},
        {"puzzleselect", PuzzleSelect}, {"puzzleend", PuzzleEnd}, {"time", Time},   {"memory", Memory},
        {"stats", Stats},   {"about", About},
    };
    return painters;
}

}  // namespace

QImage Picture(const Assets& a, const QString& name, QSize size) {
    auto it = Painters().find(name);
    if (it == Painters().end()) throw std::runtime_error(("instructions.txt: no picture called \"" + name + "\"").toStdString());
    QImage img = Canvas(a.style, size);
    QPainter p(&img);
    paint::Setup(p);
    it->second(p, a, size);
    return img;
}

}  // namespace help
