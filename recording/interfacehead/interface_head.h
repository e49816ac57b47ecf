#pragma once
// What the information windows of the recorder interfaces share: the coloured band across the
// top with the interface's logo on its right, and plain text labels.
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <string>

#include "foundation/graphics/color.h"

namespace qv {

class TGradient;

struct TInterfaceHead {
  QWidget* Panel;
  TGradient* Gradient;
  QLabel* Image;
};

// The band (Panel1 with Gradient1 filling it, Image1 at ImageRect) across the top of Window.
TInterfaceHead NewInterfaceHead(QWidget* Window, int Width, int Height, TColor Begin, TColor End, QRect ImageRect);
QLabel* NewPlainLabel(QWidget* Parent, const char* Name, QRect Geometry);
// "Logo.png" of the folder, scaled into Image; without it the band shows the gradient alone.
void ShowInterfaceLogo(QLabel* Image, const std::string& Folder);

}  // namespace qv
