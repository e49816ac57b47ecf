/*
 * Builds the band from plain child widgets that Qt frees with their window, and fills its image
 * label separately, so a window can change the logo later.
 */
#include "recording/interfacehead/interface_head.h"

#include <QPixmap>

#include "ui/skin/gradient.h"

namespace qv {

TInterfaceHead NewInterfaceHead(QWidget* Window, int Width, int Height, TColor Begin, TColor End, QRect ImageRect) {
  TInterfaceHead head{};
  head.Panel = new QWidget(Window);
  head.Panel->setObjectName("Panel1");
  head.Panel->setGeometry(0, 0, Width, Height);
  head.Gradient = new TGradient(head.Panel);
  head.Gradient->setObjectName("Gradient1");
  head.Gradient->setGeometry(0, 0, Width, Height);
  head.Gradient->SetColorBegin(Begin);
  head.Gradient->SetColorEnd(End);
  // Created after the gradient, so it lies above it; the other way round the gradient would cover
  // the logo.
  head.Image = NewPlainLabel(head.Panel, "Image1", ImageRect);
  head.Image->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return head;
}

QLabel* NewPlainLabel(QWidget* Parent, const char* Name, QRect Geometry) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  // Otherwise QLabel guesses the format, and a name containing tags would be shown as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(Geometry);
  return label;
}

void ShowInterfaceLogo(QLabel* Image, const std::string& Folder) {
  const bool separated = !Folder.empty() && (Folder.back() == '/' || Folder.back() == '\\');
  const QPixmap logo(QString::fromStdString(separated ? Folder + "Logo.png" : Folder + "/Logo.png"));
  // A missing logo sets an empty pixmap, which also removes the one shown before.
  Image->setPixmap(logo.isNull() ? QPixmap()
                                 : logo.scaled(Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace qv
