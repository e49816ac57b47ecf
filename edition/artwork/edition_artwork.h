#pragma once
// The edition's pictures, drawn here so that the module carries artwork of our own: the
// product mark (a screen with programme lines), the word "Quorvane" and the data provider's
// badge, at the sizes the windows lay out.
#include <QImage>

namespace qv {

QImage DrawStartWindowImage();                  // 470 x 216, opaque
QImage DrawProductLogo();                       // 325 x 97, transparent
QImage DrawLogoOnBright();                      // 106 x 32, transparent, dark lettering
QImage DrawLogoOnDark();                        // 110 x 36, transparent, light lettering
QImage DrawAffiliateLogo();                     // 88 x 34, transparent
QImage DrawTaskbarIcon(bool active);            // 16 x 16; grey while not active

}  // namespace qv
