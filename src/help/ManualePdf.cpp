#include "ManualePdf.h"

#include "Produttore.h"
#include "TestiGuida.h"
#include "store/Cartelle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString paragrafo(const QString &testo, const char *stile = "")
{
    return QStringLiteral("<p style=\"%1\">%2</p>\n").arg(QLatin1String(stile), testo.toHtmlEscaped());
}

} // namespace

QString testoManuale()
{
    const QList<ArgomentoGuida> argomenti = tuttiGliArgomenti();
    QString html = QStringLiteral("<html><body>\n");
    html += QStringLiteral("<p style=\"font-size: 30pt; font-weight: bold; color: #1F4E79;"
                           " margin-top: 160px; text-align: center;\">Vestaluria Pro</p>\n");
    html += paragrafo(QStringLiteral("Guida all'utilizzo del software"),
                      "font-size: 18pt; color: #DC143C; text-align: center;");
    html += paragrafo(QStringLiteral("Catalogazione di cartoline illustrate"), "font-size: 13pt; text-align: center;");
    html += QStringLiteral("<p style=\"margin-top: 80px; font-size: 12pt; font-weight: bold;\">"
                           "Indice</p>\n<ol>\n");
    for (const ArgomentoGuida &argomento : argomenti)
        html += QStringLiteral("<li style=\"font-size: 12pt;\">%1</li>\n").arg(argomento.titolo.toHtmlEscaped());
    html += QStringLiteral("</ol>\n");
    const QString produttore =
        QStringList{kNomeProduttore, kSitoProduttoreVisibile, kEmailProduttore}.join(QStringLiteral(" - "));
    html += paragrafo(produttore, "margin-top: 120px; font-size: 10pt; color: #555555; text-align: center;");
    // Each topic on a page of its own, as the help window shows it.
    for (const ArgomentoGuida &argomento : argomenti) {
        html += QStringLiteral("<h2 style=\"page-break-before: always; color: #1F4E79; font-size: 18pt;\">"
                               "%1</h2>\n")
                    .arg(argomento.titolo.toHtmlEscaped());
        for (const QString &testo : argomento.paragrafi)
            html += paragrafo(testo, "font-size: 11pt; margin-bottom: 8px;");
    }
    html += QStringLiteral("</body></html>\n");
    return html;
}

bool scriviManuale(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Vestaluria Pro - Guida all'utilizzo del software"));
        pdf.setCreator(QStringLiteral("Vestaluria Pro"));
        // No page margins: the text document lays out its pages with margins of its own (2 cm).
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        QTextDocument documento;
        documento.setDefaultFont(QFont(QStringLiteral("Verdana"), 11));
        documento.setHtml(testoManuale());
        documento.print(&pdf);
    }
    file.close();
    return file.error() == QFileDevice::NoError && file.size() > 0;
}

QString percorsoManuale()
{
    const QString nellaCartella = Cartelle::percorsoInCartella(Cartelle::kManuale);
    const QString accantoAlProgramma = QCoreApplication::applicationDirPath() + QLatin1Char('/') + Cartelle::kManuale;
    if (!QFileInfo::exists(nellaCartella) && QFileInfo::exists(accantoAlProgramma))
        return accantoAlProgramma;
    return nellaCartella;
}
