#pragma once

#include <QString>

// The maker of the product, named in the splash and information windows.
inline const QString kNomeProduttore = QStringLiteral("Studio Ardesia Software");
inline const QString kSitoProduttore = QStringLiteral("https://www.vestaluria.example/");
inline const QString kEmailProduttore = QStringLiteral("assistenza@vestaluria.example");
inline const QString kTitoloSplash = QStringLiteral(" Vestaluria Pro - ") + kNomeProduttore;
