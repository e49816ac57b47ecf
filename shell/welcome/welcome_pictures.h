#pragma once
// The first start's pictures (welcome_artwork.h), drawn at build time and carried in the program
// as a resource table.
#include <string>

#include <QPixmap>

namespace qv {

// The picture of that name; a null picture when the table holds none.
QPixmap WelcomePicture(const std::string& Name);

}  // namespace qv
