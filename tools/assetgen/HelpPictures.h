// The pictures of the instruction pages, one per page, named in data/instructions.txt: small boards
// drawn with the real tile set and the game's own marks, and views of the game's screens put together
// from the generated pictures. Throws std::runtime_error for a name it does not know.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "Generators.h"

namespace help {

QImage Picture(const Assets& a, const QString& name, QSize size);

}  // namespace help
