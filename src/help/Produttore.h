#pragma once

#include <QString>

// The maker of the product, named in the splash and information windows, on
// the start screen and in the user manual. The only place for these texts.
inline const QString kNomeProduttore = QStringLiteral("Studio Ardesia Software");
inline const QString kSitoProduttore = QStringLiteral("https://www.studioardesia.example/");
inline const QString kSitoProduttoreVisibile = QStringLiteral("www.studioardesia.example");
inline const QString kEmailProduttore = QStringLiteral("info@studioardesia.example");
inline const QString kTitoloSplash = QStringLiteral(" Vestaluria Pro - ") + kNomeProduttore;
