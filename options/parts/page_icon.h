#pragma once
// The pictures of the options pages' list entries: 32 x 32 pixels on white, drawn smoothly.
#include <functional>

#include <QImage>
#include <QPainter>

namespace qv {

QImage DrawPageIcon(const std::function<void(QPainter& Painter)>& Draw);

}  // namespace qv
