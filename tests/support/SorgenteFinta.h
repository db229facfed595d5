#pragma once

#include "desktop/Camera.h"

#include <QCoreApplication>
#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// A camera for tests and benchmarks. Frames go through the real hand-over from
// a thread of their own: one at a time with invia(), or, when switched on with
// a frame maker, a steady stream at the given interval until switched off.
class SorgenteFinta : public SorgenteFotogrammi
{
public:
    using Creatore = std::function<QImage(int numero)>;

    explicit SorgenteFinta(Creatore creatore = {}, std::chrono::microseconds intervallo = {})
        : creatore_(std::move(creatore))
        , intervallo_(intervallo)
    {}
    ~SorgenteFinta() override { spegni(); }

    bool disponibile() const override { return presente; }

    void accendi() override
    {
        ++accensioni;
        if (guasta) {
            Q_EMIT avvioFallito();
            return;
        }
        if (!creatore_ || cattura_.joinable())
            return;
        apriConsegne();
        ferma_ = false;
        cattura_ = std::thread([this] {
            auto prossimo = std::chrono::steady_clock::now();
            for (int numero = 0; !ferma_; ++numero) {
                consegna(creatore_(numero));
                ++consegnati;
                prossimo += intervallo_;
                std::this_thread::sleep_until(prossimo);
            }
        });
    }

    void spegni() override
    {
        ++spegnimenti;
        chiudiConsegne();
        ferma_ = true;
        if (cattura_.joinable())
            cattura_.join();
    }

    // Hands one frame over from another thread; returns once it was handled.
    void invia(const QImage &fotogramma)
    {
        std::atomic<bool> fatto = false;
        std::thread mittente([&] {
            consegna(fotogramma);
            fatto = true;
        });
        while (!fatto)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        mittente.join();
    }

    bool presente = true; // false: as a machine with no video input
    bool guasta = false;  // true: starting fails, as a camera in use by another program
    std::atomic<int> accensioni = 0;
    std::atomic<int> spegnimenti = 0;
    std::atomic<int> consegnati = 0;

private:
    Creatore creatore_;
    std::chrono::microseconds intervallo_;
    std::atomic<bool> ferma_ = false;
    std::thread cattura_;
};
