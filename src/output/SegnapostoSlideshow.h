#pragma once

#include <QImage>

// The slideshow's placeholder, 677 x 184: white, "Avvio Slide Show" in bold red
// over "Attendere..." in bold italic blue.
QImage segnapostoSlideshow();
