#pragma once

#include <QString>

// The public data the program ships, as their licences ask to credit them: in
// the information window and on the user manual's title page. The only place
// for these texts.
inline const QString kFontiDati = QStringLiteral("Luoghi: GeoNames (geonames.org), licenza CC BY 4.0\n"
                                                 "Mappa: Natural Earth (naturalearthdata.com), pubblico dominio");
