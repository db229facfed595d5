#pragma once

#include <QImage>

// The placeholder pictures of the photo frames, 366 x 260: a postcard front and
// the back of a blank postcard.
QImage segnapostoFronte();
QImage segnapostoRetro();
