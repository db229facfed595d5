// The libFuzzer entry of one target: VESTALURIA_BERSAGLIO names its function.
#include "Bersagli.h"

#include <QCoreApplication>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Image plug-ins are found through the application object.
    static const auto applicazione = std::make_unique<QCoreApplication>(*argc, *argv);
    // The decoders' warnings about each damaged input would cost more than the input itself.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    return VESTALURIA_BERSAGLIO(dati, dimensione);
}
