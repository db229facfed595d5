#include "LettoreRiga.h"

#include <tesseract/baseapi.h>

#include <dlfcn.h>

#include <memory>

namespace {

// Tesseract runs parts of its recogniser on OpenMP threads of its own, as many
// as the processors; a reading beside the windows then takes them all and
// fights the user interface for them. OpenMP's limit of nested active levels
// set to none makes every parallel region of this thread run on the thread
// alone. The runtime is looked up where Tesseract loaded it, so that a build
// of Tesseract without OpenMP, or the program's own runtime, is left alone.
void soloQuestoFilo()
{
    using Imposta = void (*)(int);
    if (const auto imposta = reinterpret_cast<Imposta>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        imposta(0);
}

// Tesseract's reader is not shared between threads: each has its own, kept
// for its lifetime, since loading the model costs more than reading a line.
struct Lettore {
    tesseract::TessBaseAPI api;
    bool pronto = false;

    Lettore()
    {
        soloQuestoFilo();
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
