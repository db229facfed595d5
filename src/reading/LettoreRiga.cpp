#include "LettoreRiga.h"

#include <tesseract/baseapi.h>

#include <memory>

namespace {

// Tesseract's reader is not shared between threads: each has its own, kept
// for its lifetime, since loading the model costs more than reading a line.
struct Lettore {
    tesseract::TessBaseAPI api;
    bool pronto = false;

    Lettore()
    {
        // Its messages go nowhere: a missing model is told by pronto.
        api.SetVariable("debug_file", "/dev/null");
        pronto = api.Init(nullptr, "ita", tesseract::OEM_LSTM_ONLY) == 0;
        if (pronto) {
            api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
            api.SetVariable("user_defined_dpi", "300");
        }
    }
};

Lettore &lettore()
{
    thread_local Lettore l;
    return l;
}

} // namespace

bool letturaDisponibile()
{
    return lettore().pronto;
}

TestoLetto leggiRiga(const QImage &riga)
{
    Lettore &l = lettore();
    if (!l.pronto || riga.isNull())
        return {};
    const QImage g = riga.convertToFormat(QImage::Format_Grayscale8);
    l.api.SetImage(g.constBits(), g.width(), g.height(), 1, int(g.bytesPerLine()));
    const std::unique_ptr<char[]> testo(l.api.GetUTF8Text());
    TestoLetto letto;
    letto.testo = QString::fromUtf8(testo.get()).simplified();
    letto.fiducia = letto.testo.isEmpty() ? 0 : l.api.MeanTextConf();
    l.api.Clear();
    return letto;
}
