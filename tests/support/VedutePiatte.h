#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

// Postcard-like views in flat colours, all of one composition: a sky, one to
// three rows of rounded hills, a row of houses with pitched roofs and windows,
// and a caption band with a greeting. The colours come from a few printers'
// palettes, so many cards share their sky or their hills and differ only in
// where the houses stand, their colours or the caption: the hard case for a
// search of doubles, as illustrated and greeting cards are. Drawn unlike
// CartolineSintetiche (curves, not broken lines; few colours, not random ones).
namespace VedutePiatte {

QImage veduta(quint32 seme, QSize dimensione = QSize(480, 320));

} // namespace VedutePiatte
