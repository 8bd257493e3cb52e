// The instructions: the 22 pages ("Pictures\instructions\page1..22.png") with the screen's background
// and buttons, and the same text as the manual "Docs\Instructions.html", both from
// data/instructions.txt; and "game.ini", whose home page is that manual.
// Index:
//   ReadPages        the text's format (see data/instructions.txt)
//   Html             a page's text as HTML, for the page pictures and for the manual
//   Page             one page picture: title, text column, picture, the link line
//   Blank, buttons   the screen around the pages
//   Manual           the HTML manual and its pictures
#include <QFile>
#include <QPainter>
#include <QTextDocument>

#include <stdexcept>

#include "Generators.h"
#include "HelpPictures.h"
#include "Noise.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Places.h"

namespace {

constexpr int kPages = 22;

struct Block {
    enum Kind { Paragraph, Item, Link } kind;
    QString text;
};

struct HelpPage {
    int line = 0;  // where it starts in the file, for messages
    QString title;
    QString picture;
    QList<Block> blocks;
};

QList<HelpPage> ReadPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error(("cannot read " + path).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QList<HelpPage> pages;
    auto fail = [&](int line, const QString& why) {
        throw std::runtime_error(QString("%1:%2: %3").arg(path).arg(line).arg(why).toStdString());
    };
    bool open = false;  // a paragraph or item is being continued
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int n = i + 1;
        if (lines[i].startsWith('#')) continue;
        if (line.isEmpty()) {
            open = false;
            continue;
        }
        if (line.startsWith("== ")) {
            pages.append({n, line.mid(3).trimmed(), {}, {}});
            open = false;
            continue;
        }
        if (pages.isEmpty()) fail(n, "text before the first \"== title\"");
        HelpPage& page = pages.last();
        if (line.startsWith("@ ")) {
            if (!page.picture.isEmpty()) fail(n, "a second picture on one page");
            page.picture = line.mid(2).trimmed();
        } else if (line.startsWith("=> ")) {
            page.blocks.append({Block::Link, line.mid(3).trimmed()});
            open = false;
        } else if (line.startsWith("- ")) {
            page.blocks.append({Block::Item, line.mid(2).trimmed()});
            open = true;
        } else if (open) {
            page.blocks.last().text += " " + line;
        } else {
            page.blocks.append({Block::Paragraph, line});
            open = true;
        }
    }
    if (pages.size() != kPages) fail(lines.size(), QString("%1 pages; the game shows %2").arg(pages.size()).arg(kPages));
    for (const HelpPage& p : pages) {
        if (p.picture.isEmpty()) fail(p.line, "page \"" + p.title + "\" names no picture");
        if (p.blocks.isEmpty()) fail(p.line, "page \"" + p.title + "\" has no text");
    }
    return pages;
}

// "*bold*" in escaped text becomes <b>bold</b>.
QString Inline(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    QString out;
    bool bold = false;
    for (QChar c : escaped) {
        if (c == '*') {
            out += bold ? "</b>" : "<b>";
            bold = !bold;
        } else {
            out += c;
        }
    }
    if (bold) throw std::runtime_error(("instructions.txt: an unclosed * in \"" + text + "\"").toStdString());
    return out;
}

// Paragraphs and lists as HTML; the link line is left out (`from` and `to` select blocks).
QString Html(const QList<Block>& blocks, int from, int to) {
    QString html;
    bool inList = false;
    for (int i = from; i < to; ++i) {
        const Block& b = blocks[i];
        if (b.kind == Block::Link) continue;
        if (b.kind == Block::Item && !inList) {
            html += "<ul>";
            inList = true;
        }
        if (b.kind != Block::Item && inList) {
            html += "</ul>";
            inList = false;
        }
        html += b.kind == Block::Item ? "<li>" + Inline(b.text) + "</li>" : "<p>" + Inline(b.text) + "</p>";
    }
    if (inList) html += "</ul>";
    return html;
}

// ---- page pictures ----

// Page geometry (page pixels): the title band, the text column and the picture beside it.
constexpr int kMargin = 24;
constexpr int kBodyTop = 82;
constexpr QSize kPicture{320, 380};
constexpr int kTextWidth = 748 - 3 * kMargin - 320 + 8;  // to 8 pixels short of the picture
// On the last page the link line lies where the game makes it clickable.
const QRect kLinkOnPage = places::kHomeLink.translated(-places::kPageAt);
constexpr QSize kAboutPicture{320, 200};

QImage Paper(const Style& st, QSize size, uint64_t seed) {
    Noise n(seed);
    QImage img(size, QImage::Format_RGB32);
    const QColor paper = st.Colour("paper"), dark = st.Colour("paper_dark");
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double edge = std::min({x, y, size.width() - 1 - x, size.height() - 1 - y}) / 30.0;
            double t = 0.72 + 0.18 * n.Fractal(x * 0.006, y * 0.006, 4) + 0.03 * n.At(x * 0.5, y * 0.05);
            t *= std::min(1.0, 0.8 + 0.2 * edge);
            line[x] = paint::Mix(dark, paper, std::clamp(t, 0.0, 1.0)).rgb();
        }
    }
    return img;
}

// Lays the HTML out in `width` with the page's fonts; throws when it is taller than `height`.
void Text(QPainter& p, const Style& st, const QString& html, const QRectF& box, const QString& where) {
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setIndentWidth(16);
    QFont body = st.Sans(14);
    doc.setDefaultFont(body);
    doc.setDefaultStyleSheet(QString("p { margin-bottom: 9px; } ul { margin-top: 0px; margin-bottom: 9px; } li { margin-bottom: 4px; }"
                                     "b { color: %1; }")
                                 .arg(st.Colour("lacquer").darker(130).name()));
    doc.setHtml(QString("<div style=\"color: %1\">%2</div>").arg(st.Colour("ink").name(), html));
    doc.setTextWidth(box.width());
    if (doc.size().height() > box.height()) {
        throw std::runtime_error(QString("instructions.txt: the text of %1 is %2 pixels too long for its page")
                                     .arg(where)
                                     .arg(static_cast<int>(doc.size().height() - box.height()))
                                     .toStdString());
    }
    p.save();
    p.translate(box.topLeft());
    doc.drawContents(&p);
    p.restore();
}

QImage Page(const Assets& a, const HelpPage& page, int number, const QImage& picture) {
    const Style& st = a.style;
    const QSize size = places::kPageSize;
    QImage img = Paper(st, size, 700 + number);
    QPainter p(&img);
    paint::Setup(p);
    // Title with a rule under it, and the page's number in the corner.
    QFont title = st.Serif(26, true);
    p.setFont(title);
    p.setPen(paint::WithAlpha(Qt::black, 60));
    p.drawText(QRectF(kMargin + 1.5, 20 + 1.5, size.width() - 2 * kMargin, 42), Qt::AlignLeft | Qt::AlignVCenter, page.title);
    p.setPen(st.Colour("lacquer"));
    p.drawText(QRectF(kMargin, 20, size.width() - 2 * kMargin, 42), Qt::AlignLeft | Qt::AlignVCenter, page.title);
    p.setPen(QPen(st.Colour("gold_dark"), 1.5));
    p.drawLine(QPointF(kMargin, 66), QPointF(size.width() - kMargin, 66));
    p.setPen(QPen(st.Colour("gold"), 1));
    p.drawLine(QPointF(kMargin, 69), QPointF(size.width() - kMargin, 69));
    QFont small = st.Sans(11, true);
    p.setFont(small);
    p.setPen(st.Colour("gold_dark"));
    p.drawText(QRectF(size.width() - kMargin - 80, 28, 80, 30), Qt::AlignRight | Qt::AlignVCenter, QString::number(number));

    const QString where = QString("page %1 (\"%2\")").arg(number).arg(page.title);
    int link = -1;
    for (int i = 0; i < page.blocks.size(); ++i) {
        if (page.blocks[i].kind == Block::Link) link = i;
    }
    if (link < 0) {
        Text(p, st, Html(page.blocks, 0, page.blocks.size()), QRectF(kMargin, kBodyTop, kTextWidth, size.height() - kBodyTop - 16), where);
        p.drawImage(size.width() - kMargin - kPicture.width(), kBodyTop + 2, picture);
        return img;
    }
    // The last page: the text before the link across the page, the link line where the game expects
    // it, then the rest of the text beside the picture.
    const QRect linkBox = kLinkOnPage;
    Text(p, st, Html(page.blocks, 0, link), QRectF(kMargin, kBodyTop, size.width() - 2 * kMargin, linkBox.top() - kBodyTop - 8), where);
    QLinearGradient g(linkBox.topLeft(), linkBox.bottomLeft());
    g.setColorAt(0, paint::Lighter(st.Colour("paper"), 0.5));
    g.setColorAt(1, st.Colour("paper"));
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(linkBox).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    QFont linkFont = st.Sans(13, true);
    linkFont.setUnderline(true);
    p.setFont(linkFont);
    p.setPen(st.Colour("link"));
    p.drawText(linkBox, Qt::AlignCenter, page.blocks[link].text);
    const int below = linkBox.bottom() + 18;
    Text(p, st, Html(page.blocks, link + 1, page.blocks.size()), QRectF(kMargin, below, kTextWidth, size.height() - below - 16), where);
    p.drawImage(size.width() - kMargin - kAboutPicture.width(), size.height() - 18 - kAboutPicture.height(), picture);
    return img;
}

// ---- the screen around the pages ----

QImage Blank(const Style& st) {
    QImage img = panel::Lacquer(st, 800, 600, 703);
    QPainter p(&img);
    paint::Setup(p);
    const QRectF page(QRect(places::kPageAt, places::kPageSize));
    // A gilt frame round the page and a shadow under it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRect(page.adjusted(-2, -2, 8, 8));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.Colour("gold"), 3));
    p.drawRect(page.adjusted(-4.5, -4.5, 4.5, 4.5));
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    p.drawRect(page.adjusted(-8.5, -8.5, 8.5, 8.5));
    panel::Title(p, st, QRectF(0, 4, 800, 44), "HOW TO PLAY", 28);
    QFont f = st.Sans(11, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    paint::ShadowedText(p, QRectF(40, 556, 380, 36), "ESCAPE RETURNS TO THE INTRO", f, st.Colour("text_dim"), Qt::black);
    return img;
}

buttonart::Sign PageArrow(bool next) {
    return [next](QPainter& p, const QRectF& r, const QColor& ink) {
        const double d = next ? 1 : -1;
        const QPointF c = r.center() + QPointF(d * 30, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({c + QPointF(-6 * d, -8), c + QPointF(6 * d, 0), c + QPointF(-6 * d, 8)}));
    };
}

// ---- the manual ----

QString Manual(const Style& st, const QList<HelpPage>& pages) {
    auto c = [&](const char* name) { return st.Colour(name).name(); };
    QString html =
        QString("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Sorvaly: how to play</title>\n"
                "<style>\n"
                "body { background: %1; color: %2; font-family: 'DejaVu Sans', sans-serif; margin: 0; }\n"
                "header { background: %3; color: %4; padding: 18px 32px; border-bottom: 4px solid %5; }\n"
                "header h1 { font-family: 'DejaVu Serif', serif; margin: 0; letter-spacing: 2px; }\n"
                "main { max-width: 900px; margin: 0 auto; padding: 8px 32px 48px; }\n"
                "nav ol { columns: 2; }\n"
                "section { clear: both; border-top: 2px solid %6; padding-top: 6px; margin-top: 28px; }\n"
                "h2 { font-family: 'DejaVu Serif', serif; color: %7; }\n"
                "a { color: %8; }\n"
                "img { float: right; margin: 0 0 12px 24px; border: 1px solid %6; }\n"
                "b { color: %9; }\n"
                "</style>\n</head>\n<body>\n<header><h1>SORVALY</h1>How to play: twelve games of Mahjongg solitaire</header>\n<main>\n")
            .arg(c("paper"), c("ink"), c("panel"), c("gold_light"), c("gold"), c("gold_dark"), c("lacquer"), c("link"),
                 st.Colour("lacquer").darker(130).name()) +
        "<nav><h2>Contents</h2><ol>\n";
    for (int i = 0; i < pages.size(); ++i) html += QString("<li><a href=\"#page%1\">%2</a></li>\n").arg(i + 1).arg(pages[i].title.toHtmlEscaped());
    html += "</ol></nav>\n";
    for (int i = 0; i < pages.size(); ++i) {
        html += QString("<section id=\"page%1\">\n<h2>%2. %3</h2>\n<img src=\"pictures/page%1.png\" alt=\"\">\n")
                    .arg(i + 1)
                    .arg(i + 1)
                    .arg(pages[i].title.toHtmlEscaped());
        html += Html(pages[i].blocks, 0, pages[i].blocks.size()) + "\n</section>\n";
    }
    html += "</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace

void GenerateInstructions(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    const QList<HelpPage> pages = ReadPages(a.data + "/instructions.txt");

    const QImage blank = Blank(st);
    out.Png("Pictures/instructions/blankpage.png", blank);
    const QImage& shown = out.Picture("Pictures/instructions/blankpage.png");
    const QSize b = places::kPageButtonSize;
    const QList<buttonart::Look> looks = buttonart::Hover();
    const QPoint prevAt = places::kNextPageAt - QPoint(places::kPreviousPageGap + b.width(), 0);
    out.Png("Pictures/instructions/next.png", panel::ButtonOver(st, shown, places::kNextPageAt, b.width(), b.height(), looks,
                                                                [&](QPainter& p, const QRectF& r, const QColor& ink) {
                                                                    PageArrow(true)(p, r, ink);
                                                                    QFont f = st.Sans(13, true);
                                                                    p.setFont(f);
                                                                    p.setPen(ink);
                                                                    p.drawText(r.adjusted(0, 0, -18, 0), Qt::AlignCenter, "NEXT");
                                                                }));
    out.Png("Pictures/instructions/prev.png", panel::ButtonOver(st, shown, prevAt, b.width(), b.height(), looks,
                                                                [&](QPainter& p, const QRectF& r, const QColor& ink) {
                                                                    PageArrow(false)(p, r, ink);
                                                                    QFont f = st.Sans(13, true);
                                                                    p.setFont(f);
                                                                    p.setPen(ink);
                                                                    p.drawText(r.adjusted(18, 0, 0, 0), Qt::AlignCenter, "BACK");
                                                                }));
    out.Png("Pictures/instructions/menu.png", panel::ButtonOver(st, shown, places::kMenuAt, places::kMenuSize.width(),
                                                                places::kMenuSize.height(), looks, "MENU", 13));

    for (int i = 0; i < pages.size(); ++i) {
        const bool last = i + 1 == pages.size();
        const QImage picture = help::Picture(a, pages[i].picture, last ? kAboutPicture : kPicture);
        out.Png(QString("Pictures/instructions/page%1.png").arg(i + 1), Page(a, pages[i], i + 1, picture));
        out.Png(QString("Docs/pictures/page%1.png").arg(i + 1), picture);
    }
    out.Bytes("Docs/Instructions.html", Manual(st, pages).toUtf8());
    // The home page of the instructions' last page: the manual, relative to the data folder.
    out.Bytes("game.ini",
              "; Sorvaly's game settings. The last instruction page links to the home page; a relative\n"
              "; address is taken from the game's data folder.\n"
              "[URLS]\n"
              "Homepage=Docs/Instructions.html\n");
}
