// Build tool: draws the program's icon from its SVG as a square PNG of the given
// size, for the desktops that look for a bitmap in the icon theme.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: genera_icona ICONA.svg LATO ICONA.png\n");
        return 2;
    }
    QGuiApplication applicazione(argc, argv);
    QSvgRenderer disegno(QString::fromLocal8Bit(argv[1]));
    const int lato = QByteArray(argv[2]).toInt();
    if (!disegno.isValid() || lato <= 0) {
        std::fprintf(stderr, "icona non valida: %s\n", argv[1]);
        return 1;
    }
    QImage icona(lato, lato, QImage::Format_ARGB32_Premultiplied);
    icona.fill(Qt::transparent);
    {
        QPainter pittore(&icona);
        pittore.setRenderHint(QPainter::Antialiasing);
        disegno.render(&pittore);
    }
    if (!icona.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[3]);
        return 1;
    }
    return 0;
}
